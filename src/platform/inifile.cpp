#include "inifile.h"

#include "replacedfile.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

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

// What the file's lines are written in; see the header.
enum class Encoding { Latin1, Utf8, Utf8Bom, Utf16LE, Utf16BE };

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16LEBom[] = "\xFF\xFE";
constexpr char kUtf16BEBom[] = "\xFE\xFF";

bool isBlankByte(char c)
{
    return uchar(c) <= 32;
}

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// FNV-1a over the UTF-16 units of a case-folded name. An ASCII name hashes its bytes folded to
// lower case, which gives the same value as its folded text would, without making that text.
constexpr quint32 kHashStart = 2166136261u;
quint32 hashUnit(quint32 h, char16_t u)
{
    return (h ^ u) * 16777619u;
}

quint32 hashFolded(const QString &folded)
{
    quint32 h = kHashStart;
    for (const QChar c : folded)
        h = hashUnit(h, c.unicode());
    return h;
}

// A part of the text: [begin, end).
struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

// Names found in the file, by the hash of their folded text: the first line of each name. Lines
// whose hash another name holds already (rare) are kept apart, in file order.
class NameIndex {
public:
    template <typename Same> void insert(quint32 hash, quint32 line, Same &&sameName)
    {
        const auto it = m_first.constFind(hash);
        if (it == m_first.cend())
            m_first.insert(hash, line);
        else if (!sameName(*it, line))
            m_others.push_back({hash, line});
    }
    template <typename Is> std::optional<quint32> find(quint32 hash, Is &&isName) const
    {
        if (const auto it = m_first.constFind(hash); it != m_first.cend() && isName(*it))
            return *it;
        for (const auto &[h, line] : m_others)
            if (h == hash && isName(line))
                return line;
        return std::nullopt;
    }

private:
    QHash<quint32, quint32> m_first;
    std::vector<std::pair<quint32, quint32>> m_others;
};

QString &overridePath()
{
    static QString path;
    return path;
}

QString tooLargeToRead()
{
    return QStringLiteral("The file is larger than %1 MiB.").arg(IniFile::maxFileSize / (1024 * 1024));
}

} // namespace

// The file's text, kept once as 8-bit units (the file's own bytes, or UTF-8 for a UTF-16 file),
// its lines as offsets into it, an index of the first section of each name and, made when a
// section is first looked into, of the first line of each key in it; and writes gathered over
// them. Each read and write is one look-up, and the new file is made in one pass.
class IniFile::Content {
public:
    explicit Content(QByteArray bytes)
    {
        if (bytes.startsWith(kUtf16LEBom) || bytes.startsWith(kUtf16BEBom)) {
            m_encoding = bytes.startsWith(kUtf16LEBom) ? Encoding::Utf16LE : Encoding::Utf16BE;
            QStringDecoder utf16(m_encoding == Encoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            const QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
            bytes = QByteArray();
            m_text = text.toUtf8();
        } else if (bytes.startsWith(kUtf8Bom)) {
            m_encoding = Encoding::Utf8Bom;
            m_text = std::move(bytes);
            m_text.remove(0, 3);
        } else {
            m_text = std::move(bytes);
            m_encoding = m_text.isValidUtf8() ? Encoding::Utf8 : Encoding::Latin1;
        }
        split();
    }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        if (const auto w = m_writeAt.constFind(writeKey(section, key)); w != m_writeAt.cend())
            return cleanValue(m_writes[*w].value);
        const auto line = keyLine(section, key);
        if (!line)
            return std::nullopt;
        return cleanValue(decode(entryOf(*line)->second));
    }

    bool hasSection(const QString &section) const
    {
        return sectionLine(section).has_value()
            || std::any_of(m_writes.cbegin(), m_writes.cend(), [&](const Write &w) { return sameName(w.section, section); });
    }
    bool hasKey(const QString &section, const QString &key) const
    {
        return m_writeAt.contains(writeKey(section, key)) || keyLine(section, key).has_value();
    }

