/*
 * Builds query strings and form bodies from name and value pairs, reads such text back into pairs,
 * and masks queries for logging. Both halves of a field pass through percentEncode(), so the '&'
 * and '=' between fields are the only bare ones; parse() can therefore split first and decode
 * afterwards. The masking functions work on the raw text and never decode it, so what they keep
 * appears exactly as written.
 */
#include "runtime/HttpForm.h"

#include <algorithm>

namespace rt {

namespace {
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
// The -1 lets percentDecode() tell a bad digit from a real zero.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

HttpForm& HttpForm::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string HttpForm::encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        // A field writes at least its '=', so `out` is non-empty after the first one even if its
        // name and value are empty.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string HttpForm::appendTo(std::string_view url) const {
    std::string out(url);
    if (fields_.empty()) return out;
    // With a field x=1, "p" becomes "p?x=1", "p?" becomes "p?x=1" and "p?a=2" becomes "p?a=2&x=1".
    const size_t q = out.find('?');
    if (q == std::string::npos) {
        out += '?';
    } else if (out.back() != '?' && out.back() != '&') {
        out += '&';
    }
    return out + encode();
}

std::string HttpForm::percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Plain char may be signed; without the cast a byte from 0x80 up could give a negative
        // index into `hex`. Byte 0xE9 gives 14 and 9, written as "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HttpForm::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. "%41" gives 4 * 16 + 1 = 65, the letter A, while a
        // trailing "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<HttpForm::Field> HttpForm::parse(std::string_view text) {
    std::vector<Field> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('&', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(pos, end - pos);
        if (!piece.empty()) {
            // The split is at the first '=', so "a=b=c" becomes the name "a" with the value "b=c".
            const size_t eq = piece.find('=');
            if (eq == std::string_view::npos) {
                out.emplace_back(percentDecode(piece), std::string());
            } else {
                out.emplace_back(percentDecode(piece.substr(0, eq)), percentDecode(piece.substr(eq + 1)));
            }
        }
        pos = end + 1;
    }
    return out;
}

// Unlike parse(), this keeps empty pieces and hands them to `mask` too, so the result has the
// separators of the input: "a=1&&b=2" makes three calls.
std::string HttpForm::maskQuery(std::string_view query, const ValueMask& mask) {
    std::string out;
    for (bool first = true;; first = false) {
        const size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        if (!first) out += '&';
        const size_t eq = piece.find('=');
        const bool named = eq != std::string_view::npos;
        const std::string_view name = named ? piece.substr(0, eq) : std::string_view{};
        const std::optional<std::string> shown = mask(name, named ? piece.substr(eq + 1) : piece, named);
        if (!shown)
            out.append(piece);
        else
            out.append(named ? piece.substr(0, eq + 1) : std::string_view{}).append(*shown);
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return out;
}

std::string HttpForm::maskQueryValues(std::string_view url) {
    const size_t hash = url.find('#');
    const size_t query = url.find('?');
    std::string out(url.substr(0, std::min(query, hash)));
    // npos is the largest size_t, so this is false without a '?' and also when the '?' comes after
    // the '#' and belongs to the fragment. "p?a=1&b#c" comes out as "p?a=***&***#***".
    if (query < hash) {
        const std::string_view rest =
            url.substr(query + 1, hash == std::string_view::npos ? std::string_view::npos : hash - query - 1);
        // A piece without a name is all value; an empty piece stays empty.
        out += '?' +
               maskQuery(rest, [](std::string_view, std::string_view value, bool named) -> std::optional<std::string> {
                   if (!named && value.empty()) return std::nullopt;
                   return "***";
               });
    }
    if (hash != std::string_view::npos) out += "#***";
    return out;
}

}  // namespace rt
