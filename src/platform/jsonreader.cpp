#include "jsonreader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

QString quoted(std::string_view key)
{
    return QStringLiteral("'") + QString::fromUtf8(key.data(), qsizetype(key.size())) + QStringLiteral("'");
}

// The kind as the error texts name it, with its article ("an array", "a string", "null").
const char *kindName(JsonValue::Kind k)
{
    switch (k) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::False:
    case JsonValue::Kind::True: return "a boolean";
    case JsonValue::Kind::Number: return "a number";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
    }
    return "value";
}

void appendEscaped(std::string &out, std::string_view s)
{
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

} // namespace

namespace detail {

// The document's characters (a copy of the text, strings unescaped in place) and its values,
// in blocks that never move: each array's or object's items lie side by side in one block.
struct JsonStorage {
    std::unique_ptr<char[]> chars;
    std::vector<std::vector<JsonValue>> blocks; // each filled only up to the room it was given
};

} // namespace detail

// A strict JSON reader (RFC 8259) that builds the document in one pass. Numbers keep the text
// they were written with, whatever their size (1e400, -0), since the program reads every value as
// text; strings must be valid UTF-8.
class JsonBuilder {
public:
    JsonBuilder(const char *begin, const char *end) : m_storage(std::make_shared<detail::JsonStorage>())
    {
        const std::size_t n = std::size_t(end - begin);
        m_storage->chars.reset(new char[n ? n : 1]);
        if (n)
            std::memcpy(m_storage->chars.get(), begin, n);
        m_p = m_storage->chars.get();
        m_end = m_p + n;
        // Blocks grow with the document, from a size that suits a short answer.
        m_nextBlock = std::clamp<std::size_t>(n / 32, 16, 1024);
    }

    std::optional<JsonValue> parse()
    {
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3; // a byte-order mark ahead of the text is tolerated
        std::optional<JsonValue> root;
        for (;;) {
            // A value is expected here.
            skipBlanks();
            if (m_p == m_end)
                return std::nullopt;
            const char c = *m_p;
            if (c == '{' || c == '[') {
                // Deeper nesting than any service sends is taken as text that is not JSON:
                // freeing or writing out a document nests once per level.
                if (m_open.size() >= kMaxDepth)
                    return std::nullopt;
                ++m_p;
                m_open.push_back(
                    {m_items.size(), named(c == '{' ? JsonValue::Kind::Object : JsonValue::Kind::Array)});
                skipBlanks();
                const char close = c == '{' ? '}' : ']';
                if (m_p != m_end && *m_p == close) {
                    ++m_p;
                    closeContainer(root);
                } else {
                    if (c == '{' && !readKey())
                        return std::nullopt;
                    continue;
                }
            } else {
                JsonValue v = named(JsonValue::Kind::Null);
                if (!readScalar(v))
                    return std::nullopt;
                place(root, std::move(v));
            }
            // After a value: a separator, or the end of one or more containers.
            for (;;) {
                if (m_open.empty()) {
                    skipBlanks();
                    if (m_p != m_end)
                        return std::nullopt;
                    root->m_storage = std::move(m_storage);
                    return root;
                }
                skipBlanks();
                if (m_p == m_end)
                    return std::nullopt;
                const bool object = m_open.back().container.m_kind == JsonValue::Kind::Object;
                const char d = *m_p++;
                if (d == ',') {
                    if (object && !readKey())
                        return std::nullopt;
                    break;
                }
                if (d != (object ? '}' : ']'))
                    return std::nullopt;
                closeContainer(root);
            }
        }
    }

private:
    static constexpr std::size_t kMaxDepth = 256;

    struct Open {
        std::size_t firstItem; // where its items start in m_items
        JsonValue container;
    };

    // A new value carrying the member name just read, if any.
    JsonValue named(JsonValue::Kind kind)
    {
        JsonValue v(kind);
        v.m_key = m_key;
        v.m_keyLength = m_keyLength;
        m_key = nullptr;
        m_keyLength = 0;
        return v;
    }

