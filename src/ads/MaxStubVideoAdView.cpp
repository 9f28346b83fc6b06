/*
 * Draws a mock video ad whose buttons let the user pick the outcome. Each control is built with a
 * fixed (rewarded, failed) pair that its press handler hands to press(), which passes it to the
 * stored callback at most once. The controls are also kept in a list, so that the two setUse
 * methods can find them by name and switch between a plain close button and a reward/stop pair.
 * The callback has to be set before a press can have an effect.
 */
#include "ads/MaxStubVideoAdView.h"

#include "runtime/DeviceProfile.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"

namespace city {

namespace {
// The desktop build names its host in the OS string, a Windows host in the manufacturer string.
constexpr uint32_t BG = 0xDDDDDD;
constexpr uint32_t INK = 0x555555;

std::shared_ptr<rt::TextField> line(const std::string& text, int size) {
    auto t = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.font = (rt::DeviceProfile::current().manufacturer + " " + rt::DeviceProfile::current().os).find("Windows") !=
                     std::string::npos
                 ? "游ゴシック"
                 : "游ゴシック体";
    f.size = size;
    f.color = INK;
    f.align = rt::TextAlign::Center;
    t->setDefaultTextFormat(f);
    t->setAutoSize(rt::TextFieldAutoSize::Center);
    t->setText(text);
    t->setMouseEnabled(false);
    return t;
}
}  // namespace

MaxStubVideoAdView::MaxStubVideoAdView(double width, double height) {
    setName("Max_VIDEO_AD");
    graphics().beginFill(BG);
    graphics().drawRect(0, 0, width, height);
    graphics().endFill();
    const double cx = width / 2, cy = height / 2;

    unit_ = line("AdUnitId: xxxxx", 20);
    unit_->setX(cx - unit_->width() / 2);
    // The unit label starts 100 units above the middle, and the title is stacked upwards from it
    // with a gap of 5, so the unit label has to be placed first.
    unit_->setY(cy - 100);
    addChild(unit_);
    title_ = line("xxxxx (VideoAd)", 20);
    title_->setX(cx - title_->width() / 2);
    title_->setY(unit_->y() - 5 - title_->height());
    addChild(title_);

    // The close button shares its row with the reward and stop buttons and would overlap them,
    // which is why the setUse methods show one or the other. On a 640 x 960 view the row is at y =
    // 530, with reward from x = 60 to 310, stop from 330 to 580 and close from 195 to 445; the
    // failed button sits at y = 630.
    const double top = cy + 50;
    makeButton("close", "閉じる", cx - 125, top, false, false);
    makeButton("reward", "最後まで視聴した", cx - 10 - 250, top, true, false);
    makeButton("stop", "視聴を中断した", cx + 10, top, false, false);
    makeButton("failed", "再生失敗した", cx - 125, top + 50 + 50, false, true);

    // The close mark: a 50 x 50 rounded square 20 units in from the top right corner.
    auto mark = std::make_shared<rt::Sprite>();
    mark->setName("closeMark");
    mark->graphics().beginFill(BG);
    mark->graphics().drawRoundRect(0, 0, 50, 50, 14, 14);
    mark->graphics().endFill();
    auto x = line("×", 40);
    x->setX(25 - x->width() / 2 - 1);
    x->setY(25 - x->height() / 2 + 1);
    mark->addChild(x);
    mark->setX(width - 20 - 50);
    mark->setY(20);
    // The mark reports the same outcome as the close and stop buttons: neither rewarded nor
    // failed.
    mark->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { press(false, false); });
    addChild(mark);
    controls_.push_back(mark);
    // Starts in close-button mode, since makeButton() leaves the buttons of both modes visible.
    setUseCloseButton();
}

MaxStubVideoAdView::~MaxStubVideoAdView() = default;

std::shared_ptr<rt::Sprite> MaxStubVideoAdView::makeButton(const std::string& name, const std::string& caption,
                                                           double x, double y, bool rewarded, bool failed) {
    auto b = std::make_shared<rt::Sprite>();
    b->setName(name);
    b->graphics().lineStyle(2, INK);
    b->graphics().beginFill(BG);
    b->graphics().drawRoundRect(0, 0, 250, 50, 14, 14);
    b->graphics().endFill();
    auto t = line(caption, 26);
    t->setX(125 - t->width() / 2);
    t->setY(25 - t->height() / 2);
    b->addChild(t);
    b->setX(x);
    b->setY(y);
    // The outcome is captured by value, because the parameters are gone by the time of the press.
    b->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this, rewarded, failed](rt::Event&) { press(rewarded, failed); });
    addChild(b);
    controls_.push_back(b);
    return b;
}

void MaxStubVideoAdView::press(bool rewarded, bool failed) {
    if (!callback_) return;
    // The callback is moved out and the member cleared before the call. This way the callback may
    // store a new one or call dispose() without destroying the function that is running, and a
    // second press finds nothing to call.
    CloseCallback cb = std::move(callback_);
    callback_ = nullptr;
    cb(rewarded, failed);
}

std::shared_ptr<rt::Sprite> MaxStubVideoAdView::control(const std::string& name) const {
    for (const auto& c : controls_)
        if (c->name() == name) return c;
    // Also the result for any name after dispose(), which empties the list; the setUse methods
    // then do nothing.
    return nullptr;
}

void MaxStubVideoAdView::setUseCloseButton() {
    if (auto c = control("close")) c->setVisible(true);
    if (auto c = control("reward")) c->setVisible(false);
    if (auto c = control("stop")) c->setVisible(false);
}

// The failed button and the close mark are not touched by either mode and stay visible in both.
void MaxStubVideoAdView::setUseRewardAndCancelButton() {
    if (auto c = control("close")) c->setVisible(false);
    if (auto c = control("reward")) c->setVisible(true);
    if (auto c = control("stop")) c->setVisible(true);
}

void MaxStubVideoAdView::setTitle(const std::string& name) {
    if (!title_) return;
    title_->setText(name + " (VideoAd)");
    // The new text changes the label's width, so its x has to be worked out again.
    title_->setX(width() / 2 - title_->width() / 2);
}

void MaxStubVideoAdView::setAdUnitId(const std::string& id) {
    if (!unit_) return;
    unit_->setText("AdUnitId: " + id);
    unit_->setX(width() / 2 - unit_->width() / 2);
}

std::string MaxStubVideoAdView::titleText() const {
    return title_ ? title_->text() : "";
}

std::string MaxStubVideoAdView::unitText() const {
    return unit_ ? unit_->text() : "";
}

void MaxStubVideoAdView::dispose() {
    // Dropped without being called: disposing the view reports no outcome.
    callback_ = nullptr;
    graphics().clear();
    removeChildren();
    controls_.clear();
    title_.reset();
    unit_.reset();
}

}  // namespace city