    // The key names of the section's lines, in file order, then those of its gathered writes.
    QStringList keyNames(const QString &section) const
    {
        QStringList names;
        if (const auto header = sectionLine(section)) {
            for (quint32 i = *header + 1; i < lineCount() && !sectionNameOf(i); ++i)
                if (const auto e = entryOf(i))
                    names << decode(e->first);
        }
        for (const Write &w : m_writes)
            if (sameName(w.section, section) && !keyLine(w.section, w.key))
                names << w.key;
        return names;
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

    // The file's bytes with the writes made: a key's line replaced where it stands (kept byte for
    // byte when its value does not change), a missing key added after its section's last line, a
    // missing section added at the end, each in the order of the writes.
    QByteArray fileBytes() const
    {
        QHash<quint32, QString> replaced;
        QHash<quint32, QStringList> added;
        QStringList newSectionOrder;
        QHash<QString, QStringList> newSections;
        bool allLatin1 = true;
        const auto note = [&allLatin1](const QString &text) {
            allLatin1 = allLatin1 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; });
            return text;
        };
        for (const Write &w : m_writes) {
            const QString entry = note(w.key + QLatin1Char('=') + w.value);
            const QString name = nameKey(w.section);
            if (const auto header = sectionLine(w.section); !header) {
                QStringList &lines = newSections[name];
                if (lines.isEmpty()) {
                    newSectionOrder << name;
                    lines << note(QLatin1Char('[') + w.section + QLatin1Char(']'));
                }
                lines << entry;
            } else if (const auto line = keyLine(w.section, w.key)) {
                if (cleanValue(decode(entryOf(*line)->second)) != w.value)
                    replaced.insert(*line, entry);
            } else {
                added[sectionOf(*header).last] << entry;
            }
        }
        // An 8-bit file takes what Latin-1 holds; anything else makes the whole file UTF-8.
        const bool toUtf8 = m_encoding == Encoding::Latin1 && !allLatin1;
        const bool latin1 = m_encoding == Encoding::Latin1 && !toUtf8;
        const auto encode = [latin1](const QString &text) { return latin1 ? text.toLatin1() : text.toUtf8(); };

        QByteArray out;
        out.reserve(m_text.size() + m_writes.size() * 64);
        const quint32 lines = lineCount();
        const auto appendAdded = [&](const QStringList &texts) {
            for (const QString &text : texts)
                out.append(encode(text)).append(m_eol);
        };
        for (quint32 i = 0; i < lines; ++i) {
            const Span content = contentOf(i);
            if (const auto r = replaced.constFind(i); r != replaced.cend())
                out.append(encode(*r));
            else if (toUtf8)
                out.append(QString::fromLatin1(bytesOf(content)).toUtf8());
            else
                out.append(bytesOf(content));
            const auto a = added.constFind(i);
            const bool more = a != added.cend() || (i + 1 == lines && !newSectionOrder.isEmpty());
            if (content.end < qsizetype(m_starts[i + 1]) || more)
                out.append(m_eol);
            if (a != added.cend())
                appendAdded(*a);
        }
        for (const QString &name : newSectionOrder)
            appendAdded(newSections.value(name));

        switch (m_encoding) {
        case Encoding::Latin1:
        case Encoding::Utf8:
            return out;
        case Encoding::Utf8Bom:
            return out.prepend(kUtf8Bom);
        case Encoding::Utf16LE:
        case Encoding::Utf16BE: {
            const bool le = m_encoding == Encoding::Utf16LE;
            const QString text = QString::fromUtf8(out);
            out = QByteArray();
            QStringEncoder utf16(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
            return QByteArray(le ? kUtf16LEBom : kUtf16BEBom) + QByteArray(utf16.encode(text));
        }
        }
        return out;
    }

private:
    struct Write {
        QString section;
        QString key;
        QString value;
    };
    // A section looked into: its last non-empty line and the first line of each key in it.
    struct Section {
        quint32 last = 0;
        NameIndex keys;
    };

    quint32 lineCount() const { return quint32(m_starts.size() - 1); }

    // Line i spans [m_starts[i], m_starts[i + 1]), its line end included.
    void split()
    {
        const char *p = m_text.constData();
        const qsizetype n = m_text.size();
        m_starts.reserve(std::size_t(std::count_if(p, p + n, [](char c) { return c == '\n' || c == '\r'; })) + 2);
        m_starts.push_back(0);
        qsizetype lf = 0;
        qsizetype crlf = 0;
        qsizetype cr = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char c = p[i];
            if (c == '\n') {
                ++lf;
            } else if (c == '\r') {
                if (i + 1 < n && p[i + 1] == '\n') {
                    ++i;
                    ++crlf;
                } else {
                    ++cr;
                }
            } else {
                continue;
            }
            m_starts.push_back(quint32(i + 1));
        }
        if (m_starts.back() != quint32(n))
            m_starts.push_back(quint32(n)); // a last line without a line end
        // New lines end as most lines do; ties and a file without line ends go to CR LF.
        if (lf > crlf && lf >= cr)
            m_eol = QByteArrayLiteral("\n");
        else if (cr > crlf && cr > lf)
            m_eol = QByteArrayLiteral("\r");
        else
            m_eol = QByteArrayLiteral("\r\n");

