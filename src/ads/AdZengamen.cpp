/*
 * Loads a promotion page into a native web view, keeps the view parked off the stage until the
 * page is judged good, and reports the outcome to the owning Zengamen. Loads start in _start or
 * _onActive through loadNew, and the web view's events come back to the three handlers. startFlg
 * says that the screen is wanted and compFlg that a good page is held; the view is placed when
 * both are 1, whichever comes last.
 */
#include "ads/AdZengamen.h"

#include <cstdlib>

#include "ads/Zengamen.h"
#include "app/MyUtil.h"
#include "runtime/HttpForm.h"
#include "runtime/NativeApplication.h"
#include "services/SysUtil.h"

namespace city {

std::string AdZengamen::adClickHost() {
    const char* env = std::getenv("POLKAMORE_AD_CLICK_HOST");
    return env && *env ? env : "adclick.ad-network.invalid";
}

bool AdZengamen::isUnusableTitle(const std::string& title) {
    if (title.empty()) return true;
    // A match at index 0 does not count: "404 Not Found" is rejected through "Not" at index 4, not
    // through "404".
    for (const char* w : {"404", "Not", "ページが"}) {
        const size_t at = title.find(w);
        if (at != std::string::npos && at > 0) return true;
    }
    return false;
}

int AdZengamen::airVer() {
    return std::atoi(rt::NativeApplication::instance().runtimeVersion().c_str());
}

bool AdZengamen::opensOutside(const std::string& target, const std::string& location, const std::string& adUrl,
                              const std::string& adUrlRam, int compFlg) {
    // Click links of the ad network stay in the view, so this test goes before the others.
    if (target.find(adClickHost()) != std::string::npos) return false;
    // The location carries the random key and adUrl does not, so the key is cut off before
    // comparing: "...platform=native&xram=57" becomes "...platform=native". A target equal to the
    // page itself, with or without the key, is a reload and stays inside.
    std::string cut = location;
    const size_t at = location.find("&xram=");
    if (at != std::string::npos && at > 0) cut = location.substr(0, at);
    return cut == adUrl && location != target && cut != target && compFlg == 1 && location == adUrlRam;
}

AdZengamen::AdZengamen(Zengamen& oya, rt::DisplayObjectContainer*, rt::Stage*, const std::string& domain, int appID,
                       const std::string& vNo, int displayHeight, int displayWidth, const std::string& lang)
    : parentZengamen(oya), language(lang) {
    adUrl = rt::HttpForm{{"app_id", std::to_string(appID)},     {"d_h", std::to_string(displayHeight)},
                         {"d_w", std::to_string(displayWidth)}, {"v_no", vNo},
                         {"airVer", std::to_string(airVer())},  {"platform", "native"}}
                .appendTo("https://" + domain + "/app_cm/300x250_disp_ver2.php");
}

AdZengamen::~AdZengamen() = default;

void AdZengamen::_createWebView() {
    webView_ = std::make_unique<NativeWebViewPackage>();
    webView_->setType(NativeWebViewPackage::TYPE_ZENGAMEN);
    hComplete_ = webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](auto& e) { onConmplete(e); });
    hChanging_ = webView_->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                            [this](auto& e) { onWebViewLocChanging(e); });
    hError_ = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](auto& e) { onWebViewError(e); });
    ngFlg = 99;
    compFlg = 0;
}

void AdZengamen::_deleteWebView() {
    if (!webView_) return;
    ngFlg = 99;
    compFlg = 0;
    // Loading is stopped and the handlers are unhooked before dispose, as they hold a plain
    // pointer to this object.
    webView_->stop();
    webView_->removeEventListener(NativeWebViewPackage::COMPLETE, hComplete_);
    webView_->removeEventListener(NativeWebViewPackage::LOCATION_CHANGING, hChanging_);
    webView_->removeEventListener(NativeWebViewPackage::ERROR, hError_);
    webView_->dispose();
    webView_.reset();
}

void AdZengamen::place() {
    if (webView_) webView_->viewPort(rt::Rectangle(adX, adY, adW, adH));
}

void AdZengamen::park(int y) {
    if (webView_) webView_->viewPort(rt::Rectangle(adX, y, adW, adH));
}

bool AdZengamen::loadNew() {
    // The keyed URL is kept because opensOutside compares the view's location with exactly this
    // string.
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    return webView_ && webView_->loadURL(adUrl_ram);
}

void AdZengamen::_set(int valueX, int valueY) {
    adX = valueX;
    adY = valueY;
    adW = 480;
    adH = 400;
    setFlg = 1;
    if (!webView_) _createWebView();
    // With a height of 400 the view covers y -1000 to -600, above the stage.
    park(-1000);
}

void AdZengamen::_start() {
    if (!webView_) _createWebView();
    startFlg = 1;
    if (compFlg == 1) {
        place();
        parentZengamen._complete();
        return;
    }
    compFlg = 0;
    if (!loadNew()) {
        parentZengamen._error();
        park(-1000);
        ngFlg = 1;
    }
}

void AdZengamen::_stop() {
    ngFlg = 99;
    compFlg = 0;
    startFlg = 0;
    park(-2000);
}

// Leaves the flags alone, so _onActive can bring a loaded page back.
void AdZengamen::_chudan() {
    if (webView_) webView_->stop();
    park(-1000);
}

void AdZengamen::_onActive() {
    // After a successful restart compFlg is 0, so the placing below waits for onConmplete.
    if (ngFlg == 1 && setFlg == 1) {
        ngFlg = 0;
        compFlg = 0;
        if (!loadNew()) {
            parentZengamen._error();
            park(-1000);
            ngFlg = 1;
            return;
        }
    }
    if (startFlg == 1 && compFlg == 1) place();
}

void AdZengamen::onConmplete(NativeWebViewPackage::WebViewEvent&) {
    if (ngFlg == 1) {
        park(-1000);
        return;
    }
    if (isUnusableTitle(webView_ ? webView_->title() : "")) {
        ngFlg = 1;
        park(-1000);
        parentZengamen._error();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    // When startFlg is 0 the page stays parked, and compFlg lets _start show it without loading.
    if (startFlg == 1) {
        place();
        parentZengamen._complete();
    }
}

void AdZengamen::onWebViewLocChanging(NativeWebViewPackage::WebViewEvent& e) {
    if (!webView_) return;
    if (opensOutside(e.url, webView_->location(), adUrl, adUrl_ram, compFlg)) {
        e.preventDefault();
        SysUtil::openUrl(e.url);
    }
}

void AdZengamen::onWebViewError(NativeWebViewPackage::WebViewEvent&) {
    ngFlg = 1;
    park(-1000);
    parentZengamen._error();
}

}  // namespace city
