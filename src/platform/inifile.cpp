#include "inifile.h"

#include "iniencoding.h"
#include "replacedfile.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace platform {

using iniencoding::Encoding;
using iniencoding::isAscii;

namespace {

constexpr qsizetype kMaxValueLength = 2047;
constexpr qint64 kMaxFileSize = IniFile::maxFileSize;

// The file is read as bytes (a UTF-16 file as UTF-8, see Content): a blank is any byte up to 32,
// which is the same character in every encoding the file may have.
Q_ALWAYS_INLINE bool isBlank(char c)
{
    return uchar(c) <= 32;
}

Q_ALWAYS_INLINE QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

QByteArray foldedName(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const QByteArrayView t = trimmed(utf8);
    if (isAscii(t))
        return t.toByteArray().toLower();
    return QString::fromUtf8(t).toCaseFolded().toUtf8();
}

// A name as it is compared: without surrounding blanks, case folded, as UTF-8. An ASCII name is
// its bytes in lower case. The program asks for the same few hundred names at every load and
// save, so the short ones are folded once and kept (a bounded number of them).
QByteArray comparedName(const QString &name)
{
    constexpr qsizetype kKeptLength = 64;
    constexpr qsizetype kKeptNames = 1024;
    if (name.size() > kKeptLength)
        return foldedName(name);
    thread_local QHash<QString, QByteArray> kept;
    if (const auto it = kept.constFind(name); it != kept.cend())
        return *it;
    if (kept.size() >= kKeptNames)
        kept.clear();
    return *kept.insert(name, foldedName(name));
}

// Whether a value reads back other than it stands: blanks or quotes around it, or too long. Most
// values do not, and are compared and kept without a copy.
bool needsCleaning(const QString &value)
{
    if (value.isEmpty())
        return false;
    const QChar first = value.front();
    const QChar last = value.back();
    return value.size() > kMaxValueLength || first.unicode() <= 32 || last.unicode() <= 32
        || (value.size() >= 2 && (first == QLatin1Char('"') || first == QLatin1Char('\'')) && last == first)
        || std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isSurrogate(); }); // as UTF-8 would make them
}

// FNV-1a over a name's bytes with ASCII letters folded to lower case: a compared name and an ASCII
// name as it stands in the file hash alike. Says in the same pass whether the name is ASCII.
quint32 hashName(QByteArrayView name, bool *ascii = nullptr)
{
    quint32 h = 2166136261u;
    uchar high = 0;
    for (const char c : name) {
        high |= uchar(c);
        h = (h ^ uchar(foldAscii(c))) * 16777619u;
    }
    if (ascii)
        *ascii = high < 0x80;
    return h;
}

bool sameAsciiName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldAscii(x) == foldAscii(y);
           });
}

// The text of a value: without surrounding blanks and without enclosing quotation marks.
QByteArrayView cleanedValue(QByteArrayView raw)
{
    QByteArrayView v = trimmed(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    return v;
}

// A value the program writes as it will read back.
QString cleanedText(const QString &value)
{
    if (!needsCleaning(value))
        return value;
    return QString::fromUtf8(cleanedValue(value.toUtf8())).left(kMaxValueLength);
}

// No line break of a value reaches the file: each CR and LF is written as a blank, so the value
// stays on its line and no other key moves.
QString withoutLineBreaks(QString value)
{
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    if (std::none_of(value.cbegin(), value.cend(), isBreak))
        return value; // no copy
    for (QChar &c : value)
        if (isBreak(c))
            c = QLatin1Char(' ');
    return value;
}

std::optional<int> parseInteger(const QString &text)
{
    // A number is ASCII, and most are a few characters: those are taken into a buffer on the
    // stack without allocating. A longer one (leading zeros, blanks) is as much a number, read from
    // a copy of its own. Text beyond ASCII is no number.
    std::array<char, 64> buffer;
    QByteArray longer;
    char *bytes = buffer.data();
    if (text.size() > qsizetype(buffer.size())) {
        longer.resize(text.size());
        bytes = longer.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() >= 0x80)
            return std::nullopt;
        bytes[i] = char(text[i].unicode());
    }
    const QByteArrayView t = trimmed(QByteArrayView(bytes, text.size()));
    bool ok = false;
    qlonglong v = 0;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        // Digits only: a sign or a blank after "0x" is no number.
        const QByteArrayView digits = t.sliced(2);
        const auto isHexDigit = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        };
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

