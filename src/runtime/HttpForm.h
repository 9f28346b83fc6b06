#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

/// Ordered name=value fields for a query string or a form-encoded body. Every name and value is
/// percent-encoded except the RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~), so a value can
/// never add fields or change the address.
class HttpForm {
public:
    using Field = std::pair<std::string, std::string>;

    HttpForm() = default;
    /// Fields in the given order.
    HttpForm(std::initializer_list<Field> fields) : fields_(fields) {}

    /// Appends one field (duplicates are kept).
    HttpForm& add(std::string name, std::string value);
    /// The fields in order.
    const std::vector<Field>& fields() const { return fields_; }
    /// True without fields.
    bool empty() const { return fields_.empty(); }

    /// "name=value&name=value", encoded.
    std::string encode() const;
    /// `url` with the encoded fields appended as its query ("?" or "&" as needed); `url` unchanged when empty.
    std::string appendTo(std::string_view url) const;

    /// Percent-encodes every byte outside the unreserved set (upper-case hex).
    static std::string percentEncode(std::string_view text);
    /// Decodes %XX escapes; "+" stays "+" (Base64 text passes intact); a malformed escape stays as it is.
    static std::string percentDecode(std::string_view text);
    /// Answers the text to log in place of a query piece's value, or nothing to keep the piece as written.
    /// Gets the raw name and value; a piece without "=" is unnamed and all value.
    using ValueMask =
        std::function<std::optional<std::string>(std::string_view name, std::string_view value, bool named)>;
    /// The query text `query` ("a=1&b=2", without "?" or fragment) with its values passed through `mask`.
    static std::string maskQuery(std::string_view query, const ValueMask& mask);
    /// `url` for a log line: every value of its query (and its fragment) replaced by "***", the names kept.
    static std::string maskQueryValues(std::string_view url);
    /// Splits "a=1&b=2" into decoded fields in order; a piece without "=" gets an empty value.
    static std::vector<Field> parse(std::string_view text);

private:
    std::vector<Field> fields_;
};

}  // namespace rt
