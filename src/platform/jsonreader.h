#pragma once
// A read-only JSON document for the web services' answers. Every scalar keeps the text it was
// written with, so a number reads back exactly as the service sent it (7.1440 stays 7.1440).
// Accessors throw JsonError with a message that names what was wrong.

#include <QByteArray>
#include <QString>
#include <memory>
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

namespace detail {
struct JsonStorage;
}

// A parsed document keeps its texts and values in storage shared by its copies; a value taken
// out of a document by copy gets storage of its own.
class JsonValue {
public:
    enum class Kind : unsigned char { Null, False, True, Number, String, Array, Object };

    JsonValue() = default;
    explicit JsonValue(Kind kind) : m_kind(kind) {}
    JsonValue(const JsonValue &other);
    JsonValue &operator=(const JsonValue &other);
    JsonValue(JsonValue &&) noexcept = default;
    JsonValue &operator=(JsonValue &&) noexcept = default;
    ~JsonValue() = default;

    Kind kind() const { return m_kind; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isString() const { return m_kind == Kind::String; }

    // Arrays.
    std::size_t size() const { return isArray() || isObject() ? m_length : 0; }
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
    std::string_view chars() const { return {m_text, m_length}; }
    std::string_view name() const { return {m_key, m_keyLength}; }

    // Strings and numbers: their characters (m_length of them). Arrays and objects: m_length
    // items from m_items on, each member holding its own name. Both live in m_storage of the
    // document's root.
    const char *m_text = nullptr;
    const JsonValue *m_items = nullptr;
    const char *m_key = nullptr;
    std::size_t m_length = 0;
    std::size_t m_keyLength = 0;
    std::shared_ptr<const detail::JsonStorage> m_storage;
    Kind m_kind = Kind::Null;
};

// Parses JSON text (UTF-8). Returns nothing when the text is not valid JSON.
std::optional<JsonValue> parseJson(const QByteArray &utf8);
std::optional<JsonValue> parseJson(const QString &text);

} // namespace platform
