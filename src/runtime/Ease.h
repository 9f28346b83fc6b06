#pragma once

namespace rt {

/// Easing curves: each maps progress t in [0, 1] to eased progress (0 at t = 0, 1 at t = 1).
/// Back and elastic curves overshoot outside [0, 1] between the ends.
class Ease {
public:
    /// A curve: eased progress of t.
    using Fn = double (*)(double t);

    static double linear(double t);        ///< No easing.
    static double quadIn(double t);        ///< t^2.
    static double quadOut(double t);       ///< Mirror of quadIn.
    static double quadInOut(double t);     ///< quadIn then quadOut.
    static double cubicIn(double t);       ///< t^3.
    static double cubicOut(double t);      ///< Mirror of cubicIn.
    static double cubicInOut(double t);    ///< cubicIn then cubicOut.
    static double quartIn(double t);       ///< t^4.
    static double quartOut(double t);      ///< Mirror of quartIn.
    static double quartInOut(double t);    ///< quartIn then quartOut.
    static double quintIn(double t);       ///< t^5.
    static double quintOut(double t);      ///< Mirror of quintIn.
    static double quintInOut(double t);    ///< quintIn then quintOut.
    static double sineIn(double t);        ///< Quarter cosine.
    static double sineOut(double t);       ///< Quarter sine.
    static double sineInOut(double t);     ///< Half cosine.
    static double expoIn(double t);        ///< 2^(10(t-1)), exact 0 at t = 0.
    static double expoOut(double t);       ///< Mirror of expoIn, exact 1 at t = 1.
    static double expoInOut(double t);     ///< expoIn then expoOut.
    static double circIn(double t);        ///< 1 - sqrt(1 - t^2).
    static double circOut(double t);       ///< sqrt(1 - (t - 1)^2).
    static double circInOut(double t);     ///< circIn then circOut.
    static double backIn(double t);        ///< Pulls back (overshoot 1.70158) before moving.
    static double backOut(double t);       ///< Overshoots the end, then settles.
    static double backInOut(double t);     ///< Both, with overshoot 1.70158 x 1.525.
    static double elasticIn(double t);     ///< Growing oscillation (period 0.3).
    static double elasticOut(double t);    ///< Decaying oscillation past the end.
    static double elasticInOut(double t);  ///< Both halves (period 0.45).
    static double bounceIn(double t);      ///< Mirror of bounceOut.
    static double bounceOut(double t);     ///< Bounces at the end.
    static double bounceInOut(double t);   ///< bounceIn then bounceOut.

    /// The curve of a name such as "quartInOut" or "linear"; nullptr for an unknown name.
    static Fn byName(const char* name);
};

}  // namespace rt
