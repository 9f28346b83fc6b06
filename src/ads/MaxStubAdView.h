#pragma once
#include <memory>
#include <string>

#include "runtime/Sprite.h"

namespace rt {
class TextField;
}

namespace city {

/// The grey placeholder of a rectangle ad: a half-transparent black box of the nominal size times the
/// scale, with its name, size and unit id. Named "Max_" + width + "x" + height (nominal).
class MaxStubAdView : public rt::Sprite {
public:
    MaxStubAdView(const std::string& name, const std::string& adUnitId, int width, int height, double scale);
    ~MaxStubAdView() override;

    /// Stage units per nominal unit.
    double adScale;
    /// The drawn size: the nominal size times the scale.
    int adWidth, adHeight;

    /// Clears the drawing and drops the text lines.
    void dispose();

private:
    std::shared_ptr<rt::TextField> nameText_, unitText_;
};

}  // namespace city
