#include "inifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>
#include <optional>

namespace platform {

namespace {

constexpr qsizetype kMaxValueLength = 2047;

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s[b] == QLatin1Char(' ') || s[b] == QLatin1Char('\t')))
        ++b;
    while (e > b && (s[e - 1] == QLatin1Char(' ') || s[e - 1] == QLatin1Char('\t')))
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

std::optional<int> parseInteger(const QString &text)
{
    const QString t = trimBlanks(text);
    bool ok = false;
    qlonglong v = 0;
    if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

// Index of the value line of a key, and the range of its section's lines.
struct Place {
    qsizetype sectionLine = -1; // the "[name]" line
    qsizetype lastLine = -1;    // the section's last non-empty line
    qsizetype keyLine = -1;
};

Place locate(const QStringList &lines, const QString &section, const QString &key)
{
    Place p;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionOf(lines[i])) {
            if (p.sectionLine >= 0 && inside)
                inside = false;
            if (p.sectionLine < 0 && sameName(*name, section)) {
                p.sectionLine = p.lastLine = i;
                inside = true;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trimBlanks(lines[i]).isEmpty())
            p.lastLine = i;
        if (p.keyLine < 0 && !key.isNull()) {
            if (const auto e = entryOf(lines[i]); e && sameName(e->first, key))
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

QStringList IniFile::readLines() const
{
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool IniFile::writeLines(const QStringList &lines) const
{
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const QString &line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    if (f.write(out) != out.size())
        return false;
    return f.commit();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QStringList lines = readLines();
    const Place p = locate(lines, section, key);
    if (p.keyLine < 0)
        return defaultValue;
    return cleanValue(entryOf(lines[p.keyLine])->second);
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
    return locate(readLines(), section, QString()).sectionLine >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return locate(readLines(), section, key).keyLine >= 0;
}

QStringList IniFile::readSection(const QString &section) const
{
    const QStringList lines = readLines();
    const Place p = locate(lines, section, QString());
    QStringList keys;
    if (p.sectionLine < 0)
        return keys;
    for (qsizetype i = p.sectionLine + 1; i < lines.size() && !sectionOf(lines[i]); ++i)
        if (const auto e = entryOf(lines[i]))
            keys << e->first;
    return keys;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines();
    const Place p = locate(lines, section, key);
    const QString entry = trimBlanks(key) + QLatin1Char('=') + value;
    if (p.keyLine >= 0) {
        lines[p.keyLine] = entry;
    } else if (p.sectionLine >= 0) {
        lines.insert(p.lastLine + 1, entry);
    } else {
        lines << QLatin1Char('[') + trimBlanks(section) + QLatin1Char(']') << entry;
    }
    return writeLines(lines);
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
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
