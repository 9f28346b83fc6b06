/*
 * Shows a placeholder banner that moves between three layouts inside a fixed backdrop. The
 * backdrop is drawn on the view itself, while the banner and its texts form a child sprite, so
 * setLayout() only has to scale and move that child. Timer ticks and taps both end in setLayout(),
 * which records the layout the next tap counts from. The constructor creates the timer without
 * starting it; startAutoRefresh() does that.
 */
#include "ads/MaxStubBannerAdView.h"

#include "frameloft/utility/Random.h"
#include "runtime/DeviceProfile.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"

namespace city {

namespace {
// The desktop build names its host in the OS string, a Windows host in the manufacturer string.
std::shared_ptr<rt::TextField> line(const std::string& text) {
    auto t = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.font = (rt::DeviceProfile::current().manufacturer + " " + rt::DeviceProfile::current().os).find("Windows") !=
                     std::string::npos
                 ? "游ゴシック"
                 : "游ゴシック体";
    f.size = 20;
    f.color = 0x888888;
    f.align = rt::TextAlign::Center;
    t->setDefaultTextFormat(f);
    t->setAutoSize(rt::TextFieldAutoSize::Center);
    t->setText(text);
    t->setMouseEnabled(false);
    return t;
}
}  // namespace

MaxStubBannerAdView::MaxStubBannerAdView(const std::string& name, const std::string& adUnitId, double scale,
                                         double refreshIntervalSec)
    : adScale(scale),
      adWidth(static_cast<int>(BANNER_WIDTH * scale)),
      adHeight(static_cast<int>(BANNER_HEIGHT * scale)),
      intervalSec_(refreshIntervalSec) {
    setName("Max_320x50");
    graphics().beginFill(0x000000, 0.5);
    graphics().drawRect(0, 0, adWidth, adHeight);
    graphics().endFill();

    banner_ = std::make_shared<rt::Sprite>();
    banner_->graphics().beginFill(0xDDDDDD);
    banner_->graphics().drawRect(0, 0, adWidth, adHeight);
    banner_->graphics().endFill();
    auto a = line(name + " (" + std::to_string(adWidth) + "x" + std::to_string(adHeight) + ")");
    a->setX((adWidth - a->width()) / 2);
    a->setY(adHeight / 2.0 - 1 - a->height());
    banner_->addChild(a);
    auto b = line("AdUnitId: " + adUnitId);
    b->setX((adWidth - b->width()) / 2);
    b->setY(adHeight / 2.0 + 1);
    banner_->addChild(b);
    addChild(banner_);
    tapSub_ = banner_->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { onTap(); });

    // The timer takes whole milliseconds, so the default 15 seconds becomes 15000.
    timer_ = std::make_unique<rt::Timer>(static_cast<int64_t>(intervalSec_ * 1000));
    timer_->onTimer = [this] { setLayout(Random::range(0, 2)); };
    setLayout(1);
}

MaxStubBannerAdView::~MaxStubBannerAdView() {
    if (timer_) timer_->stop();
}

void MaxStubBannerAdView::setLayout(int layout) {
    layout_ = layout;
    // Layouts 1 and 2 shrink the banner to 70 percent. Half of the spare width goes to the left,
    // and layout 2 puts all of the spare height above. At 640 x 100 this gives a 448 x 70 banner
    // at x = 96, with y = 0 or 30.
    const double s = layout == 0 ? 1 : 0.7;
    banner_->setScaleX(s);
    banner_->setScaleY(s);
    banner_->setX(layout == 0 ? 0 : 0.15 * adWidth);
    banner_->setY(layout == 2 ? 0.3 * adHeight : 0);
}

void MaxStubBannerAdView::onTap() {
    if (timer_) timer_->reset();  // stops and clears the count
    // Layout 2 wraps to 0. The timer is not restarted here, so no tick replaces the tapped layout
    // until startAutoRefresh() is called.
    setLayout((layout_ + 1) % 3);
}

void MaxStubBannerAdView::startAutoRefresh() {
    if (timer_ && !timer_->running()) timer_->start();
}

void MaxStubBannerAdView::stopAutoRefresh() {
    if (timer_) timer_->stop();
}

bool MaxStubBannerAdView::isAutoRefreshing() const {
    return timer_ && timer_->running();
}

void MaxStubBannerAdView::setAutoRefreshInterval(double sec) {
    intervalSec_ = sec;
    if (!timer_) return;
    // Must be read before stop(), so that a running timer resumes with the new delay and a stopped
    // one stays stopped.
    const bool running = timer_->running();
    timer_->stop();
    timer_->setDelay(static_cast<int64_t>(sec * 1000));
    if (running) timer_->start();
}

void MaxStubBannerAdView::dispose() {
    if (timer_) timer_->stop();
    timer_.reset();
    // The handler captures this, so it is removed while banner_ still points to the sprite; the
    // null checks let a second dispose() pass.
    if (banner_) banner_->removeEventListener(tapSub_);
    graphics().clear();
    removeChildren();
    banner_.reset();
}

}  // namespace city
