/*
 * Converts, trims, splits and formats UTF-8 text without keeping state between calls. Number
 * output rests on `numberText`: the comma, zero-padding and unit-letter formats edit the text it
 * returns. Trimming rests on small helpers that measure a removable character in bytes, since
 * U+3000 takes three, and splitting trims its parts the same way. Replacement goes through one
 * left-to-right scan, which line-end normalisation runs several times in a fixed order.
 */
#include "frameloft/utility/Str.h"
#include "runtime/TextUtil.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace city {

namespace {

// Byte length of a text-trim character (white space, U+3000, "|") at `i`, or 0.
size_t textTrimLen(std::string_view s, size_t i) {
    // Needs `i` < s.size().
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '|') return 1;
    // compare() shortens the range at the end of the text, so fewer than three remaining bytes
    // simply fail to match.
    if (s.compare(i, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}

// Byte length of a line-break-trim character (space, U+3000, LF, CR) at `i`, or 0.
size_t lineBreakTrimLen(std::string_view s, size_t i) {
    // Narrower than the text-trim set: tab, form feed and "|" are kept.
    const char c = s[i];
    if (c == ' ' || c == '\n' || c == '\r') return 1;
    if (s.compare(i, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}

// End of the run of text-trim characters starting at `i`.
size_t runEnd(std::string_view s, size_t i) {
    // Returns `i` itself when no removable character stands there.
    while (i < s.size()) {
        const size_t n = textTrimLen(s, i);
        if (n == 0) break;
        i += n;
    }
    return i;
}

size_t codePoints(std::string_view s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte kana
    // counts as one.
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string twoDigits(uint64_t v) {
    std::string s;
    // Two is a minimum width: 7 gives "07", 123 stays "123".
    if (v < 10) s += '0';
    s += std::to_string(v);
    return s;
}

}  // namespace

std::string Str::numberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which therefore prints without a sign.
    if (v == 0) return "0";
    // Shortest round-trip digits in scientific form, e.g. "1.2345e+21".
    char buf[64];
    // The absolute value is converted and the sign added later, so the digit handling below never
    // meets a minus.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exp10 = 0;
    // from_chars rejects a leading "+", so it is skipped; a "-" is left in for it to read.
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);
    const int k = static_cast<int>(digits.size());
    // 1234.5 is "1.2345e+03": digits "12345", k = 5, n = 4, so the point goes after the fourth
    // digit. 1200 has digits "12" and n = 4, so two zeros are appended. 0.00012 has n = -3, giving
    // "0." plus three zeros plus "12".
    const int n = exp10 + 1;  // position of the decimal point relative to the digits
    std::string out = v < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1 >= 0) ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

std::string Str::numberFormat(double val) {
    const std::string text = numberText(val);
    // The sign is set aside so that it does not count as a digit. Texts without leading digits,
    // such as "NaN", get no commas and pass through unchanged.
    size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    std::string out = text.substr(0, start);
    const size_t len = end - start;
    for (size_t i = 0; i < len; ++i) {
        out += text[start + i];
        // A comma follows a digit when the number of digits still to come is a positive multiple
        // of three: in 1234567 that is after the 1 (6 left) and after the 4 (3 left).
        const size_t rest = len - 1 - i;
        if (rest > 0 && rest % 3 == 0) out += ',';
    }
    out += text.substr(end);
    return out;
}

std::string Str::zeroPadding(double val, unsigned digit) {
    std::string text = numberText(val);
    // The width counts the decimal point too: 1.5 with `digit` 5 gives "001.5". The comparison
    // comes first because the unsigned subtraction would wrap for longer texts.
    if (text.size() < digit) text.insert(0, digit - text.size(), '0');
    return text;
}

std::string Str::trim(std::string_view s, bool all) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (textTrimLen(s, i) == 0) {
            out += s[i++];
            continue;
        }
        const size_t end = runEnd(s, i);
        // LF is itself a removable character, so one run can span several lines and `all` joins
        // lines as well.
        if (all || i == 0 || s[i - 1] == '\n') {
            i = end;  // the whole run goes
            continue;
        }
        // A run that does not start a line goes up to its last line end (or the text's end), if any.
        size_t cut = std::string_view::npos;
        // Searches backwards for the last line end in the run. In "a  \n  b" the run starts at 1
        // and the cut falls on the LF at 3: the spaces before it go, the LF is copied on the next
        // pass, and the spaces after it then start a line and go too, leaving "a\nb".
        for (size_t k = end;; --k) {
            if (k == s.size() || s[k] == '\n') {
                cut = k;
                break;
            }
            if (k == i + 1 || k == i) break;
        }
        if (cut != std::string_view::npos && cut > i) {
            i = cut;
        } else {
            // A run between words is kept, copied byte by byte. The last two bytes of a U+3000
            // match no removable character, so they follow as ordinary bytes.
            out += s[i++];
        }
    }
    return out;
}