    void place(std::optional<JsonValue> &root, JsonValue &&v)
    {
        if (m_open.empty())
            root = std::move(v);
        else
            m_items.push_back(std::move(v));
    }

    // Moves the innermost container's items into a block and places the container.
    void closeContainer(std::optional<JsonValue> &root)
    {
        Open open = std::move(m_open.back());
        m_open.pop_back();
        const std::size_t count = m_items.size() - open.firstItem;
        if (count) {
            std::vector<JsonValue> &block = blockFor(count);
            const std::size_t at = block.size();
            for (auto it = m_items.begin() + std::ptrdiff_t(open.firstItem); it != m_items.end(); ++it)
                block.push_back(std::move(*it));
            m_items.resize(open.firstItem);
            open.container.m_items = block.data() + at;
            open.container.m_length = count;
        }
        place(root, std::move(open.container));
    }

    // A block with room for count more items. Blocks never grow past the room they were given, so
    // the items in them never move; only the room taken is ever written.
    std::vector<JsonValue> &blockFor(std::size_t count)
    {
        auto &blocks = m_storage->blocks;
        if (m_block < blocks.size() && blocks[m_block].capacity() - blocks[m_block].size() >= count)
            return blocks[m_block];
        blocks.emplace_back();
        if (count > m_nextBlock / 4) { // a large array gets a block of its own
            blocks.back().reserve(count);
            return blocks.back();
        }
        blocks.back().reserve(m_nextBlock);
        m_block = blocks.size() - 1;
        m_nextBlock = std::min<std::size_t>(m_nextBlock * 2, 4096);
        return blocks.back();
    }

