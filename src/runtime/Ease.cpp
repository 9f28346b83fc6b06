/*
 * Maps progress t, 0 at the start and 1 at the end, to eased progress with the same end values.
 * Several curves are written only in their in form, which the out and inOut templates mirror; the
 * rest have formulas of their own. The back and elastic curves leave the range 0..1 on the way.
 */
#include "runtime/Ease.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace rt {

namespace {
constexpr double kBack = 1.70158;
constexpr double kPi = std::numbers::pi;

// Builds an in-out curve from an in curve: the in curve on the first half, its mirror on the second.
template <double (*In)(double)>
double inOut(double t) {
    // For quadIn, t = 0.25 gives In(0.5) / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The
    // halves meet at 0.5 because In(1) is 1.
    return t < 0.5 ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}
template <double (*In)(double)>
double out(double t) {
    return 1 - In(1 - t);
}
}  // namespace

double Ease::linear(double t) {
    return t;
}
double Ease::quadIn(double t) {
    return t * t;
}
double Ease::quadOut(double t) {
    return out<quadIn>(t);
}
double Ease::quadInOut(double t) {
    return inOut<quadIn>(t);
}
double Ease::cubicIn(double t) {
    return t * t * t;
}
double Ease::cubicOut(double t) {
    return out<cubicIn>(t);
}
double Ease::cubicInOut(double t) {
    return inOut<cubicIn>(t);
}
double Ease::quartIn(double t) {
    return t * t * t * t;
}
double Ease::quartOut(double t) {
    return out<quartIn>(t);
}
double Ease::quartInOut(double t) {
    return inOut<quartIn>(t);
}
double Ease::quintIn(double t) {
    return t * t * t * t * t;
}
double Ease::quintOut(double t) {
    return out<quintIn>(t);
}
double Ease::quintInOut(double t) {
    return inOut<quintIn>(t);
}
double Ease::sineIn(double t) {
    return 1 - std::cos(t * kPi / 2);
}
double Ease::sineOut(double t) {
    return std::sin(t * kPi / 2);
}
double Ease::sineInOut(double t) {
    return (1 - std::cos(t * kPi)) / 2;
}
double Ease::expoIn(double t) {
    return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
}
double Ease::expoOut(double t) {
    return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
}
double Ease::expoInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
double Ease::circIn(double t) {
    // The clamp keeps the root real when t leaves 0..1: t = 1.1 would make 1 - t * t equal -0.21.
    return 1 - std::sqrt(std::max(0.0, 1 - t * t));
}
double Ease::circOut(double t) {
    return std::sqrt(std::max(0.0, 1 - (t - 1) * (t - 1)));
}
double Ease::circInOut(double t) {
    return inOut<circIn>(t);
}
double Ease::backIn(double t) {
    // Negative until t = kBack / (kBack + 1), about 0.63, so the curve first pulls back, to about
    // -0.1 near t = 0.42.
    return t * t * ((kBack + 1) * t - kBack);
}
double Ease::backOut(double t) {
    return out<backIn>(t);
}
double Ease::backInOut(double t) {
    constexpr double s = kBack * 1.525;
    if (t < 0.5) {
        const double u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
    }
    // u runs from -1 to 0 here; at t = 0.5 the result is (-1 + 2) / 2 = 0.5, where the first half
    // ends.
    const double u = 2 * t - 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}
double Ease::elasticIn(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr double p = 0.3;
    // The shift of p / 4 is a quarter period, so the sine nears -1 as t nears 1 and the formula
    // meets the fixed end value.
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * (2 * kPi) / p);
}
double Ease::elasticOut(double t) {
    return out<elasticIn>(t);
}
double Ease::elasticInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr double p = 0.45;
    const double u = 2 * t - 1;
    const double w = std::sin((u - p / 4) * (2 * kPi) / p);
    // At u = 0, w is -1 and both branches give 0.5.
    return u < 0 ? -0.5 * std::pow(2, 10 * u) * w : 0.5 * std::pow(2, -10 * u) * w + 1;
}
double Ease::bounceOut(double t) {
    // Since n is d * d, the first arc reaches 1 at t = 1 / d. For t = 0.5 the second arc applies:
    // 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double Ease::bounceIn(double t) {
    return 1 - bounceOut(1 - t);
}
double Ease::bounceInOut(double t) {
    return inOut<bounceIn>(t);
}

// Matching is exact and case-sensitive; a null or unknown name gives nullptr, so callers must test
// the result before calling it.
Ease::Fn Ease::byName(const char* name) {
    struct Entry {
        const char* name;
        Fn fn;
    };
    static const Entry table[] = {
        {"linear", linear},           {"quadIn", quadIn},
        {"quadOut", quadOut},         {"quadInOut", quadInOut},
        {"cubicIn", cubicIn},         {"cubicOut", cubicOut},
        {"cubicInOut", cubicInOut},   {"quartIn", quartIn},
        {"quartOut", quartOut},       {"quartInOut", quartInOut},
        {"quintIn", quintIn},         {"quintOut", quintOut},
        {"quintInOut", quintInOut},   {"sineIn", sineIn},
        {"sineOut", sineOut},         {"sineInOut", sineInOut},
        {"expoIn", expoIn},           {"expoOut", expoOut},
        {"expoInOut", expoInOut},     {"circIn", circIn},
        {"circOut", circOut},         {"circInOut", circInOut},
        {"backIn", backIn},           {"backOut", backOut},
        {"backInOut", backInOut},     {"elasticIn", elasticIn},
        {"elasticOut", elasticOut},   {"elasticInOut", elasticInOut},
        {"bounceIn", bounceIn},       {"bounceOut", bounceOut},
        {"bounceInOut", bounceInOut},
    };
    if (!name) return nullptr;
    for (const auto& e : table)
        if (std::strcmp(e.name, name) == 0) return e.fn;
    return nullptr;
}

}  // namespace rt