        for (quint32 i = 0; i < lineCount(); ++i) {
            if (const auto name = sectionNameOf(i)) {
                m_sections.insert(hashOf(*name), i,
                                  [this](quint32 a, quint32 b) { return sameNames(*sectionNameOf(a), *sectionNameOf(b)); });
            }
        }
    }

    QByteArrayView bytesOf(Span s) const { return QByteArrayView(m_text.constData() + s.begin, s.size()); }

    QString decode(Span s) const
    {
        return m_encoding == Encoding::Latin1 ? QString::fromLatin1(bytesOf(s)) : QString::fromUtf8(bytesOf(s));
    }

    // The line without its line end.
    Span contentOf(quint32 i) const
    {
        Span s{qsizetype(m_starts[i]), qsizetype(m_starts[i + 1])};
        if (s.end > s.begin && m_text[s.end - 1] == '\n')
            --s.end;
        if (s.end > s.begin && m_text[s.end - 1] == '\r')
            --s.end;
        return s;
    }

    Span trimmed(Span s) const
    {
        while (s.begin < s.end && isBlankByte(m_text[s.begin]))
            ++s.begin;
        while (s.end > s.begin && isBlankByte(m_text[s.end - 1]))
            --s.end;
        return s;
    }

    qsizetype indexIn(Span s, char c) const
    {
        const void *at = std::memchr(m_text.constData() + s.begin, c, std::size_t(s.size()));
        return at ? static_cast<const char *>(at) - m_text.constData() : -1;
    }

    // The name of a "[name]" line.
    std::optional<Span> sectionNameOf(quint32 i) const
    {
        const Span t = trimmed(contentOf(i));
        if (t.size() == 0 || m_text[t.begin] != '[')
            return std::nullopt;
        const qsizetype close = indexIn(t, ']');
        if (close < 0)
            return std::nullopt;
        return trimmed(Span{t.begin + 1, close});
    }

    // Key and raw value of a "key=value" line; comments and other lines give nothing.
    std::optional<std::pair<Span, Span>> entryOf(quint32 i) const
    {
        const Span t = trimmed(contentOf(i));
        if (t.size() == 0 || m_text[t.begin] == ';' || m_text[t.begin] == '[')
            return std::nullopt;
        const qsizetype eq = indexIn(t, '=');
        if (eq < 0)
            return std::nullopt;
        return std::make_pair(trimmed(Span{t.begin, eq}), Span{eq + 1, t.end});
    }

    bool isAscii(Span s) const
    {
        const char *p = m_text.constData();
        return std::all_of(p + s.begin, p + s.end, [](char c) { return uchar(c) < 0x80; });
    }

    quint32 hashOf(Span name) const
    {
        if (!isAscii(name))
            return hashFolded(decode(name).toCaseFolded());
        quint32 h = kHashStart;
        for (qsizetype i = name.begin; i < name.end; ++i)
            h = hashUnit(h, char16_t(uchar(foldAscii(m_text[i]))));
        return h;
    }

    bool sameNames(Span a, Span b) const
    {
        if (isAscii(a) && isAscii(b)) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (foldAscii(m_text[a.begin + i]) != foldAscii(m_text[b.begin + i]))
                    return false;
            return true;
        }
        return decode(a).toCaseFolded() == decode(b).toCaseFolded();
    }

    // Whether the name in the file is the folded name.
    bool isName(Span name, const QString &folded) const
    {
        if (!isAscii(name))
            return decode(name).toCaseFolded() == folded;
        if (name.size() != folded.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (char16_t(uchar(foldAscii(m_text[name.begin + i]))) != folded[i].unicode())
                return false;
        return true;
    }

    std::optional<quint32> sectionLine(const QString &section) const
    {
        const QString folded = nameKey(section);
        return m_sections.find(hashFolded(folded), [&](quint32 line) { return isName(*sectionNameOf(line), folded); });
    }

    // The section of the "[name]" line, looked into the first time it is asked for.
    const Section &sectionOf(quint32 header) const
    {
        if (const auto it = m_lookedInto.constFind(header); it != m_lookedInto.cend())
            return *it;
        Section s;
        s.last = header;
        for (quint32 i = header + 1; i < lineCount() && !sectionNameOf(i); ++i) {
            if (trimmed(contentOf(i)).size() > 0)
                s.last = i;
            if (const auto e = entryOf(i))
                s.keys.insert(hashOf(e->first), i,
                              [this](quint32 a, quint32 b) { return sameNames(entryOf(a)->first, entryOf(b)->first); });
        }
        return *m_lookedInto.insert(header, std::move(s));
    }

    std::optional<quint32> keyLine(const QString &section, const QString &key) const
    {
        const auto header = sectionLine(section);
        if (!header)
            return std::nullopt;
        const QString folded = nameKey(key);
        return sectionOf(*header).keys.find(hashFolded(folded),
                                            [&](quint32 line) { return isName(entryOf(line)->first, folded); });
    }

    static QString writeKey(const QString &section, const QString &key)
    {
        return nameKey(section) + QLatin1Char('\n') + nameKey(key);
    }

    QByteArray m_text;
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_eol;
    std::vector<quint32> m_starts;
    NameIndex m_sections;
    mutable QHash<quint32, Section> m_lookedInto;
    QList<Write> m_writes;
    QHash<QString, qsizetype> m_writeAt;
};

