/*
 * Drives one native web view through an extension context that all packages share. Calls go out as
 * named commands carrying the view id, and events come back as status messages that onStatus()
 * filters by that id and passes to the registered handlers. viewPort() decides whether the view is
 * placed, parked or hidden, and convertViewPort() does the arithmetic from stage units to pixels.
 * Without a context or view id, the commands do nothing and the queries return empty values.
 */
#include "ads/NativeWebViewPackage.h"

#include <cmath>

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "runtime/DeviceProfile.h"
#include "runtime/ExtensionContext.h"
#include "runtime/StatusEvent.h"
#include "runtime/WebViewSide.h"

namespace city {

namespace {
// The one context of the web-view service, shared by every package until one disposes it.
std::weak_ptr<rt::ExtensionContext>& sharedContext() {
    // Weak, so the packages alone keep the context alive and it can end with the last of them.
    static std::weak_ptr<rt::ExtensionContext> ctx;
    return ctx;
}

std::shared_ptr<rt::ExtensionContext> service() {
    std::shared_ptr<rt::ExtensionContext> ctx = sharedContext().lock();
    // A context that has expired or been disposed is replaced, so a package created after another
    // one's dispose() gets a working service.
    if (ctx && !ctx->disposed()) return ctx;
    if (!rt::findNativeSide(rt::WebViewSide::EXTENSION_ID))
        rt::registerNativeSide(rt::WebViewSide::EXTENSION_ID, std::make_shared<rt::WebViewSide>());
    ctx = rt::ExtensionContext::create(rt::WebViewSide::EXTENSION_ID);
    sharedContext() = ctx;
    return ctx;
}
}  // namespace

NativeWebViewPackage::NativeWebViewPackage()
    : isAndroid(rt::DeviceProfile::current().manufacturer.find("Android") != std::string::npos) {
    ctx_ = service();
    if (!ctx_) return;
    // The rectangle is already in native pixels and lies off screen. An id of 0 stands for no view
    // throughout the class.
    viewId_ = ctx_->call("create", {-2000.0, -2000.0, 600.0, 500.0}).asInt();
    if (isAndroid) setVisible(false);
    statusSub_ = ctx_->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& e) {
        auto& s = static_cast<rt::StatusEvent&>(e);
        onStatus(s.code, s.level);
    });
}

NativeWebViewPackage::~NativeWebViewPackage() {
    // Releases just this package's view and leaves the service to the others, unlike dispose().
    // After dispose() ctx_ is null and nothing is left to do here.
    if (ctx_) {
        ctx_->removeEventListener(statusSub_);
        if (viewId_) ctx_->call("dispose", {viewId_});
    }
}

NativeWebViewPackage::Screen NativeWebViewPackage::currentScreen() {
    const rt::DeviceProfile& p = rt::DeviceProfile::current();
    Screen s;
    s.resX = p.screenResolutionX;
    s.resY = p.screenResolutionY;
    s.dpi = p.screenDPI;
    s.android = p.manufacturer.find("Android") != std::string::npos;
    if (Main* m = Main::getInstance()) {
        s.displayWidth = m->displayWidth;
        s.displayHeight = m->displayHeight;
    }
    s.windowWidth = MainShori::STAGE_WIDTH;
    s.windowHeight = MainShori::STAGE_HEIGHT;
    return s;
}

// The scale k is pixels per stage unit. With a 640 x 960 stage, a visible area of 640 x 1136 and a
// 1280 x 2272 screen outside Android, k is 2, the shift is (1136 - 960) / 2 * 2 = 176, and a y of
// 10 becomes 196.
rt::Rectangle NativeWebViewPackage::convertViewPort(const rt::Rectangle& r, const Screen& s) {
    const double ws = Main::stageWidth, hs = Main::stageHeight;
    const double wd = s.displayWidth, hd = s.displayHeight;
    bool landscape = false;
    // When the visible area equals the stage both scales agree; take the width's rather than 0.
    double k = s.resX / wd;
    // Landscape here means that the visible area differs from the stage in width alone, so the
    // height gives the scale and the centring offset goes to x.
    if (ws != wd && hs == hd) {
        landscape = true;
        k = s.resY / hd;
    }
    rt::Rectangle out;
    out.width = r.width * k;
    out.height = r.height * k;
    if (s.android) {
        if (!landscape) {
            out.x = r.x * k;
            // The first term is the margin above the centred stage; the last one moves the origin
            // from the screen to a window centred in it. On that same screen with a window 2172
            // high, this is 176 + r.y * 2 - 50.
            out.y = (s.resY - (s.resX / ws) * hs) / 2 + r.y * k - (s.resY - s.windowHeight) / 2;
        } else {
            out.y = r.y * k;
            out.x = (s.resX - (s.resY / hs) * ws) / 2 + r.x * k - (s.resX - s.windowWidth) / 2;
        }
        return out;
    }
    out.x = r.x * k;
    out.y = r.y * k + (s.resY - hd * k) / 2;
    double shift = landscape ? (wd - ws) / 2 * k : (hd - hs) / 2 * k;
    // Screens taller than 2:1 with a density under 400 get one more stage unit of shift; the test
    // on resX keeps the division from meeting a zero.
    if (s.resX > 0 && s.resY / s.resX > 2 && s.dpi < 400) shift += k;
    // Rounds halves upwards for negative shifts too: -2.5 becomes -2, where std::round would give
    // -3.
    shift = std::floor(shift + 0.5);
    if (landscape) {
        out.x += shift;
    } else {
        out.y += shift;
    }
    return out;
}

