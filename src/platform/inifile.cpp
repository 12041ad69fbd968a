#include "inifile.h"

#include "replacedfile.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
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

// Names found in the file (section names, or the keys of one section), each with the hash of its
// folded text and where its line begins, in file order: eight bytes a name, and no block of memory
// of its own. The first look-ups scan the list (a scan reads what the list holds; sorting a long
// one would first take as much memory again). After many, the list is sorted by hash once (a
// stable radix sort, so lines of one hash stay in file order) and searched by halves, so that no
// number of look-ups costs more than a few scans.
class NameList {
public:
    void add(quint32 hash, qsizetype at) { m_names.push_back({hash, quint32(at)}); }
    void reserve(qsizetype count) { m_names.reserve(std::size_t(count)); }

    // Where the first line of the name begins; isName(at) tells a name from others of its hash.
    template <typename Is> std::optional<qsizetype> find(quint32 hash, Is &&isName) const
    {
        auto it = m_names.cbegin();
        if (!m_sorted && ++m_scans > kScans && m_names.size() > kScans)
            sortByHash();
        if (m_sorted)
            it = std::lower_bound(m_names.cbegin(), m_names.cend(), hash,
                                  [](const Name &n, quint32 h) { return n.hash < h; });
        for (; it != m_names.cend(); ++it) {
            if (it->hash == hash && isName(qsizetype(it->at)))
                return qsizetype(it->at);
            if (m_sorted && it->hash != hash)
                break;
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t kScans = 64;
    struct Name {
        quint32 hash;
        quint32 at;
    };

    void sortByHash() const
    {
        m_sorted = true;
        std::vector<Name> sorted(m_names.size());
        for (const int shift : {0, 16}) {
            std::vector<quint32> first(65537, 0);
            for (const Name &n : m_names)
                ++first[((n.hash >> shift) & 0xFFFF) + 1];
            for (std::size_t i = 1; i < first.size(); ++i)
                first[i] += first[i - 1];
            for (const Name &n : m_names)
                sorted[first[(n.hash >> shift) & 0xFFFF]++] = n;
            m_names.swap(sorted);
        }
    }

    mutable std::vector<Name> m_names;
    mutable std::size_t m_scans = 0;
    mutable bool m_sorted = false;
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

// The file's text, kept once as 8-bit units (the file's own bytes, or UTF-8 for a UTF-16 file); a
// line is named by where it begins. The names of all sections are listed, and the keys of a
// section when it is first looked into; writes are gathered over them. Only what a look-up
// matches is decoded, and the new file is made in one pass.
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
        scan();
    }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        if (const auto w = m_writeAt.constFind(writeKey(section, key)); w != m_writeAt.cend())
            return cleanValue(m_writes[*w].value);
        const auto line = keyLine(section, key);
        if (!line)
            return std::nullopt;
        return cleanValue(decode(entryOf(lineAt(*line))->second));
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
            for (Line l = lineAt(lineAt(*header).end); l.begin < m_text.size() && !isHeader(l); l = lineAt(l.end))
                if (const auto e = entryOf(l))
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
    // missing section added at the end, each in the order of the writes. The text between those
    // places is copied as it stands.
    QByteArray fileBytes() const
    {
        // What to put where: a replaced line's text (from its start to its line end), or lines
        // added after a line (at its end).
        struct Edit {
            qsizetype at = 0;
            qsizetype skipTo = 0; // where the copy goes on: past a replaced text
            QStringList lines;
            bool replace = false;
        };
        std::map<std::pair<qsizetype, int>, Edit> edits; // by place, replacements first
        QStringList newSectionOrder;
        QHash<QString, QStringList> newSections;
        bool allLatin1 = true;
        const auto note = [&allLatin1](const QString &text) {
            allLatin1 = allLatin1 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; });
            return text;
        };
        for (const Write &w : m_writes) {
            const QString entry = note(w.key + QLatin1Char('=') + w.value);
            if (const auto header = sectionLine(w.section); !header) {
                const QString name = nameKey(w.section);
                QStringList &lines = newSections[name];
                if (lines.isEmpty()) {
                    newSectionOrder << name;
                    lines << note(QLatin1Char('[') + w.section + QLatin1Char(']'));
                }
                lines << entry;
            } else if (const auto at = keyLine(w.section, w.key)) {
                const Line l = lineAt(*at);
                if (cleanValue(decode(entryOf(l)->second)) != w.value)
                    edits[{l.begin, 0}] = Edit{l.begin, l.contentEnd, {entry}, true};
            } else {
                const Line last = lineAt(sectionAt(*header).last);
                Edit &e = edits[{last.end, 1}];
                if (e.lines.isEmpty() && last.end == last.contentEnd)
                    e.lines << QString(); // a last line without a line end gets one first
                e.at = e.skipTo = last.end;
                e.lines << entry;
            }
        }
        // An 8-bit file takes what Latin-1 holds; anything else makes the whole file UTF-8.
        const bool toUtf8 = m_encoding == Encoding::Latin1 && !allLatin1;
        const bool latin1 = m_encoding == Encoding::Latin1 && !toUtf8;
        const auto encode = [latin1](const QString &text) { return latin1 ? text.toLatin1() : text.toUtf8(); };