// A part of the text: [begin, end).
struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

// Where c first stands in p's bytes [from, to), or to. Short distances, the common case, are
// searched without a call; long ones at memchr's pace.
Q_ALWAYS_INLINE qsizetype findByte(const char *p, qsizetype from, qsizetype to, char c)
{
    for (const qsizetype near = std::min(to, from + 16); from < near; ++from)
        if (p[from] == c)
            return from;
    if (from >= to)
        return to;
    const void *at = std::memchr(p + from, c, std::size_t(to - from));
    return at ? static_cast<const char *>(at) - p : to;
}

// Names found in the file (section names, or the keys of one section), each with the hash of its
// compared name and where its line begins, in file order: eight bytes a name, and no block of
// memory of its own. The first look-ups scan the list (a scan reads what the list holds; sorting a
// long one would first take as much memory again). After many, the list is sorted by hash once (a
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

    // Where the listed lines begin, in file order.
    std::vector<quint32> lines() const
    {
        std::vector<quint32> at;
        at.reserve(m_names.size());
        for (const Name &n : m_names)
            at.push_back(n.at);
        if (m_sorted)
            std::sort(at.begin(), at.end());
        return at;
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

// The names met lately, by the hash of their bytes. A line whose name was met before cannot be the
// first of its kind, so a file that repeats a few names over and over (alternating keys, say)
// keeps a short NameList, whatever their characters. Names match when their bytes do (ASCII
// letters in any case) and their lines were read alike (as UTF-8 or as Latin-1): then their
// compared names are the same.
class RecentNames {
public:
    bool seen(quint32 hash, QByteArrayView name, bool utf8)
    {
        Slot &s = m_slots[hash % m_slots.size()];
        if (s.used && s.hash == hash && s.utf8 == utf8 && sameAsciiName(s.name, name))
            return true;
        s = {hash, name, utf8, true};
        return false;
    }

private:
    struct Slot {
        quint32 hash = 0;
        QByteArrayView name;
        bool utf8 = false;
        bool used = false;
    };
    std::array<Slot, 256> m_slots{};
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
// line is named by where it begins, and one reader (partsOf) tells what any line holds. The names
// of all sections are listed, and the keys of a section when it is first looked into; writes are
// gathered over them. Only what a look-up matches is decoded, and the new file is made in one
// pass.
class IniFile::Content {
public:
    explicit Content(QByteArray bytes)
    {
        iniencoding::FileText file = iniencoding::textOfFile(std::move(bytes));
        m_text = std::move(file.text);
        m_encoding = file.encoding;
        m_oddByte = std::move(file.oddByte);
        scan();
    }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        const QByteArray s = comparedName(section);
        const QByteArray k = comparedName(key);
        const std::optional<QString> inFile = fileValue(s, k);
        if (const auto w = m_writeAt.constFind({s, k}); w != m_writeAt.cend()) {
            // As the file will read after the save: a line kept as it stands reads as it does now.
            const Write &written = m_writes[*w];
            return inFile && readsAs(*inFile, written) ? *inFile : cleanedText(written.value);
        }
        return inFile;
    }

    bool hasSection(const QString &section) const
    {
        const QByteArray s = comparedName(section);
        return sectionLine(s).has_value()
            || std::any_of(m_writes.cbegin(), m_writes.cend(), [&](const Write &w) { return w.comparedSection == s; });
    }
    bool hasKey(const QString &section, const QString &key) const
    {
        const QByteArray s = comparedName(section);
        const QByteArray k = comparedName(key);
        return m_writeAt.contains({s, k}) || keyLine(s, k).has_value();
    }

    // Each key name of the section once, as its first line has it, in file order; then those of
    // its gathered writes.
    QStringList keyNames(const QString &section) const
    {
        const QByteArray s = comparedName(section);
        QStringList names;
        if (const auto header = sectionLine(s)) {
            const Section &keys = sectionAt(*header);
            for (const quint32 at : keys.keys.lines()) {
                const Line l = lineAt(at);
                const Span name = partsOf(l).name;
                if (keyIn(keys, comparedNameOf(name, l)) == qsizetype(at))
                    names << decode(name, l);
            }
        }
        for (const Write &w : m_writes)
            if (w.comparedSection == s && !keyLine(s, w.comparedKey))
                names << w.key;
        return names;
    }

    // Each section name once, as its first "[name]" line has it, in file order; then those of the
    // gathered writes.
    QStringList sectionNames() const
    {
        QStringList names;
        for (const quint32 at : m_sections.lines()) {
            const Line l = lineAt(at);
            const Span name = partsOf(l).name;
            if (sectionLine(comparedNameOf(name, l)) == qsizetype(at))
                names << decode(name, l);
        }
        QSet<QByteArray> added;
        for (const Write &w : m_writes)
            if (!sectionLine(w.comparedSection) && !added.contains(w.comparedSection)) {
                added.insert(w.comparedSection);
                names << w.section;
            }
        return names;
    }

    // number: the value is that integer's text, and a line that reads as the integer stays.
    void put(const QString &section, const QString &key, const QString &value, std::optional<int> number = {})
    {
        const QByteArray s = comparedName(section);
        const QByteArray k = comparedName(key);
        // A line of the file holds no line break, so the value is written without them.
        Write w{s, k, writtenName(section), writtenName(key), withoutLineBreaks(value), number};
        if (const auto it = m_writeAt.constFind({s, k}); it != m_writeAt.cend()) {
            m_writes[*it] = std::move(w);
        } else {
            if (m_writes.isEmpty())
                m_writes.reserve(128); // a save writes a little over a hundred keys
            m_writeAt.insert({s, k}, m_writes.size());
            m_writes << std::move(w);
        }
    }

    // The file's bytes with the writes made: a key's line replaced where it stands (kept byte for
    // byte when it reads as the value already), a missing key added after its section's last
    // line, a missing section added at the end, each in the order of the writes. The text between
    // those places is copied as it stands, line ends included.
    QByteArray fileBytes() const
    {
        const Plan plan = editPlan();
        return iniencoding::fileOfText(editedText(plan, writesLatin1(plan)), m_encoding, m_oddByte);
    }

private:
    struct Write {
        QByteArray comparedSection;
        QByteArray comparedKey;
        QString section; // as written: without surrounding blanks
        QString key;
        QString value;
        std::optional<int> number; // the integer the value writes
    };
    // A line: where it begins, where its text ends and where the next line begins.
    struct Line {
        qsizetype begin = 0;
        qsizetype contentEnd = 0;
        qsizetype end = 0;
        bool hasEnd() const { return end > contentEnd; }
    };
    // What a line holds: a "[name]" line's name, or a "key=value" line's key and raw value.
    // Empty lines, comments (";") and other text hold neither.
    struct Parts {
        enum Kind { Other, Section, Key } kind = Other;
        Span name;
        Span value;
    };
    // A section looked into: where its last non-empty line begins, and its keys.
    struct Section {
        qsizetype last = 0;
        NameList keys;
    };
    // Lines to write at a place of the file: over a key's line, or after a section's last line.
    struct Edit {
        qsizetype at = 0;
        qsizetype skipTo = 0; // where the copy goes on: past a replaced line
        QStringList lines;
        bool replace = false;
    };
    struct Plan {
        std::map<std::pair<qsizetype, int>, Edit> edits; // by place, replacements first
        QList<QStringList> newSections;                  // each "[name]" line and its keys
    };

    // Whether a key's line that reads as fileValue may stay as it stands for the write: it reads as
    // the value itself, however the user wrote it (quoted to keep its blanks or quotes, say, or a
    // number with leading zeros or in hexadecimal), or as the line the write would put there reads
    // back (a value with blanks or quotes around it, longer than a value can be). Rewriting the
    // line would change nothing that is read, only what the user wrote.
    static bool readsAs(const QString &fileValue, const Write &w)
    {
        if (w.number)
            return parseInteger(fileValue) == w.number;
        return fileValue == w.value || fileValue == cleanedText(w.value);
    }

    // Where each write goes. A key whose line reads as the value already is left alone, so that
    // writing back every value as it was read leaves the file as it was, and a second save with no
    // change writes the same file.
    Plan editPlan() const
    {
        Plan plan;
        QHash<QByteArray, qsizetype> newSectionAt;
        for (const Write &w : m_writes) {
            const auto entry = [&w] { return w.key + QLatin1Char('=') + w.value; };
            if (const auto header = sectionLine(w.comparedSection); !header) {
                const auto it = newSectionAt.constFind(w.comparedSection);
                if (it == newSectionAt.cend()) {
                    newSectionAt.insert(w.comparedSection, plan.newSections.size());
                    plan.newSections.append({QLatin1Char('[') + w.section + QLatin1Char(']'), entry()});
                } else {
                    plan.newSections[*it] << entry();
                }
            } else if (const auto at = keyIn(sectionAt(*header), w.comparedKey)) {
                const Line l = lineAt(*at);
                if (!readsAs(valueOf(partsOf(l).value, l), w))
                    plan.edits[{l.begin, 0}] = Edit{l.begin, l.end, {entry()}, true};
            } else {
                const Line last = lineAt(sectionAt(*header).last);
                Edit &e = plan.edits[{last.end, 1}];
                e.at = e.skipTo = last.end;
                e.lines << entry();
            }
        }
        return plan;
    }

    // The line end of a written line that the file's text at next follows. Where lines end in CR
    // alone, a written line before an LF ends in CR LF, so that it does not take the LF's line.
    QByteArrayView lineEndBefore(qsizetype next) const
    {
        if (m_eol == "\r" && next < m_text.size() && m_text[next] == '\n')
            return "\r\n";
        return m_eol;
    }

    // The text with the plan's lines in their places: a replaced line keeps having a line end or
    // not, added lines first end a last line that has none.
    QByteArray editedText(const Plan &plan, bool latin1) const
    {
        const auto encode = [latin1](const QString &line) { return latin1 ? line.toLatin1() : line.toUtf8(); };
        QByteArray out;
        out.reserve(m_text.size() + m_writes.size() * 64);
        const auto endOpenLine = [&] {
            if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
                out.append(m_eol);
        };
        const auto appendLines = [&](const QStringList &lines, qsizetype next) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                out.append(encode(lines[i])).append(i + 1 < lines.size() ? QByteArrayView(m_eol) : lineEndBefore(next));
        };
        qsizetype copied = 0;
        for (const auto &[place, e] : plan.edits) {
            out.append(bytesOf({copied, e.at}));
            if (e.replace) {
                out.append(encode(e.lines.first()));
                if (lineAt(e.at).hasEnd())
                    out.append(lineEndBefore(e.skipTo));
            } else {
                endOpenLine();
                appendLines(e.lines, e.skipTo);
            }
            copied = e.skipTo;
        }
        out.append(bytesOf({copied, m_text.size()}));
        if (!plan.newSections.isEmpty()) {
            endOpenLine();
            for (const QStringList &lines : plan.newSections)
                appendLines(lines, m_text.size());
        }
        return out;
    }

    // Whether the save writes its lines in Latin-1: only in an 8-bit file whose lines beyond
    // ASCII are all Latin-1, and only when every line it writes fits Latin-1 and would not read
    // back as UTF-8. All written lines take one encoding, decided on them and the file together,
    // so that the next save decides alike.
    bool writesLatin1(const Plan &plan) const
    {
        if (m_encoding != Encoding::Bytes)
            return false;
        bool beyondAscii = false;
        const auto fits = [&](const QString &line) { return iniencoding::latin1Holds(line, beyondAscii); };
        for (const auto &[place, e] : plan.edits)
            if (!std::all_of(e.lines.cbegin(), e.lines.cend(), fits))
                return false;
        for (const QStringList &lines : plan.newSections)
            if (!std::all_of(lines.cbegin(), lines.cend(), fits))
                return false;
        return beyondAscii && fileIsLatin1();
    }

    // The one reader of a line.
    Q_ALWAYS_INLINE Parts partsOf(const Line &l) const
    {
        const Span t = trimmedSpan({l.begin, l.contentEnd});
        if (t.size() == 0 || m_text[t.begin] == ';')
            return {};
        if (m_text[t.begin] == '[') {
            const qsizetype close = indexIn({t.begin + 1, t.end}, ']');
            if (close < 0)
                return {};
            return {Parts::Section, trimmedSpan({t.begin + 1, close}), {}};
        }
        const qsizetype eq = indexIn(t, '=');
        if (eq < 0)
            return {};
        return {Parts::Key, trimmedSpan({t.begin, eq}), {eq + 1, t.end}};
    }

    // CR LF, LF and CR alone each end a line, as an editor shows them; CR CR LF is a line and an
    // empty line.
    Q_ALWAYS_INLINE bool endsLine(qsizetype i) const { return m_text[i] == '\n' || m_text[i] == '\r'; }

    Q_ALWAYS_INLINE Line lineAt(qsizetype begin) const
    {
        const char *p = m_text.constData();
        const qsizetype n = m_text.size();
        qsizetype i = begin;
        while (i < n && p[i] != '\n' && p[i] != '\r')
            ++i;
        Line l{begin, i, i};
        if (i < n)
            l.end = (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ? i + 2 : i + 1;
        return l;
    }

    // Where the line that holds the byte at begins, no earlier than floor (itself a line's start).
    Q_ALWAYS_INLINE qsizetype lineStart(qsizetype at, qsizetype floor) const
    {
        while (at > floor && !endsLine(at - 1))
            --at;
        return at;
    }

    // The first line at or after from (a line's start) that holds c and that the reader finds to
    // be of the kind; one step a line that holds c, so lines without it cost memchr's pace.
    Q_ALWAYS_INLINE std::optional<std::pair<Line, Parts>> nextLineOf(qsizetype from, qsizetype to, char c, Parts::Kind kind) const
    {
        const char *p = m_text.constData();
        for (qsizetype at = from; at < to;) {
            const qsizetype found = findByte(p, at, to, c);
            if (found == to)
                break;
            const Line l = lineAt(lineStart(found, at));
            if (const Parts parts = partsOf(l); parts.kind == kind)
                return std::make_pair(l, parts);
            at = l.end;
        }
        return std::nullopt;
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
        // Lines the program writes end as most lines do; ties and a file without line ends go to
        // CR LF.
        if (lf > crlfs && lf >= cr)
            m_eol = QByteArrayLiteral("\n");
        else if (cr > crlfs && cr > lf)
            m_eol = QByteArrayLiteral("\r");
        else
            m_eol = QByteArrayLiteral("\r\n");

        // Room for every "[name]" line there can be (each takes three bytes at least), so the list
        // never moves as it grows; pages never touched take no memory.
        m_sections.reserve(n / 3 + 1);
        RecentNames recent;
        for (qsizetype at = 0; at < n;) {
            const auto header = nextLineOf(at, n, '[', Parts::Section);
            if (!header)
                break;
            addFirst(m_sections, recent, header->second.name, header->first);
            at = header->first.end;
        }
    }

    // Adds the line to the list unless a line before it has its name.
    Q_ALWAYS_INLINE void addFirst(NameList &names, RecentNames &recent, Span name, const Line &l) const
    {
        const QByteArrayView bytes = bytesOf(name);
        bool ascii = true;
        const quint32 hash = hashName(bytes, &ascii);
        // An ASCII name's hash is its compared name's; another is decoded and folded first.
        if (!recent.seen(hash, bytes, ascii || isUtf8Line(l)))
            names.add(ascii ? hash : hashName(comparedNameOf(name, l)), l.begin);
    }

    QByteArrayView bytesOf(Span s) const { return QByteArrayView(m_text.constData() + s.begin, s.size()); }

    // Each line of an 8-bit file is read on its own: as UTF-8 when it is valid UTF-8, else as
    // Latin-1.
    bool isUtf8Line(const Line &l) const { return m_encoding != Encoding::Bytes || bytesOf({l.begin, l.contentEnd}).isValidUtf8(); }

    QString decode(Span s, const Line &l) const
    {
        const QByteArrayView bytes = bytesOf(s);
        return iniencoding::decoded(bytes, m_encoding, isAscii(bytes) || isUtf8Line(l));
    }

    // The compared name of a name in the file (which the reader gives without surrounding blanks).
    QByteArray comparedNameOf(Span name, const Line &l) const
    {
        const QByteArrayView bytes = bytesOf(name);
        if (isAscii(bytes))
            return bytes.toByteArray().toLower();
        // Folded as a name the program asks for is: a UTF-16 surrogate without its partner reads as
        // UTF-8 writes it before it is folded (folding alone would make it another character), so
        // that a name read from the file finds its own line again.
        return foldedName(decode(name, l));
    }

    bool isName(Span name, const Line &l, const QByteArray &compared) const
    {
        const QByteArrayView bytes = bytesOf(name);
        if (isAscii(bytes))
            return sameAsciiName(bytes, compared);
        return comparedNameOf(name, l) == compared;
    }

    // The text of a raw value: cleaned, at most 2,047 characters. No more bytes are decoded than
    // those characters can take (three a UTF-16 unit at most).
    QString valueOf(Span raw, const Line &l) const
    {
        const QByteArrayView v = cleanedValue(bytesOf(raw));
        return decode(spanOf(v.first(std::min<qsizetype>(v.size(), 3 * (kMaxValueLength + 1)))), l).left(kMaxValueLength);
    }

    std::optional<QString> fileValue(const QByteArray &section, const QByteArray &key) const
    {
        const auto at = keyLine(section, key);
        if (!at)
            return std::nullopt;
        const Line l = lineAt(*at);
        return valueOf(partsOf(l).value, l);
    }

    // Whether the file has a line in Latin-1 and none in UTF-8 (beyond ASCII).
    bool fileIsLatin1() const
    {
        if (!m_latin1) {
            bool latin1 = false;
            bool utf8 = false;
            if (QByteArrayView(m_text).isValidUtf8()) {
                utf8 = !isAscii(m_text);
            } else {
                for (qsizetype at = 0; at < m_text.size() && !utf8;) {
                    const Line l = lineAt(at);
                    if (!isAscii(bytesOf({l.begin, l.contentEnd})))
                        (isUtf8Line(l) ? utf8 : latin1) = true;
                    at = l.end;
                }
            }
            m_latin1 = latin1 && !utf8;
        }
        return *m_latin1;
    }

    Q_ALWAYS_INLINE Span spanOf(QByteArrayView v) const
    {
        const qsizetype begin = v.data() - m_text.constData();
        return {begin, begin + v.size()};
    }
    Q_ALWAYS_INLINE Span trimmedSpan(Span s) const { return spanOf(trimmed(bytesOf(s))); }

    Q_ALWAYS_INLINE qsizetype indexIn(Span s, char c) const
    {
        const qsizetype at = findByte(m_text.constData(), s.begin, s.end, c);
        return at < s.end ? at : -1;
    }

    // Where the first "[name]" line of the section begins.
    std::optional<qsizetype> sectionLine(const QByteArray &section) const
    {
        if (const auto known = m_sectionAt.constFind(section); known != m_sectionAt.cend())
            return *known;
        const auto at = m_sections.find(hashName(section), [&](qsizetype line) {
            const Line l = lineAt(line);
            return isName(partsOf(l).name, l, section);
        });
        m_sectionAt.insert(section, at);
        return at;
    }

    // The section of the "[name]" line, looked into the first time it is asked for: its lines run
    // to the next "[name]" line. Its keys are found from their "=" signs, its last non-empty line
    // from its end, so lines that are neither cost nothing each.
    const Section &sectionAt(qsizetype header) const
    {
        if (const auto it = m_lookedInto.constFind(header); it != m_lookedInto.cend())
            return *it;
        const char *p = m_text.constData();
        const qsizetype begin = lineAt(header).end;
        const auto next = nextLineOf(begin, m_text.size(), '[', Parts::Section);
        const qsizetype end = next ? next->first.begin : m_text.size();
        Section s;
        s.keys.reserve((end - begin) / 2 + 1); // as the section list: a key line takes two bytes at least
        qsizetype lastByte = end;
        while (lastByte > begin && isBlank(p[lastByte - 1]))
            --lastByte;
        s.last = lastByte > begin ? lineStart(lastByte - 1, begin) : header;
        RecentNames recent;
        for (qsizetype at = begin; at < end;) {
            const auto key = nextLineOf(at, end, '=', Parts::Key);
            if (!key)
                break;
            addFirst(s.keys, recent, key->second.name, key->first);
            at = key->first.end;
        }
        return *m_lookedInto.emplace(header, std::move(s)); // moved, not copied: the key list may be long
    }

    std::optional<qsizetype> keyIn(const Section &s, const QByteArray &key) const
    {
        return s.keys.find(hashName(key), [&](qsizetype line) {
            const Line l = lineAt(line);
            return isName(partsOf(l).name, l, key);
        });
    }

    // Where the first line of the key in the section begins.
    std::optional<qsizetype> keyLine(const QByteArray &section, const QByteArray &key) const
    {
        const auto header = sectionLine(section);
        if (!header)
            return std::nullopt;
        return keyIn(sectionAt(*header), key);
    }

    // A name as a write puts it into the file: without surrounding blanks.
    static QString writtenName(const QString &name)
    {
        if (name.isEmpty() || (name.front().unicode() > 32 && name.back().unicode() > 32))
            return name; // no copy
        return QString::fromUtf8(trimmed(name.toUtf8()));
    }

    QByteArray m_text;
    Encoding m_encoding = Encoding::Bytes;
    QByteArray m_oddByte; // a UTF-16 file's last byte when their number is odd
    QByteArray m_eol; // how the lines the program writes end
    mutable std::optional<bool> m_latin1;
    NameList m_sections;
    mutable QHash<QByteArray, std::optional<qsizetype>> m_sectionAt; // the sections asked for
    mutable QHash<qsizetype, Section> m_lookedInto;
    QList<Write> m_writes;
    QHash<std::pair<QByteArray, QByteArray>, qsizetype> m_writeAt; // by compared section and key
};

IniFile::IniFile(const QString &fileName) : m_fileName(fileName) {}

IniFile::~IniFile() = default;

std::unique_ptr<IniFile::Content> IniFile::load() const
{
    WholeFile whole = readWholeFile(m_fileName, kMaxFileSize);
    switch (whole.failure) {
    case WholeFile::None:
        // Its mark begins like UTF-16's: read as UTF-16, every setting would fall to its default
        // and a save would add lines of another encoding.
        if (iniencoding::startsWithUtf32Mark(whole.bytes)) {
            m_lastError = QStringLiteral("The file is in UTF-32, which this program does not read.");
            return nullptr;
        }
        return std::make_unique<Content>(std::move(whole.bytes));
    case WholeFile::Open:
        // Only a file not there yet reads as empty (also behind a link: the save creates the file
        // it names); one that exists but cannot be read is an error, so that a write never
        // replaces it.
        if (whole.missing)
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

QStringList IniFile::readSections() const
{
    if (m_update)
        return m_update->sectionNames();
    return current()->sectionNames();
}

bool IniFile::write(const QString &section, const QString &key, const QString &value, std::optional<int> number)
{
    if (m_update) {
        m_update->put(section, key, value, number);
        return true;
    }
    const std::unique_ptr<Content> content = load();
    if (!content)
        return false;
    content->put(section, key, value, number);
    return save(*content);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return write(section, key, value, std::nullopt);
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return write(section, key, QString::number(value), value);
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeInteger(section, key, value ? 1 : 0);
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