IniFile::IniFile(const QString &fileName) : m_fileName(fileName) {}

IniFile::~IniFile() = default;

std::unique_ptr<IniFile::Content> IniFile::load() const
{
    QFile f(m_fileName);
    QString reason;
    if (!openForReading(f, &reason)) {
        // Only a missing file reads as empty; one that exists but cannot be read is an error, so
        // that a write never replaces it.
        if (!QFileInfo::exists(m_fileName) && !QFileInfo(m_fileName).isSymLink())
            return std::make_unique<Content>(QByteArray());
        m_lastError = reason;
        return nullptr;
    }
    if (f.size() > kMaxFileSize) {
        m_lastError = tooLargeToRead();
        return nullptr;
    }
    QByteArray data = readBounded(f, kMaxFileSize);
    if (f.error() != QFileDevice::NoError) {
        m_lastError = f.errorString();
        return nullptr;
    }
    if (data.size() > kMaxFileSize) {
        m_lastError = tooLargeToRead();
        return nullptr;
    }
    return std::make_unique<Content>(std::move(data));
}

bool IniFile::save(const Content &content)
{
    const QByteArray out = content.fileBytes();
    // The next read would refuse the file, and every save after it would fail too.
    if (out.size() > kMaxFileSize) {
        m_lastError = QStringLiteral("The settings would make the file larger than %1 MiB.")
                          .arg(maxFileSize / (1024 * 1024));
        return false;
    }
    // Owner only: the file holds the operator's API key. Set on the temporary file, so the
    // settings are never readable by others, not even for a moment.
    const ReplacedFile saved = replaceFile(m_fileName, out, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!saved)
        m_lastError = saved.error;
    return bool(saved);
}

// The file as it stands; an unreadable file reads as empty: every read gives its default.
std::unique_ptr<IniFile::Content> IniFile::current() const
{
    if (auto content = load())
        return content;
    return std::make_unique<Content>(QByteArray());
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (m_update)
        return m_update->value(section, key).value_or(defaultValue);
    return current()->value(section, key).value_or(defaultValue);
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
    if (m_update)
        return m_update->hasSection(section);
    return current()->hasSection(section);
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    if (m_update)
        return m_update->hasKey(section, key);
    return current()->hasKey(section, key);
}

QStringList IniFile::readSection(const QString &section) const
{
    if (m_update)
        return m_update->keyNames(section);
    return current()->keyNames(section);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (m_update) {
        m_update->put(section, key, value);
        return true;
    }
    const std::unique_ptr<Content> content = load();
    if (!content)
        return false;
    content->put(section, key, value);
    return save(*content);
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
    m_update = load();
    return bool(m_update);
}

bool IniFile::commitUpdate()
{
    if (!m_update)
        return false;
    const std::unique_ptr<Content> content = std::move(m_update);
    return save(*content);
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
