#include "jsonreader.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

QString quoted(std::string_view key)
{
    return QStringLiteral("'") + QString::fromUtf8(key.data(), qsizetype(key.size())) + QStringLiteral("'");
}

const char *kindName(JsonValue::Kind k)
{
    switch (k) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::False:
    case JsonValue::Kind::True: return "boolean";
    case JsonValue::Kind::Number: return "number";
    case JsonValue::Kind::String: return "string";
    case JsonValue::Kind::Array: return "array";
    case JsonValue::Kind::Object: return "object";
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

// Builds the document from the parser's events; numbers keep their text.
class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<JsonValue> root;

    bool null() override { return add(JsonValue(JsonValue::Kind::Null)); }
    bool boolean(bool val) override { return add(JsonValue(val ? JsonValue::Kind::True : JsonValue::Kind::False)); }
    bool number_integer(number_integer_t val) override { return addNumber(std::to_string(val)); }
    bool number_unsigned(number_unsigned_t val) override { return addNumber(std::to_string(val)); }
    bool number_float(number_float_t, const string_t &s) override { return addNumber(s); }
    bool string(string_t &val) override
    {
        JsonValue v(JsonValue::Kind::String);
        v.m_text = std::move(val);
        return add(std::move(v));
    }
    bool binary(binary_t &) override { return false; }
    bool start_object(std::size_t) override { return open(JsonValue::Kind::Object); }
    bool key(string_t &val) override
    {
        m_stack.back()->m_keys.push_back(std::move(val));
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonValue::Kind::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        m_failed = true;
        return false;
    }
    bool failed() const { return m_failed; }

private:
    bool addNumber(const std::string &text)
    {
        JsonValue v(JsonValue::Kind::Number);
        v.m_text = text;
        return add(std::move(v));
    }
    // Places a value in the open container (only the innermost one grows, so the pointers to the
    // outer ones on the stack stay valid).
    JsonValue *place(JsonValue &&v)
    {
        if (m_stack.empty()) {
            root = std::move(v);
            return &*root;
        }
        auto &items = m_stack.back()->m_items;
        items.push_back(std::move(v));
        return &items.back();
    }
    bool add(JsonValue &&v)
    {
        place(std::move(v));
        return true;
    }
    bool open(JsonValue::Kind kind)
    {
        // Deeper nesting than any service sends is treated as text that is not JSON: freeing or
        // writing out a document nests once per level, so unbounded depth could exhaust the stack.
        if (m_stack.size() >= kMaxDepth)
            return false;
        m_stack.push_back(place(JsonValue(kind)));
        return true;
    }
    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    static constexpr std::size_t kMaxDepth = 256;
    std::vector<JsonValue *> m_stack;
    bool m_failed = false;
};

const JsonValue &JsonValue::requireArray() const
{
    if (m_kind != Kind::Array)
        throw JsonError(std::string("JSON value is a ") + kindName(m_kind) + ", not an array");
    return *this;
}

const JsonValue &JsonValue::requireObject() const
{
    if (m_kind != Kind::Object)
        throw JsonError(std::string("JSON value is a ") + kindName(m_kind) + ", not an object");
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
    throw JsonError(std::string("JSON ") + kindName(m_kind) + " cannot be read as a string");
}

QString JsonValue::stringAt(std::string_view key) const
{
    const JsonValue &v = at(key);
    if (v.m_kind == Kind::Array || v.m_kind == Kind::Object)
        throw JsonError((QStringLiteral("JSON value of ") + quoted(key) + QStringLiteral(" is an ")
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
    JsonBuilder builder;
    const char *b = utf8.constData();
    const bool ok = nlohmann::json::sax_parse(b, b + utf8.size(), &builder, nlohmann::json::input_format_t::json, true);
    if (!ok || builder.failed() || !builder.root)
        return std::nullopt;
    return std::move(builder.root);
}

std::optional<JsonValue> parseJson(const QString &text)
{
    return parseJson(text.toUtf8());
}

} // namespace platform
