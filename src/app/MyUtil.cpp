#include "app/MyUtil.h"

#include <cmath>

#include "app/Utility.h"
#include "frameloft/Random.h"
#include "frameloft/Str.h"
#include "runtime/Clock.h"

namespace city {

std::string MyUtil::numberFormat(double n) {
    return Str::numberFormat(n);
}

std::array<std::string, 3> MyUtil::secToArray(int32_t seconds) {
    if (seconds <= 0) return {"00", "00", "00"};
    const int32_t h = seconds / 3600;
    const int32_t rest = seconds % 3600;
    auto two = [](int32_t v) {
        std::string s;
        if (v < 10) s += '0';
        s += std::to_string(v);
        return s;
    };
    return {two(h), two(rest / 60), two(rest % 60)};
}

int32_t MyUtil::xGetRandom(int32_t nMin, int32_t nMax) {
    const double span = static_cast<double>(nMax) - static_cast<double>(nMin) + 1.0;
    if (span <= 1.0) return nMin;
    return static_cast<int32_t>(std::trunc(Random::next() * span)) + nMin;
}

std::string MyUtil::trim(std::string_view str) {
    return Utility::trim(str);
}

std::string MyUtil::formatZero(double n, int keta) {
    if (keta < 1) keta = 1;
    std::string out = n < 0 ? "-" : "";
    const double a = std::fabs(n);
    std::string whole = Str::numberText(std::trunc(a));
    if (static_cast<int>(whole.size()) < keta) whole.insert(0, static_cast<size_t>(keta) - whole.size(), '0');
    out += whole.substr(whole.size() - static_cast<size_t>(keta));
    const std::string text = Str::numberText(a);
    const size_t dot = text.find('.');
    if (dot != std::string::npos && text.find('e') == std::string::npos) out += text.substr(dot);
    return out;
}

std::string MyUtil::numberFormatJP(double n) {
    static const char* const units[] = {"万", "億", "兆", "京", "垓"};
    std::string text = Str::numberText(n);
    if (text == "10000000000000000") text = "9999999999999999";
    std::string out;
    const size_t len = text.size();
    for (size_t i = 0; i < len; ++i) {
        out += text[i];
        const size_t rest = len - 1 - i;  // characters to the right of this one
        if (rest > 0 && rest % 4 == 0) {
            const size_t boundary = rest / 4;  // 1 = first four from the right
            if (boundary <= 5) out += units[boundary - 1];
        }
    }
    return out;
}

std::string MyUtil::Han2Zen(std::string_view str) {
    std::string out;
    for (char c : str) {
        if (c >= '0' && c <= '9') {
            out += "\xEF\xBC";  // U+FF10..U+FF19
            out += static_cast<char>(0x90 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

double MyUtil::getElapsedTime(double prevTime) {
    if (prevTime < 0) return 0;
    const double d = static_cast<double>(rt::wallTimeMs()) - prevTime;
    return d > 0 ? d : 0;
}

}  // namespace city
