#pragma once
// A read-only JSON document for the web services' answers. Every scalar keeps the text it was
// written with, so a number reads back exactly as the service sent it (7.1440 stays 7.1440).
// Accessors throw JsonError with a message that names what was wrong.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    enum class Kind : unsigned char { Null, False, True, Number, String, Array, Object };

    JsonValue() = default;
    explicit JsonValue(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isString() const { return m_kind == Kind::String; }

    // Arrays.
    std::size_t size() const { return m_items.size(); }
    const JsonValue &operator[](std::size_t i) const { return m_items[i]; }
    // Throws unless this is an array (or, for requireObject, an object); returns *this.
    const JsonValue &requireArray() const;
    const JsonValue &requireObject() const;

    // Objects: the first member of that name, or nullptr.
    const JsonValue *find(std::string_view key) const;
    // The member; throws when this is no object or the key is missing.
    const JsonValue &at(std::string_view key) const;

    // The value read as a string: a string's characters, a number as written, "true", "false",
    // and an empty text for null. Arrays and objects cannot be read as a string (throws).
    QString text() const;
    // text() of a member, naming the key in the error when it is missing or not readable.
    QString stringAt(std::string_view key) const;
    // The value as JSON text: a string's characters unquoted, anything else as written.
    QString jsonText() const;
    // Compact JSON of the whole value on one line.
    std::string dump() const;

private:
    friend class JsonBuilder;
    void dumpTo(std::string &out) const;

    Kind m_kind = Kind::Null;
    std::string m_text;                 // string characters or number text
    std::vector<std::string> m_keys;    // object member names, parallel to m_items
    std::vector<JsonValue> m_items;     // array elements or object member values
};

// Parses JSON text (UTF-8). Returns nothing when the text is not valid JSON.
std::optional<JsonValue> parseJson(const QByteArray &utf8);
std::optional<JsonValue> parseJson(const QString &text);

} // namespace platform
