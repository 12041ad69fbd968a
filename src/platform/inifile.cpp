#include "inifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace platform {

namespace {

constexpr qsizetype kMaxValueLength = 2047;
// A settings file is a few kilobytes; anything far larger is not one and is left alone.
constexpr qint64 kMaxFileSize = 256 * 1024;

bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QString &a, const QString &b)
{
    return trimBlanks(a).compare(trimBlanks(b), Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line.
std::optional<QString> sectionOf(const QString &line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimBlanks(t.mid(1, close - 1));
}

// Key and raw value of a "key=value" line; comments and other lines give nothing.
std::optional<std::pair<QString, QString>> entryOf(const QString &line)
{
    const QString t = trimBlanks(line);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return std::make_pair(trimBlanks(t.left(eq)), t.mid(eq + 1));
}

QString cleanValue(const QString &raw)
{
    QString v = trimBlanks(raw);
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(kMaxValueLength);
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

std::optional<int> parseInteger(const QString &text)
{
    const QString t = trimBlanks(text);
    bool ok = false;
    qlonglong v = 0;
    if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))) {
        // Digits only: a sign or a blank after "0x" is no number.
        const QString digits = t.mid(2);
        if (!std::all_of(digits.begin(), digits.end(), isHexDigit))
            return std::nullopt;
        v = digits.toLongLong(&ok, 16);
    } else {
        v = t.toLongLong(&ok, 10);
    }
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

// A line's text: UTF-8 when its bytes are UTF-8, else Latin-1 (as another program may write).
QString decodeLine(const QByteArray &raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (utf8.hasError())
        text = QString::fromLatin1(raw);
    return text;
}

using Line = IniFile::Line;

Line makeLine(const QString &text)
{
    return {text.toUtf8(), QByteArrayLiteral("\r\n"), text};
}

// Index of the value line of a key, and the range of its section's lines.
struct Place {
    qsizetype sectionLine = -1; // the "[name]" line
    qsizetype lastLine = -1;    // the section's last non-empty line
    qsizetype keyLine = -1;
};

Place locate(const QList<Line> &lines, const QString &section, const QString &key)
{
    Place p;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &text = lines[i].text;
        if (const auto name = sectionOf(text)) {
            inside = false;
            if (p.sectionLine < 0 && sameName(*name, section)) {
                p.sectionLine = p.lastLine = i;
                inside = true;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trimBlanks(text).isEmpty())
            p.lastLine = i;
        if (p.keyLine < 0 && !key.isNull()) {
            if (const auto e = entryOf(text); e && sameName(e->first, key))
                p.keyLine = i;
        }
    }
    return p;
}

QString &overridePath()
{
    static QString path;
    return path;
}

} // namespace

bool IniFile::load(QList<Line> &lines) const
{
    lines.clear();
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        // Only a missing file reads as empty; one that exists but cannot be read is an error, so
        // that a write never replaces it.
        return !QFileInfo::exists(m_fileName) && !QFileInfo(m_fileName).isSymLink();
    }
    if (f.size() > kMaxFileSize)
        return false;
    const QByteArray data = f.read(kMaxFileSize + 1);
    if (f.error() != QFileDevice::NoError || data.size() > kMaxFileSize)
        return false;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.raw = data.mid(start);
            start = data.size();
        } else {
            qsizetype end = nl;
            if (end > start && data[end - 1] == '\r')
                --end;
            line.raw = data.mid(start, end - start);
            line.eol = data.mid(end, nl + 1 - end);
            start = nl + 1;
        }
        line.text = decodeLine(line.raw);
        if (lines.isEmpty() && line.text.startsWith(QChar(0xFEFF)))
            line.text.remove(0, 1);
        lines << line;
    }
    return true;
}

bool IniFile::save(const QList<Line> &lines) const
{
    QByteArray out;
    for (const Line &line : lines)
        out += line.raw + line.eol;

    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Owner only: the file holds the operator's API key. Set on the temporary file, so the
    // settings are never readable by others, not even for a moment.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The data must be on the disk before the new file takes the old one's place: a full disk
    // shows here, and the old file then stays as it was.
    if (f.write(out) != out.size() || !f.flush()) {
        f.cancelWriting();
        f.commit(); // discards the temporary file
        return false;
    }
    return f.commit();
}

QList<Line> IniFile::current() const
{
    if (m_updating)
        return m_pending;
    QList<Line> lines;
    load(lines); // an unreadable file reads as empty: every read gives its default
    return lines;
}

void IniFile::put(QList<Line> &lines, const QString &section, const QString &key, const QString &value)
{
    const Place p = locate(lines, section, key);
    const QString entry = trimBlanks(key) + QLatin1Char('=') + value;
    if (p.keyLine >= 0) {
        // A line whose value does not change stays as it was, byte for byte.
        if (cleanValue(entryOf(lines[p.keyLine].text)->second) != value) {
            const QByteArray eol = lines[p.keyLine].eol;
            lines[p.keyLine] = makeLine(entry);
            lines[p.keyLine].eol = eol;
        }
        return;
    }
    if (!lines.isEmpty() && lines.back().eol.isEmpty())
        lines.back().eol = QByteArrayLiteral("\r\n");
    if (p.sectionLine >= 0) {
        lines.insert(p.lastLine + 1, makeLine(entry));
    } else {
        lines << makeLine(QLatin1Char('[') + trimBlanks(section) + QLatin1Char(']')) << makeLine(entry);
    }
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QList<Line> lines = current();
    const Place p = locate(lines, section, key);
    if (p.keyLine < 0)
        return defaultValue;
    return cleanValue(entryOf(lines[p.keyLine].text)->second);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return parseInteger(readString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const auto v = parseInteger(readString(section, key, QString()));
    return v ? *v != 0 : defaultValue;
}

bool IniFile::sectionExists(const QString &section) const
{
    return locate(current(), section, QString()).sectionLine >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return locate(current(), section, key).keyLine >= 0;
}

QStringList IniFile::readSection(const QString &section) const
{
    const QList<Line> lines = current();
    const Place p = locate(lines, section, QString());
    QStringList keys;
    if (p.sectionLine < 0)
        return keys;
    for (qsizetype i = p.sectionLine + 1; i < lines.size() && !sectionOf(lines[i].text); ++i)
        if (const auto e = entryOf(lines[i].text))
            keys << e->first;
    return keys;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (m_updating) {
        put(m_pending, section, key, value);
        return true;
    }
    QList<Line> lines;
    if (!load(lines))
        return false;
    put(lines, section, key, value);
    return save(lines);
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::beginUpdate()
{
    m_updating = false;
    if (!load(m_pending))
        return false;
    m_updating = true;
    return true;
}

bool IniFile::commitUpdate()
{
    if (!m_updating)
        return false;
    m_updating = false;
    const bool ok = save(m_pending);
    m_pending.clear();
    return ok;
}

void IniFile::cancelUpdate()
{
    m_updating = false;
    m_pending.clear();
}

QString settingsFilePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    const QString exe = QCoreApplication::applicationFilePath();
    const QFileInfo info(exe);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        return info.path() + QLatin1Char('/') + name.left(dot) + QStringLiteral(".ini");
    return exe + QStringLiteral(".ini");
}

void setSettingsFilePath(const QString &path)
{
    overridePath() = path;
}

} // namespace platform