std::vector<std::string> Str::splitAndTrim(std::string_view str, std::string_view delimiter, bool all) {
    std::vector<std::string> parts;
    // An empty delimiter would be found at the same position forever, so the whole text becomes
    // one part.
    if (delimiter.empty()) {
        parts.push_back(trim(str, all));
        return parts;
    }
    size_t pos = 0;
    while (true) {
        const size_t next = str.find(delimiter, pos);
        parts.push_back(
            trim(str.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos), all));
        // n delimiters give n + 1 parts: "a,,b" has an empty middle part, and an empty text gives
        // one empty part.
        if (next == std::string_view::npos) break;
        pos = next + delimiter.size();
    }
    return parts;
}

std::string Str::normalizeCRLF(std::string_view str, std::string_view replace) {
    // The two-character pairs go first; otherwise CR LF would be replaced twice, once for each
    // character.
    std::string s = replaceAll(str, "\r\n", replace);
    s = replaceAll(s, "\n\r", replace);
    s = replaceAll(s, "\r", replace);
    return replaceAll(s, "\n", replace);
}

std::string Str::trimLineBreaks(std::string_view s) {
    size_t b = 0;
    while (b < s.size()) {
        const size_t n = lineBreakTrimLen(s, b);
        if (n == 0) break;
        b += n;
    }
    size_t e = s.size();
    // Stopping at `b` makes a text of removable characters come out empty.
    while (e > b) {
        if (s[e - 1] == ' ' || s[e - 1] == '\n' || s[e - 1] == '\r') {
            --e;
        } else if (e - b >= 3 && s.compare(e - 3, 3, "\xE3\x80\x80") == 0) {
            e -= 3;
        } else {
            break;
        }
    }
    return std::string(s.substr(b, e - b));
}

bool Str::isNullOrEmpty(const std::optional<std::string>& str) {
    return !str || str->empty();
}

std::optional<std::string> Str::emptyToNull(const std::optional<std::string>& str) {
    if (str && str->empty()) return std::nullopt;
    return str;
}

std::string Str::nullToEmpty(const std::optional<std::string>& str) {
    return str ? *str : std::string();
}

std::string Str::replaceAll(std::string_view str, std::string_view search, std::string_view replace) {
    // An empty search text would match without advancing.
    if (search.empty()) return std::string(str);
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t hit = str.find(search, pos);
        if (hit == std::string_view::npos) break;
        out.append(str.substr(pos, hit - pos));
        out.append(replace);
        // Continues behind the match, so inserted text is not searched again: "aaa" with "aa" to
        // "b" gives "ba".
        pos = hit + search.size();
    }
    out.append(str.substr(pos));
    return out;
}

std::string Str::repeat(std::string_view str, unsigned repeat) {
    std::string out;
    out.reserve(str.size() * repeat);
    for (unsigned i = 0; i < repeat; ++i) out.append(str);
    return out;
}