void NativeWebViewPackage::setVisible(bool on) {
    if (ctx_ && viewId_) ctx_->call("setVisible", {viewId_, on});
}

void NativeWebViewPackage::setNativeRect(const rt::Rectangle& r) {
    if (ctx_ && viewId_) ctx_->call("setViewPort", {viewId_, r.x, r.y, r.width, r.height});
}

void NativeWebViewPackage::viewPort(rt::Rectangle r) {
    if (r.y < 0) {
        if (isAndroid) setVisible(false);
        // Passed on unconverted, because the centring shift could bring a small negative y back on
        // screen: with k = 2 and a shift of 176, -50 would land at 76.
        setNativeRect(r);
        return;
    }
    Main* m = Main::getInstance();
    AdManager* ad = m ? m->adManager.get() : nullptr;
    if (view_type == TYPE_AD && ad &&
        (ad->isShownInterAdMC() || ad->isShownJishaWall() || ad->isShownJishaZengamen())) {
        if (isAndroid) {
            setVisible(false);
            return;
        }
        r.y = -2000;
        setNativeRect(convertViewPort(r, currentScreen()));
        return;
    }
    // Undoes the hiding done by the constructor, by parking or by an ad screen.
    if (isAndroid) setVisible(true);
    setNativeRect(convertViewPort(r, currentScreen()));
}

bool NativeWebViewPackage::loadURL(const std::string& url) {
    // Recorded even when the load cannot start, so nativeUrl() tells what was asked for, not what
    // is shown.
    nativeUrl_ = url;
    if (!ctx_ || !viewId_) return false;
    return ctx_->call("load", {viewId_, url}).asBool();
}

void NativeWebViewPackage::stop() {
    if (ctx_ && viewId_) ctx_->call("stop", {viewId_});
}

std::string NativeWebViewPackage::title() const {
    return ctx_ && viewId_ ? ctx_->call("title", {viewId_}).asText() : "";
}

std::string NativeWebViewPackage::location() const {
    return ctx_ && viewId_ ? ctx_->call("location", {viewId_}).asText() : "";
}

std::string NativeWebViewPackage::mapEventName(const std::string& type) {
    if (type == COMPLETE) return "pageLoaded";
    if (type == LOCATION_CHANGE) return "locationChanged";
    if (type == LOCATION_CHANGING) return "locationChanging";
    if (type == ERROR) return "loadError";
    return "";
}

NativeWebViewPackage::HandlerId NativeWebViewPackage::addEventListener(const std::string& type, Handler fn) {
    const HandlerId id = nextHandler_++;
    // Stored under the extension's event name, which is what onStatus() looks up. Ids start at 1
    // and are shared across all event kinds.
    handlers_[mapEventName(type)].emplace_back(id, std::move(fn));
    return id;
}

void NativeWebViewPackage::removeEventListener(const std::string& type, HandlerId id) {
    auto it = handlers_.find(mapEventName(type));
    if (it == handlers_.end()) return;
    std::erase_if(it->second, [id](const auto& h) { return h.first == id; });
}

void NativeWebViewPackage::onStatus(const std::string& code, const std::string& level) {
    // The level has the form id, tab, text: "3" + tab + "abc" is for view 3 with the text "abc".
    // The context is shared, so messages for other packages' views arrive here as well. The test
    // for 0 is needed because atoi also returns 0 for text that is no number.
    const size_t tab = level.find('\t');
    if (tab == std::string::npos || std::atoi(level.substr(0, tab).c_str()) != viewId_ || viewId_ == 0) return;
    WebViewEvent e{code, level.substr(tab + 1)};
    auto it = handlers_.find(code);
    if (it != handlers_.end()) {
        const auto copy = it->second;  // a handler may remove itself
        for (const auto& h : copy) h.second(e);
    }
    // The answer is sent even when no handler is registered, and then allows the change. All
    // handlers get the same event, so one preventDefault() is enough to refuse. The members are
    // tested again because a handler may have called dispose().
    if (code == "locationChanging" && ctx_ && viewId_) ctx_->call("decideLocationChange", {viewId_, !e.cancelled});
}

void NativeWebViewPackage::dispose() {
    if (!ctx_) return;
    // Taking the context out of the member first turns any call made on this package during the
    // teardown into a no-op, while the local pointer keeps the context alive to the end.
    const std::shared_ptr<rt::ExtensionContext> ctx = std::move(ctx_);
    ctx_.reset();
    ctx->removeEventListener(statusSub_);
    if (viewId_) {
        ctx->call("setVisible", {viewId_, false});
        ctx->call("dispose", {viewId_});
    }
    viewId_ = 0;
    ctx->call("disposeService");
    ctx->dispose();
    handlers_.clear();
}

}  // namespace city
