/*
 * Draws the placeholder for a rectangle ad, all of it in the constructor: the nominal size is
 * scaled once, the box is filled, and two self-sizing text lines are hung above and below the
 * middle. The class has no way to redraw, so another size or unit id needs a new view. dispose()
 * empties the view but leaves the size fields as they were.
 */
#include "ads/MaxStubAdView.h"

#include "runtime/DeviceProfile.h"
#include "runtime/TextField.h"

namespace city {

namespace {
// The desktop build names its host in the OS string, a Windows host in the manufacturer string.
// A centred, untappable line of the placeholders' type.
std::shared_ptr<rt::TextField> line(const std::string& text, int size, uint32_t color) {
    auto t = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.font = (rt::DeviceProfile::current().manufacturer + " " + rt::DeviceProfile::current().os).find("Windows") !=
                     std::string::npos
                 ? "游ゴシック"
                 : "游ゴシック体";
    f.size = size;
    f.color = color;
    f.align = rt::TextAlign::Center;
    t->setDefaultTextFormat(f);
    t->setAutoSize(rt::TextFieldAutoSize::Center);
    t->setText(text);
    t->setMouseEnabled(false);
    return t;
}
}  // namespace

MaxStubAdView::MaxStubAdView(const std::string& name, const std::string& adUnitId, int width, int height, double scale)
    : adScale(scale), adWidth(static_cast<int>(width * scale)), adHeight(static_cast<int>(height * scale)) {
    // The name keeps the nominal size while the visible text shows the drawn one: 300 x 250 at
    // scale 2 is named Max_300x250 and reads 600x500.
    setName("Max_" + std::to_string(width) + "x" + std::to_string(height));
    graphics().beginFill(0x000000, 0.5);
    graphics().drawRect(0, 0, adWidth, adHeight);
    graphics().endFill();
    nameText_ = line(name + " (" + std::to_string(adWidth) + "x" + std::to_string(adHeight) + ")", 16, 0x888888);
    // line() has already set the text, so width() and height() measure the final string.
    nameText_->setX((adWidth - nameText_->width()) / 2);
    nameText_->setY(adHeight / 2.0 - 2 - nameText_->height());
    addChild(nameText_);
    unitText_ = line("AdUnitId: " + adUnitId, 16, 0x888888);
    unitText_->setX((adWidth - unitText_->width()) / 2);
    unitText_->setY(adHeight / 2.0 + 2);
    addChild(unitText_);
}

MaxStubAdView::~MaxStubAdView() = default;

void MaxStubAdView::dispose() {
    graphics().clear();
    removeChildren();
    nameText_.reset();
    unitText_.reset();
}

}  // namespace city