std::string Str::halfToFull(std::string_view src) {
    std::string out;
    // The full-width characters written here take three bytes each in UTF-8.
    out.reserve(src.size() * 3);
    for (char ch : src) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\'':
                rt::appendUtf8(out, 0x2019);
                break;
            case '"':
                rt::appendUtf8(out, 0x201D);
                break;
            case '~':
                rt::appendUtf8(out, 0xFFE3);
                break;
            case '\\':
                rt::appendUtf8(out, 0xFFE5);
                break;
            case ' ':
                rt::appendUtf8(out, 0x3000);
                break;
            case '.':
                out += '.';
                break;
            default:
                if (c >= 33 && c <= 126) {
                    // Full-width forms lie at a fixed distance from ASCII: "A" (0x41) becomes
                    // U+FF21. Bytes above 126 are copied, which keeps existing multi-byte
                    // characters whole.
                    rt::appendUtf8(out, c + 0xFEE0u);
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

std::string Str::padding(std::string_view str, unsigned digit, std::string_view pad) {
    std::string out(str);
    // An empty pad would never lengthen the text. A longer pad is inserted whole and may
    // overshoot: "5" to 4 with "ab" gives "abab5".
    if (pad.empty()) return out;
    while (codePoints(out) < digit) out.insert(0, pad);
    return out;
}

std::string Str::dateFormat(int64_t epochMs, std::string_view format) {
    const std::time_t t = static_cast<std::time_t>(epochMs / 1000);
    std::tm tm{};
    // Uses the process's local time zone, so the same instant can print differently on another
    // machine.
    localtime_r(&t, &tm);
    struct Token {
        std::string_view name;
        int value;
        bool pad;
    };
    // Longer names must precede their own prefixes, or "yyyy" would be read as "yy" twice. Letters
    // have no escape: a "d" or "s" meant as plain text is replaced as well.
    const Token tokens[] = {{"yyyy", tm.tm_year + 1900, false},
                            {"yy", (tm.tm_year + 1900) % 100, true},
                            {"MM", tm.tm_mon + 1, true},
                            {"M", tm.tm_mon + 1, false},
                            {"dd", tm.tm_mday, true},
                            {"d", tm.tm_mday, false},
                            {"HH", tm.tm_hour, true},
                            {"H", tm.tm_hour, false},
                            {"mm", tm.tm_min, true},
                            {"m", tm.tm_min, false},
                            {"ss", tm.tm_sec, true},
                            {"s", tm.tm_sec, false}};
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        bool matched = false;
        for (const Token& tok : tokens) {
            if (format.compare(i, tok.name.size(), tok.name) == 0) {
                out += tok.pad ? twoDigits(static_cast<uint64_t>(tok.value)) : std::to_string(tok.value);
                i += tok.name.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += format[i++];
    }
    return out;
}

std::string Str::secToTimeString(uint32_t sec, std::string_view delimiter, bool useHour, bool useSec) {
    std::string out;
    if (useHour) {
        // Hours do not wrap: 360000 seconds give "100:00:00".
        out += twoDigits(sec / 3600);
        out += delimiter;
    }
    out += twoDigits((sec / 60) % 60);
    if (useSec) {
        out += delimiter;
        out += twoDigits(sec % 60);
    }
    return out;
}

std::string Str::numToAlphabetFormat(double value) {
    int n = 0;
    // The limit of 25 keeps `n` inside UNITS. 1234567 is divided twice to 1.234567, floored to
    // 1.23 and printed as "1.23C".
    while (value >= 1000 && n < 25) {
        value /= 1000;
        ++n;
    }
    value = std::floor(value * 100) / 100;
    if (value > 999) value = 999.99;
    std::string text = numberText(value);
    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        text += ".00";
    } else if (text.size() - dot - 1 < 2) {
        text.append(2 - (text.size() - dot - 1), '0');
    }
    return text + UNITS[static_cast<size_t>(n)];
}

uint32_t Str::colorToUint(std::string_view code) {
    if (!code.empty() && code[0] == '#') code.remove_prefix(1);
    uint32_t v = 0;
    const auto res = std::from_chars(code.data(), code.data() + code.size(), v, 16);
    // Gives 0 when no hexadecimal digit comes first or the value exceeds 32 bits. "#ff8000" gives
    // 16744448, with or without the "#".
    return res.ec == std::errc() ? v : 0;
}

std::string Str::uintToColor(uint32_t val) {
    char buf[16];
    // 255 gives "#0000ff"; a value above 0xffffff prints seven or eight digits, which the buffer
    // also holds.
    std::snprintf(buf, sizeof buf, "#%06x", val);
    return buf;
}

std::string Str::format(std::string_view str, const std::vector<std::string>& params) {
    std::string out;
    size_t i = 0;
    while (i < str.size()) {
        if (str[i] == '{') {
            const size_t close = str.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                size_t idx = 0;
                const auto res = std::from_chars(str.data() + i + 1, str.data() + close, idx);
                // The index must fill the braces and exist in `params`; otherwise the "{" is
                // copied literally and scanning resumes at the next character. "{1}/{0}" with "3"
                // and "5" gives "5/3", and inserted parameters are not scanned for placeholders.
                if (res.ec == std::errc() && res.ptr == str.data() + close && idx < params.size()) {
                    out += params[idx];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += str[i++];
    }
    return out;
}

}  // namespace city
