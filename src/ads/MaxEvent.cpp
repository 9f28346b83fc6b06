/*
 * Turns the text of a status notification into a typed event. fromStatus has items cut the level
 * at commas, strips a known key from each piece and hands the nine values to the constructor,
 * which stores them as text. Revenue stays text too and is converted on each call of revenue().
 */
#include "ads/MaxEvent.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace city {

MaxEvent::MaxEvent(std::string type, std::string adUnitID, std::string adNetworkName, std::string placement,
                   std::string creativeId, std::string dspName, std::string adFormat, std::string revenue,
                   std::string errorCode, std::string errorMessage)
    : rt::Event(std::move(type)),
      adUnitID_(std::move(adUnitID)),
      adNetworkName_(std::move(adNetworkName)),
      placement_(std::move(placement)),
      creativeId_(std::move(creativeId)),
      dspName_(std::move(dspName)),
      adFormat_(std::move(adFormat)),
      revenue_(std::move(revenue)),
      errorCode_(std::move(errorCode)),
      errorMessage_(std::move(errorMessage)) {}

double MaxEvent::revenue() const {
    // Number() semantics: blank text is 0, anything that is not wholly a number is NaN.
    size_t b = 0, e = revenue_.size();
    while (b < e && std::isspace(static_cast<unsigned char>(revenue_[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(revenue_[e - 1]))) --e;
    // Must come before strtod, which would consume nothing here; blank text counts as zero, not as
    // a malformed number.
    if (b == e) return 0;
    const std::string t = revenue_.substr(b, e - b);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so the whole text was a number only if it
    // stopped at the end: "1.5" gives 1.5, while "1.5x" stops at the x and gives NaN.
    if (end != t.c_str() + t.size()) return std::nan("");
    return v;
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The level's items: blanks around commas dropped, one leading and one trailing comma removed, split
// at runs of commas.
std::vector<std::string> items(const std::string& level) {
    // Normalised copy of the level: "A:1 , ,B:2" becomes "A:1,,B:2". Only blanks next to a comma
    // go; those inside a value stay.
    std::string n;
    n.reserve(level.size());
    for (size_t i = 0; i < level.size(); ++i) {
        if (level[i] != ',') {
            n += level[i];
            continue;
        }
        while (!n.empty() && isBlank(n.back())) n.pop_back();
        n += ',';
        while (i + 1 < level.size() && isBlank(level[i + 1])) ++i;
    }
    // Blanks before a comma may have been pushed before the comma was seen; the loop above trims them.
    if (!n.empty() && n.front() == ',') n.erase(0, 1);
    if (!n.empty() && n.back() == ',') n.pop_back();
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= n.size()) {
        const size_t comma = n.find(',', start);
        const size_t end = comma == std::string::npos ? n.size() : comma;
        // Empty pieces are skipped, which is what makes a run of commas act as one separator; an
        // empty level yields no items.
        if (end > start) out.push_back(n.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

// A key is searched for anywhere in an item and cut out, so "AdUnitID:abc" leaves "abc". Items
// without a known key are ignored, and when a key occurs twice the later item wins.
MaxEvent MaxEvent::fromStatus(const std::string& code, const std::string& level) {
    // The order must match the constructor's parameters after the type, because f[k] is passed on
    // by index.
    static const char* const keys[9] = {"AdUnitID:", "AdNetworkName:", "Placement:", "CreativeId:",  "DspName:",
                                        "AdFormat:", "Revenue:",       "ErrorCode:", "ErrorMessage:"};
    std::string f[9];
    for (const std::string& item : items(level)) {
        for (int k = 0; k < 9; ++k) {
            const size_t at = item.find(keys[k]);
            if (at == std::string::npos) continue;
            f[k] = item.substr(0, at) + item.substr(at + std::char_traits<char>::length(keys[k]));
        }
    }
    return MaxEvent(code, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
}

}  // namespace city