        QByteArray out;
        out.reserve(m_text.size() + m_writes.size() * 64);
        const auto copy = [&](qsizetype from, qsizetype to) {
            const QByteArrayView bytes = bytesOf({from, to});
            if (toUtf8)
                out.append(QString::fromLatin1(bytes).toUtf8());
            else
                out.append(bytes);
        };
        const auto appendLines = [&](const QStringList &texts, bool endFirst) {
            for (qsizetype i = 0; i < texts.size(); ++i) {
                if (i == 0 && endFirst) {
                    out.append(m_eol); // the empty first text stands for the missing line end
                    continue;
                }
                out.append(encode(texts[i])).append(m_eol);
            }
        };
        qsizetype copied = 0;
        for (const auto &[place, e] : edits) {
            copy(copied, e.at);
            if (e.replace)
                out.append(encode(e.lines.first()));
            else
                appendLines(e.lines, !e.lines.isEmpty() && e.lines.first().isNull());
            copied = e.skipTo;
        }
        copy(copied, m_text.size());
        if (!newSectionOrder.isEmpty()) {
            if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
                out.append(m_eol);
            for (const QString &name : newSectionOrder)
                appendLines(newSections.value(name), false);
        }
        if (m_mixedLineEnds)
            out = withLineEnds(out, m_eol);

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
    // A line: where it begins, where its text ends and where the next line begins.
    struct Line {
        qsizetype begin = 0;
        qsizetype contentEnd = 0;
        qsizetype end = 0;
    };
    // A section looked into: where its last non-empty line begins, and its keys.
    struct Section {
        qsizetype last = 0;
        NameList keys;
    };

    Line lineAt(qsizetype begin) const
    {
        const char *p = m_text.constData();
        const qsizetype n = m_text.size();
        qsizetype i = begin;
        if (m_loneCr) {
            while (i < n && p[i] != '\n' && p[i] != '\r')
                ++i;
        } else {
            // Every CR comes before an LF: the line ends at the next LF. Short lines are the
            // common case, long ones are searched at memchr's pace.
            const qsizetype near = std::min(n, begin + 16);
            while (i < near && p[i] != '\n')
                ++i;
            if (i == near && i < n) {
                const void *lf = std::memchr(p + i, '\n', std::size_t(n - i));
                i = lf ? static_cast<const char *>(lf) - p : n;
            }
        }
        Line l{begin, i, i};
        if (i < n && p[i] == '\n') {
            l.end = i + 1;
            if (i > begin && p[i - 1] == '\r')
                l.contentEnd = i - 1;
        } else if (i < n) {
            l.end = (i + 1 < n && p[i + 1] == '\n') ? i + 2 : i + 1;
        }
        return l;
    }

    // The line that holds the byte at.
    qsizetype lineBegin(qsizetype at, qsizetype floor) const
    {
        while (at > floor && m_text[at - 1] != '\n' && m_text[at - 1] != '\r')
            --at;
        return at;
    }

    // One pass over the bytes for the line ends in use, then one over the "[name]" lines.
    void scan()
    {
        const char *p = m_text.constData();
        const qsizetype n = m_text.size();
        qsizetype lfs = 0;
        qsizetype crs = 0;
        qsizetype crlfs = 0;
        // Without branches, so that the compiler takes many bytes a step.
        for (qsizetype i = 0; i + 1 < n; ++i) {
            lfs += p[i] == '\n';
            crs += p[i] == '\r';
            crlfs += (p[i] == '\r') & (p[i + 1] == '\n');
        }
        if (n > 0) {
            lfs += p[n - 1] == '\n';
            crs += p[n - 1] == '\r';
        }
        const qsizetype lf = lfs - crlfs;
        const qsizetype cr = crs - crlfs;
        m_loneCr = cr > 0;
        m_mixedLineEnds = (lf > 0) + (cr > 0) + (crlfs > 0) > 1;
        // New lines end as most lines do; ties and a file without line ends go to CR LF.
        if (lf > crlfs && lf >= cr)
            m_eol = QByteArrayLiteral("\n");
        else if (cr > crlfs && cr > lf)
            m_eol = QByteArrayLiteral("\r");
        else
            m_eol = QByteArrayLiteral("\r\n");

        // Room for every "[name]" line there can be, so the list never moves as it grows (pages
        // never touched take no memory).
        m_sections.reserve(std::min<qsizetype>(std::count(p, p + n, '['), n / 3 + 1));
        // The "[name]" lines, found from their brackets.
        std::optional<Span> previous;
        quint32 previousHash = 0;
        for (qsizetype at = 0; at < n;) {
            const Bracket h = nextBracket(at, 0);
            at = h.goOn;
            if (!h.name)
                continue;
            const quint32 hash = hashOf(*h.name);
            // A name just like the one before cannot be the first of its kind.
            if (!previous || hash != previousHash || bytesOf(*h.name) != bytesOf(*previous))
                m_sections.add(hash, h.lineBegin);
            previous = h.name;
            previousHash = hash;
        }
    }

