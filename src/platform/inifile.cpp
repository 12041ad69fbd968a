#include "inifile.h"

#include "replacedfile.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace platform {

namespace {

constexpr qsizetype kMaxValueLength = 2047;
constexpr qint64 kMaxFileSize = IniFile::maxFileSize;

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

// A section or key name as it is compared: without surrounding blanks, case folded.
QString nameKey(const QString &name)
{
    return trimBlanks(name).toCaseFolded();
}

bool sameName(const QString &a, const QString &b)
{
    return nameKey(a) == nameKey(b);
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

// The file's lines, an index of their first section of each name and of the first line of each
// key in it, and writes gathered over them: each read and write is one look-up, and the new
// lines are made in one pass.
class IniFile::Content {
public:
    explicit Content(QList<Line> lines) : m_lines(std::move(lines))
    {
        QString inside; // the name key of the section being indexed; null outside a first one
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QString &text = m_lines[i].text;
            if (const auto name = sectionOf(text)) {
                inside = nameKey(*name);
                if (m_sections.contains(inside))
                    inside = QString(); // a later section of the same name is not read
                else
                    m_sections.insert(inside, Section{i, i, {}});
                continue;
            }
            if (inside.isNull())
                continue;
            if (!trimBlanks(text).isEmpty())
                m_sections[inside].last = i;
        }
    }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        if (const auto w = m_writeAt.constFind(writeKey(section, key)); w != m_writeAt.cend())
            return cleanValue(m_writes[*w].value);
        const auto line = keyLine(section, key);
        if (!line)
            return std::nullopt;
        return cleanValue(entryOf(m_lines[*line].text)->second);
    }

    void put(const QString &section, const QString &key, const QString &value)
    {
        const QString at = writeKey(section, key);
        Write w{trimBlanks(section), trimBlanks(key), value};
        if (const auto it = m_writeAt.constFind(at); it != m_writeAt.cend()) {
            m_writes[*it] = std::move(w);
        } else {
            m_writeAt.insert(at, m_writes.size());
            m_writes << std::move(w);
        }
    }

    // The lines with the writes made: a key's line replaced where it stands (kept byte for byte
    // when its value does not change), a missing key added after its section's last line, a
    // missing section added at the end, each in the order of the writes.
    QList<Line> merged() const
    {
        QHash<qsizetype, QString> replaced;
        QHash<qsizetype, QStringList> added;
        QStringList newSectionOrder;
        QHash<QString, QStringList> newSections;
        for (const Write &w : m_writes) {
            const QString entry = w.key + QLatin1Char('=') + w.value;
            const QString name = nameKey(w.section);
            const auto s = m_sections.constFind(name);
            if (s == m_sections.cend()) {
                QStringList &lines = newSections[name];
                if (lines.isEmpty()) {
                    newSectionOrder << name;
                    lines << QLatin1Char('[') + w.section + QLatin1Char(']');
                }
                lines << entry;
            } else if (const auto line = keyLine(w.section, w.key)) {
                if (cleanValue(entryOf(m_lines[*line].text)->second) != w.value)
                    replaced.insert(*line, entry);
            } else {
                added[s->last] << entry;
            }
        }
        QList<Line> out;
        out.reserve(m_lines.size() + m_writes.size() * 2);
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            out << m_lines[i];
            if (const auto r = replaced.constFind(i); r != replaced.cend()) {
                const QByteArray eol = out.back().eol;
                out.back() = makeLine(*r);
                out.back().eol = eol;
            }
            if (const auto a = added.constFind(i); a != added.cend())
                append(out, *a);
        }
        for (const QString &name : newSectionOrder)
            append(out, newSections.value(name));
        return out;
    }

private:
    struct Section {
        qsizetype header = -1;
        qsizetype last = -1; // the section's last non-empty line
        // The first line of each key, made when the section is first looked into: sections
        // that hold what the program never reads cost nothing more.
        mutable std::optional<QHash<QString, qsizetype>> keys;
    };
    struct Write {
        QString section;
        QString key;
        QString value;
    };

    static QString writeKey(const QString &section, const QString &key)
    {
        return nameKey(section) + QLatin1Char('\n') + nameKey(key);
    }

    std::optional<qsizetype> keyLine(const QString &section, const QString &key) const
    {
        const auto s = m_sections.constFind(nameKey(section));
        if (s == m_sections.cend())
            return std::nullopt;
        if (!s->keys) {
            s->keys.emplace();
            for (qsizetype i = s->header + 1; i <= s->last; ++i) {
                if (const auto e = entryOf(m_lines[i].text)) {
                    const QString name = nameKey(e->first);
                    if (!s->keys->contains(name))
                        s->keys->insert(name, i);
                }
            }
        }
        const auto line = s->keys->constFind(nameKey(key));
        if (line == s->keys->cend())
            return std::nullopt;
        return *line;
    }

    static void append(QList<Line> &out, const QStringList &texts)
    {
        if (!out.isEmpty() && out.back().eol.isEmpty())
            out.back().eol = QByteArrayLiteral("\r\n");
        for (const QString &text : texts)
            out << makeLine(text);
    }

    QList<Line> m_lines;
    QHash<QString, Section> m_sections;
    QList<Write> m_writes;
    QHash<QString, qsizetype> m_writeAt;
};

IniFile::IniFile(const QString &fileName) : m_fileName(fileName) {}

IniFile::~IniFile() = default;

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
    const QByteArray data = readBounded(f, kMaxFileSize);
    if (f.error() != QFileDevice::NoError || data.size() > kMaxFileSize)
        return false;
    lines.reserve(data.count('\n') + 1);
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
            line.eol = end < nl ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            start = nl + 1;
        }
        line.text = decodeLine(line.raw);
        if (lines.isEmpty() && line.text.startsWith(QChar(0xFEFF)))
            line.text.remove(0, 1);
        lines << std::move(line);
    }
    return true;
}

bool IniFile::save(const QList<Line> &lines) const
{
    qsizetype size = 0;
    for (const Line &line : lines)
        size += line.raw.size() + line.eol.size();
    QByteArray out;
    out.reserve(size);
    for (const Line &line : lines)
        out.append(line.raw).append(line.eol);

    // Owner only: the file holds the operator's API key. Set on the temporary file, so the
    // settings are never readable by others, not even for a moment.
    return bool(replaceFile(m_fileName, out, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

QList<Line> IniFile::current() const
{
    if (m_update)
        return m_update->merged();
    QList<Line> lines;
    load(lines); // an unreadable file reads as empty: every read gives its default
    return lines;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (m_update)
        return m_update->value(section, key).value_or(defaultValue);
    QList<Line> lines;
    load(lines); // an unreadable file reads as empty: every read gives its default
    return Content(std::move(lines)).value(section, key).value_or(defaultValue);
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
    if (m_update) {
        m_update->put(section, key, value);
        return true;
    }
    QList<Line> lines;
    if (!load(lines))
        return false;
    Content content(std::move(lines));
    content.put(section, key, value);
    return save(content.merged());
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
    m_update.reset();
    QList<Line> lines;
    if (!load(lines))
        return false;
    m_update = std::make_unique<Content>(std::move(lines));
    return true;
}

bool IniFile::commitUpdate()
{
    if (!m_update)
        return false;
    const std::unique_ptr<Content> content = std::move(m_update);
    return save(content->merged());
}

void IniFile::cancelUpdate()
{
    m_update.reset();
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