    void skipBlanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    bool literal(const char *word, JsonValue::Kind kind, JsonValue &v)
    {
        const std::size_t n = std::strlen(word);
        if (std::size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            return false;
        m_p += n;
        v.m_kind = kind;
        return true;
    }

    bool readScalar(JsonValue &v)
    {
        switch (*m_p) {
        case '"':
            v.m_kind = JsonValue::Kind::String;
            return readString(v.m_text, v.m_length);
        case 't': return literal("true", JsonValue::Kind::True, v);
        case 'f': return literal("false", JsonValue::Kind::False, v);
        case 'n': return literal("null", JsonValue::Kind::Null, v);
        default: break;
        }
        const char *start = m_p;
        if (!readNumber())
            return false;
        v.m_kind = JsonValue::Kind::Number;
        v.m_text = start;
        v.m_length = std::size_t(m_p - start);
        return true;
    }

    bool digits()
    {
        const char *start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p != start;
    }

    bool readNumber()
    {
        if (m_p != m_end && *m_p == '-')
            ++m_p;
        if (m_p != m_end && *m_p == '0')
            ++m_p;
        else if (!digits())
            return false;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (!digits())
                return false;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits())
                return false;
        }
        return true;
    }

    // Reads a member name and its colon; the next value created carries the name.
    bool readKey()
    {
        skipBlanks();
        if (m_p == m_end || *m_p != '"' || !readString(m_key, m_keyLength))
            return false;
        skipBlanks();
        if (m_p == m_end || *m_p++ != ':')
            return false;
        return true;
    }

    int hex4()
    {
        if (m_end - m_p < 4)
            return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_p++;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                return -1;
        }
        return v;
    }

    // The low surrogate of an escape at m_p, which is then passed; -1, and m_p left there, when
    // no escaped low surrogate stands there.
    int escapedLowSurrogate()
    {
        if (m_end - m_p < 6 || m_p[0] != '\\' || m_p[1] != 'u')
            return -1;
        char *const at = m_p;
        m_p += 2;
        const int low = hex4();
        if (low >= 0xDC00 && low <= 0xDFFF)
            return low;
        m_p = at;
        return -1;
    }

    static char *putUtf8(char *out, char32_t cp)
    {
        if (cp < 0x80) {
            *out++ = char(cp);
        } else if (cp < 0x800) {
            *out++ = char(0xC0 | (cp >> 6));
            *out++ = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = char(0xE0 | (cp >> 12));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        } else {
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        }
        return out;
    }

    // Length of the well-formed UTF-8 sequence at m_p (its lead byte not ASCII), or 0.
    std::size_t utf8Sequence() const
    {
        const auto b = [this](std::size_t i) { return static_cast<unsigned char>(m_p[i]); };
        const std::size_t left = std::size_t(m_end - m_p);
        const unsigned char c = b(0);
        std::size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return 0;
        }
        if (left < n || b(1) < lo || b(1) > hi)
            return 0;
        for (std::size_t i = 2; i < n; ++i)
            if (b(i) < 0x80 || b(i) > 0xBF)
                return 0;
        return n;
    }

    // Reads the string at m_p; its characters are unescaped where they stand (an escape is never
    // shorter than what it stands for), so the text points into the document's copy.
    bool readString(const char *&text, std::size_t &length)
    {
        char *const start = ++m_p; // after the opening quote
        char *out = start;         // the unescaped text so far ends here
        for (;;) {
            char *run = m_p;
            while (m_p != m_end && static_cast<unsigned char>(*m_p) >= 0x20 && static_cast<unsigned char>(*m_p) < 0x80
                   && *m_p != '"' && *m_p != '\\')
                ++m_p;
            if (out != run)
                std::memmove(out, run, std::size_t(m_p - run));
            out += m_p - run;
            if (m_p == m_end)
                return false;
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                text = start;
                length = std::size_t(out - start);
                return true;
            }
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                const std::size_t n = utf8Sequence();
                if (n == 0)
                    return false;
                if (out != m_p)
                    std::memmove(out, m_p, n);
                out += n;
                m_p += n;
                continue;
            }
            // A backslash escape.
            if (++m_p == m_end)
                return false;
            switch (*m_p++) {
            case '"': *out++ = '"'; break;
            case '\\': *out++ = '\\'; break;
            case '/': *out++ = '/'; break;
            case 'b': *out++ = '\b'; break;
            case 'f': *out++ = '\f'; break;
            case 'n': *out++ = '\n'; break;
            case 'r': *out++ = '\r'; break;
            case 't': *out++ = '\t'; break;
            case 'u': {
                int cp = hex4();
                if (cp < 0)
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // A high surrogate pairs with an escaped low one right behind it.
                    const int low = escapedLowSurrogate();
                    cp = low < 0 ? -1 : 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                // A surrogate without its partner (a service that cut a text in the middle of a
                // character) stands for the replacement character, like any undecodable text.
                if (cp < 0 || (cp >= 0xD800 && cp <= 0xDFFF))
                    cp = 0xFFFD;
                out = putUtf8(out, char32_t(cp));
                break;
            }
            default: return false;
            }
        }
    }

    std::shared_ptr<detail::JsonStorage> m_storage;
    char *m_p = nullptr;
    char *m_end = nullptr;
    std::vector<Open> m_open;       // containers still open, outermost first
    std::vector<JsonValue> m_items; // items of the open containers, the innermost's last
    const char *m_key = nullptr;    // member name read for the next value
    std::size_t m_keyLength = 0;
    std::size_t m_block = SIZE_MAX; // the block being filled, if any
    std::size_t m_nextBlock = 0;    // the room of the next one
};

JsonValue::JsonValue(const JsonValue &other)
{
    *this = other;
}

JsonValue &JsonValue::operator=(const JsonValue &other)
{
    if (this == &other)
        return *this;
    if (other.m_storage || (!other.m_text && !other.m_items)) {
        // A whole document shares its storage; a value that points at none copies as it stands.
        m_text = other.m_text;
        m_items = other.m_items;
        m_length = other.m_length;
        m_storage = other.m_storage;
        m_kind = other.m_kind;
    } else {
        // A value inside a document gets storage of its own: the document may go first.
        const std::string text = other.dump();
        *this = *JsonBuilder(text.data(), text.data() + text.size()).parse();
    }
    m_key = nullptr;
    m_keyLength = 0;
    return *this;
}