    // The first "[" at or after from, and whether it begins a "[name]" line: only blanks stand
    // before it on its line (whose start is no earlier than floor, itself a line's start), and a
    // "]" follows on the line; the name is what stands between them. One step a bracket, without
    // reading the line again, so that a file of nothing but such lines costs little more than any
    // other.
    struct Bracket {
        qsizetype goOn = 0;       // where the search goes on: past the bracket, or at its "]"
        qsizetype lineBegin = 0;  // of a "[name]" line
        std::optional<Span> name; // none when the bracket begins no "[name]" line
    };
    Bracket nextBracket(qsizetype from, qsizetype floor) const
    {
        const char *p = m_text.constData();
        const qsizetype n = m_text.size();
        const void *bracket = std::memchr(p + from, '[', std::size_t(n - from));
        if (!bracket)
            return {n, n, std::nullopt};
        const qsizetype b = static_cast<const char *>(bracket) - p;
        qsizetype start = b;
        while (start > floor && isBlankByte(p[start - 1]) && p[start - 1] != '\n' && p[start - 1] != '\r')
            --start;
        if (start > floor && p[start - 1] != '\n' && p[start - 1] != '\r')
            return {b + 1, start, std::nullopt}; // within a line
        qsizetype close = b + 1;
        while (close < n && p[close] != ']' && p[close] != '\n' && p[close] != '\r')
            ++close;
        if (close == n || p[close] != ']')
            return {close, start, std::nullopt}; // no "]" on the line
        return {close, start, trimmed(Span{b + 1, close})};
    }

    // Where the first "[name]" line at or after from (which begins a line) begins; the text's end when
    // there is none.
    qsizetype nextHeader(qsizetype from) const
    {
        for (qsizetype at = from; at < m_text.size();) {
            const Bracket h = nextBracket(at, from);
            if (h.name)
                return h.lineBegin;
            at = h.goOn;
        }
        return m_text.size();
    }

