#pragma once
#include <string>

namespace city {

/// One of the nine fixed places of a banner on the screen; values are compared by identity.
class MaxAdViewPosition {
public:
    // The nine positions ("top_left" ... "bottom_right").
    static const MaxAdViewPosition TOP_LEFT;
    static const MaxAdViewPosition TOP_CENTER;
    static const MaxAdViewPosition TOP_RIGHT;
    static const MaxAdViewPosition CENTER_LEFT;
    static const MaxAdViewPosition CENTERED;
    static const MaxAdViewPosition CENTER_RIGHT;
    static const MaxAdViewPosition BOTTOM_LEFT;
    static const MaxAdViewPosition BOTTOM_CENTER;
    static const MaxAdViewPosition BOTTOM_RIGHT;

    MaxAdViewPosition(const MaxAdViewPosition&) = delete;
    MaxAdViewPosition& operator=(const MaxAdViewPosition&) = delete;

    /// The position's text, e.g. "bottom_center".
    const std::string& getPosition() const { return position_; }

private:
    explicit MaxAdViewPosition(std::string position) : position_(std::move(position)) {}
    std::string position_;
};

}  // namespace city