const JsonValue &JsonValue::requireArray() const
{
    if (m_kind != Kind::Array)
        throw JsonError(std::string("JSON value is ") + kindName(m_kind) + ", not an array");
    return *this;
}

const JsonValue &JsonValue::requireObject() const
{
    if (m_kind != Kind::Object)
        throw JsonError(std::string("JSON value is ") + kindName(m_kind) + ", not an object");
    return *this;
}

const JsonValue *JsonValue::find(std::string_view key) const
{
    if (m_kind != Kind::Object)
        return nullptr;
    // Names differ mostly in length or first letter: those are compared before the rest.
    for (std::size_t i = 0; i < m_length; ++i) {
        const JsonValue &item = m_items[i];
        if (item.m_keyLength == key.size()
            && (key.empty() || (item.m_key[0] == key[0] && std::memcmp(item.m_key, key.data(), key.size()) == 0)))
            return &item;
    }
    return nullptr;
}

const JsonValue &JsonValue::at(std::string_view key) const
{
    requireObject();
    if (const JsonValue *v = find(key))
        return *v;
    throw JsonError((QStringLiteral("JSON key ") + quoted(key) + QStringLiteral(" not found")).toStdString());
}

QString JsonValue::text() const
{
    switch (m_kind) {
    case Kind::Null: return QString();
    case Kind::False: return QStringLiteral("false");
    case Kind::True: return QStringLiteral("true");
    case Kind::Number:
    case Kind::String: return QString::fromUtf8(m_text, qsizetype(m_length));
    case Kind::Array:
    case Kind::Object: break;
    }
    throw JsonError(std::string("JSON value is ") + kindName(m_kind) + ", not a string");
}

QString JsonValue::stringAt(std::string_view key) const
{
    const JsonValue &v = at(key);
    if (v.m_kind == Kind::Array || v.m_kind == Kind::Object)
        throw JsonError((QStringLiteral("JSON value of ") + quoted(key) + QStringLiteral(" is ")
                         + QLatin1String(kindName(v.m_kind)) + QStringLiteral(", not a string"))
                            .toStdString());
    return v.text();
}

QString JsonValue::jsonText() const
{
    if (m_kind == Kind::String || m_kind == Kind::Number)
        return QString::fromUtf8(m_text, qsizetype(m_length));
    return QString::fromStdString(dump());
}

std::string JsonValue::dump() const
{
    std::string out;
    dumpTo(out);
    return out;
}

void JsonValue::dumpTo(std::string &out) const
{
    switch (m_kind) {
    case Kind::Null: out += "null"; break;
    case Kind::False: out += "false"; break;
    case Kind::True: out += "true"; break;
    case Kind::Number: out += chars(); break;
    case Kind::String: appendEscaped(out, chars()); break;
    case Kind::Array:
        out += '[';
        for (std::size_t i = 0; i < m_length; ++i) {
            if (i)
                out += ',';
            m_items[i].dumpTo(out);
        }
        out += ']';
        break;
    case Kind::Object:
        out += '{';
        for (std::size_t i = 0; i < m_length; ++i) {
            if (i)
                out += ',';
            appendEscaped(out, m_items[i].name());
            out += ':';
            m_items[i].dumpTo(out);
        }
        out += '}';
        break;
    }
}

std::optional<JsonValue> parseJson(const QByteArray &utf8)
{
    return JsonBuilder(utf8.constData(), utf8.constData() + utf8.size()).parse();
}

std::optional<JsonValue> parseJson(const QString &text)
{
    return parseJson(text.toUtf8());
}

} // namespace platform
