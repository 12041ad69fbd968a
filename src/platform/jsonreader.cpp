#include "jsonreader.h"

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

void appendEscaped(std::string &out, const std::string &s)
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

// A strict JSON reader (RFC 8259) that builds the document in one pass. Numbers keep the text
// they were written with, whatever their size (1e400, -0), since the program reads every value as
// text; strings must be valid UTF-8.
class JsonBuilder {
public:
    JsonBuilder(const char *begin, const char *end) : m_p(begin), m_end(end) {}

    std::optional<JsonValue> parse()
    {
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3; // a byte-order mark ahead of the text is tolerated
        std::optional<JsonValue> root;
        std::vector<JsonValue *> open; // containers still open, outermost first
        for (;;) {
            // A value is expected here.
            skipBlanks();
            if (m_p == m_end)
                return std::nullopt;
            JsonValue *placed = nullptr;
            const char c = *m_p;
            if (c == '{' || c == '[') {
                // Deeper nesting than any service sends is taken as text that is not JSON:
                // freeing or writing out a document nests once per level.
                if (open.size() >= kMaxDepth)
                    return std::nullopt;
                ++m_p;
                placed = place(root, open, JsonValue(c == '{' ? JsonValue::Kind::Object : JsonValue::Kind::Array));
                open.push_back(placed);
                skipBlanks();
                const char close = c == '{' ? '}' : ']';
                if (m_p != m_end && *m_p == close) {
                    ++m_p;
                    open.pop_back();
                } else {
                    if (c == '{' && !readKey(*placed))
                        return std::nullopt;
                    continue;
                }
            } else {
                JsonValue v;
                if (!readScalar(v))
                    return std::nullopt;
                place(root, open, std::move(v));
            }
            // After a value: a separator, or the end of one or more containers.
            for (;;) {
                if (open.empty()) {
                    skipBlanks();
                    return m_p == m_end ? std::move(root) : std::nullopt;
                }
                skipBlanks();
                if (m_p == m_end)
                    return std::nullopt;
                JsonValue &inner = *open.back();
                const char d = *m_p++;
                if (d == ',') {
                    if (inner.m_kind == JsonValue::Kind::Object && !readKey(inner))
                        return std::nullopt;
                    break;
                }
                if (d != (inner.m_kind == JsonValue::Kind::Object ? '}' : ']'))
                    return std::nullopt;
                open.pop_back();
            }
        }
    }

private:
    static constexpr std::size_t kMaxDepth = 256;

    // Only the innermost container grows, so the pointers to the outer ones stay valid.
    static JsonValue *place(std::optional<JsonValue> &root, std::vector<JsonValue *> &open, JsonValue &&v)
    {
        if (open.empty()) {
            root = std::move(v);
            return &*root;
        }
        auto &items = open.back()->m_items;
        items.push_back(std::move(v));
        return &items.back();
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
        v = JsonValue(kind);
        return true;
    }

    bool readScalar(JsonValue &v)
    {
        switch (*m_p) {
        case '"':
            v = JsonValue(JsonValue::Kind::String);
            return readString(v.m_text);
        case 't': return literal("true", JsonValue::Kind::True, v);
        case 'f': return literal("false", JsonValue::Kind::False, v);
        case 'n': return literal("null", JsonValue::Kind::Null, v);
        default: break;
        }
        const char *start = m_p;
        if (!readNumber())
            return false;
        v = JsonValue(JsonValue::Kind::Number);
        v.m_text.assign(start, m_p);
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

    bool readKey(JsonValue &object)
    {
        skipBlanks();
        std::string key;
        if (m_p == m_end || *m_p != '"' || !readString(key))
            return false;
        skipBlanks();
        if (m_p == m_end || *m_p++ != ':')
            return false;
        object.m_keys.push_back(std::move(key));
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

    static void appendUtf8(std::string &out, char32_t cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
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

    bool readString(std::string &out)
    {
        ++m_p; // the opening quote
        for (;;) {
            const char *run = m_p;
            while (m_p != m_end && static_cast<unsigned char>(*m_p) >= 0x20 && static_cast<unsigned char>(*m_p) < 0x80
                   && *m_p != '"' && *m_p != '\\')
                ++m_p;
            out.append(run, m_p);
            if (m_p == m_end)
                return false;
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                const std::size_t n = utf8Sequence();
                if (n == 0)
                    return false;
                out.append(m_p, n);
                m_p += n;
                continue;
            }
            // A backslash escape.
            if (++m_p == m_end)
                return false;
            switch (*m_p++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                int cp = hex4();
                if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF))
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // A high surrogate must be followed by an escaped low one.
                    if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                        return false;
                    m_p += 2;
                    const int low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, char32_t(cp));
                break;
            }
            default: return false;
            }
        }
    }

    const char *m_p;
    const char *m_end;
};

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
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key)
            return &m_items[i];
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
    case Kind::String: return QString::fromUtf8(m_text.data(), qsizetype(m_text.size()));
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
        return QString::fromUtf8(m_text.data(), qsizetype(m_text.size()));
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
    case Kind::Number: out += m_text; break;
    case Kind::String: appendEscaped(out, m_text); break;
    case Kind::Array:
        out += '[';
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (i)
                out += ',';
            m_items[i].dumpTo(out);
        }
        out += ']';
        break;
    case Kind::Object:
        out += '{';
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (i)
                out += ',';
            appendEscaped(out, m_keys[i]);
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