    // The text with every line end made the same.
    static QByteArray withLineEnds(const QByteArray &text, const QByteArray &eol)
    {
        QByteArray out;
        out.reserve(text.size() + text.size() / 8);
        const char *p = text.constData();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == '\r') {
                if (i + 1 < n && p[i + 1] == '\n')
                    ++i;
                out.append(eol);
            } else if (p[i] == '\n') {
                out.append(eol);
            } else {
                out.append(p[i]);
            }
        }
        return out;
    }

    QByteArrayView bytesOf(Span s) const { return QByteArrayView(m_text.constData() + s.begin, s.size()); }

    QString decode(Span s) const
    {
        return m_encoding == Encoding::Latin1 ? QString::fromLatin1(bytesOf(s)) : QString::fromUtf8(bytesOf(s));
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
        if (s.size() <= 0)
            return -1;
        const void *at = std::memchr(m_text.constData() + s.begin, c, std::size_t(s.size()));
        return at ? static_cast<const char *>(at) - m_text.constData() : -1;
    }

    bool isHeader(const Line &l) const { return sectionNameOf(l).has_value(); }

    // The name of a "[name]" line.
    std::optional<Span> sectionNameOf(const Line &l) const
    {
        const Span t = trimmed(Span{l.begin, l.contentEnd});
        if (t.size() == 0 || m_text[t.begin] != '[')
            return std::nullopt;
        const qsizetype close = indexIn(t, ']');
        if (close < 0)
            return std::nullopt;
        return trimmed(Span{t.begin + 1, close});
    }

    // Key and raw value of a "key=value" line; comments and other lines give nothing.
    std::optional<std::pair<Span, Span>> entryOf(const Line &l) const
    {
        const Span t = trimmed(Span{l.begin, l.contentEnd});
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
        // One pass for an ASCII name, the common case; any other byte sends it to the full fold.
        const char *p = m_text.constData();
        quint32 h = kHashStart;
        uchar high = 0;
        for (qsizetype i = name.begin; i < name.end; ++i) {
            high |= uchar(p[i]);
            h = hashUnit(h, char16_t(uchar(foldAscii(p[i]))));
        }
        if (high & 0x80)
            return hashFolded(decode(name).toCaseFolded());
        return h;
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

    // Where the first "[name]" line of the section begins.
    std::optional<qsizetype> sectionLine(const QString &section) const
    {
        const QString folded = nameKey(section);
        if (const auto known = m_sectionAt.constFind(folded); known != m_sectionAt.cend())
            return *known;
        const auto at = m_sections.find(hashFolded(folded),
                                        [&](qsizetype line) { return isName(*sectionNameOf(lineAt(line)), folded); });
        m_sectionAt.insert(folded, at);
        return at;
    }

    // The section of the "[name]" line, looked into the first time it is asked for: its lines run
    // to the next "[name]" line. Its keys are found from their "=" signs, its last
    // non-empty line from its end, so lines that are neither cost nothing each.
    const Section &sectionAt(qsizetype header) const
    {
        if (const auto it = m_lookedInto.constFind(header); it != m_lookedInto.cend())
            return *it;
        const char *p = m_text.constData();
        const qsizetype begin = lineAt(header).end;
        const qsizetype end = nextHeader(begin);
        Section s;
        s.keys.reserve(std::min<qsizetype>(std::count(p + begin, p + end, '='), (end - begin) / 2 + 1));
        qsizetype lastByte = end;
        while (lastByte > begin && isBlankByte(p[lastByte - 1]))
            --lastByte;
        s.last = lastByte > begin ? lineBegin(lastByte - 1, begin) : header;
        std::optional<Span> previous;
        quint32 previousHash = 0;
        for (qsizetype at = begin; at < end;) {
            const void *eq = std::memchr(p + at, '=', std::size_t(end - at));
            if (!eq)
                break;
            // The first "=" of its line (the search starts at a line's beginning): the key is
            // what stands before it, as entryOf() would find it, without reading the line again.
            const qsizetype sign = static_cast<const char *>(eq) - p;
            const qsizetype lineStart = lineBegin(sign, at);
            at = lineAt(sign).end; // no line ends between the line's start and its "=".
            const Span key = trimmed(Span{lineStart, sign});
            if (key.size() > 0 && (p[key.begin] == ';' || p[key.begin] == '['))
                continue; // a comment or a section's line
            const quint32 hash = hashOf(key);
            if (!previous || hash != previousHash || bytesOf(key) != bytesOf(*previous))
                s.keys.add(hash, lineStart);
            previous = key;
            previousHash = hash;
        }
        return *m_lookedInto.emplace(header, std::move(s)); // moved, not copied: the key list may be long
    }

    // Where the first line of the key in the section begins.
    std::optional<qsizetype> keyLine(const QString &section, const QString &key) const
    {
        const auto header = sectionLine(section);
        if (!header)
            return std::nullopt;
        const QString folded = nameKey(key);
        return sectionAt(*header).keys.find(hashFolded(folded),
                                            [&](qsizetype line) { return isName(entryOf(lineAt(line))->first, folded); });
    }

    static QString writeKey(const QString &section, const QString &key)
    {
        return nameKey(section) + QLatin1Char('\n') + nameKey(key);
    }

    QByteArray m_text;
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_eol;
    bool m_loneCr = false;        // some line ends with CR alone
    bool m_mixedLineEnds = false; // lines end in more than one way
    NameList m_sections;
    mutable QHash<QString, std::optional<qsizetype>> m_sectionAt; // the sections asked for
    mutable QHash<qsizetype, Section> m_lookedInto;
    QList<Write> m_writes;
    QHash<QString, qsizetype> m_writeAt;
};

IniFile::IniFile(const QString &fileName) : m_fileName(fileName) {}

IniFile::~IniFile() = default;

std::unique_ptr<IniFile::Content> IniFile::load() const
{
    WholeFile whole = readWholeFile(m_fileName, kMaxFileSize);
    switch (whole.failure) {
    case WholeFile::None:
        return std::make_unique<Content>(std::move(whole.bytes));
    case WholeFile::Open:
        // Only a missing file reads as empty; one that exists but cannot be read is an error, so
        // that a write never replaces it.
        if (!QFileInfo::exists(m_fileName) && !QFileInfo(m_fileName).isSymLink())
            return std::make_unique<Content>(QByteArray());
        m_lastError = whole.error;
        break;
    case WholeFile::Read:
        m_lastError = whole.error;
        break;
    case WholeFile::TooLarge:
    case WholeFile::Grew:
        m_lastError = tooLargeToRead();
        break;
    }
    return nullptr;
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
