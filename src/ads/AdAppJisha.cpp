/*
 * Loads a web page into a native view and moves that view in or out of sight, so a good page can
 * be shown again without another load. The rectangle stays empty until _set finds its marker, so
 * _set belongs before _start. _start shows the kept page or begins a load; the result comes later
 * through the view's events, which update the flags and tell the parent _complete or _error. A
 * page that finishes after _stop is kept but stays parked.
 */
#include "ads/AdAppJisha.h"

#include "ads/AdZengamen.h"
#include "ads/Appjisha.h"
#include "app/MyUtil.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/HttpForm.h"
#include "services/SysUtil.h"

namespace city {

AdAppJisha::AdAppJisha(Appjisha& oya, rt::DisplayObjectContainer* mainIns, rt::Stage*, const std::string& domain,
                       int appID, const std::string& vNo, int, int displayHeight, const std::string& lang)
    : parentJisha(oya), main_(mainIns), language(lang) {
    // The page is told a height 120 less than the display's: 960 is sent as 840. The width is
    // fixed.
    adUrl = rt::HttpForm{{"app_id", std::to_string(appID)},
                         {"v_no", vNo},
                         {"width", "620"},
                         {"height", std::to_string(displayHeight - 120)},
                         {"airVer", std::to_string(AdZengamen::airVer())},
                         {"platform", "native"}}
                .appendTo("https://" + domain + "/prof/index_ver3.php");
    _createWebView();
}

AdAppJisha::~AdAppJisha() = default;

void AdAppJisha::_createWebView() {
    webView_ = std::make_unique<NativeWebViewPackage>();
    webView_->setType(NativeWebViewPackage::TYPE_WALL);
    hComplete_ = webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](auto& e) { onConmplete(e); });
    hChanging_ = webView_->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                            [this](auto& e) { onWebViewLocChanging(e); });
    hError_ = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](auto& e) { onWebViewError(e); });
    ngFlg = 99;
    compFlg = 0;
}

void AdAppJisha::_deleteWebView() {
    if (!webView_) return;
    // Back to "not judged", so the next _start builds a new view and loads into it.
    ngFlg = 99;
    compFlg = 0;
    webView_->stop();
    webView_->removeEventListener(NativeWebViewPackage::COMPLETE, hComplete_);
    webView_->removeEventListener(NativeWebViewPackage::LOCATION_CHANGING, hChanging_);
    webView_->removeEventListener(NativeWebViewPackage::ERROR, hError_);
    webView_->dispose();
    webView_.reset();
}

void AdAppJisha::_set() {
    setFlg = 1;
    auto in = parentJisha.findChild("mc_in");
    if (!in) return;
    adX = static_cast<int>(in->x());
    // The marker's y is offset by main_'s y, with a null main_ counting as 0; the cast drops
    // fractions, so 80.5 + 40 gives 120.
    adY = static_cast<int>(in->y() + (main_ ? main_->y() : 0));
    adW = static_cast<int>(in->width());
    adH = static_cast<int>(in->height());
}

void AdAppJisha::place() {
    if (webView_) webView_->viewPort(rt::Rectangle(adX, adY, adW, adH));
}

void AdAppJisha::park() {
    if (webView_) webView_->viewPort(rt::Rectangle(adX, -2000, adW, adH));
}

bool AdAppJisha::loadNew() {
    // The keyed URL is stored because onWebViewLocChanging needs it to judge later navigations. A
    // missing view returns false, like a load that fails to start.
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    return webView_ && webView_->loadURL(adUrl_ram);
}

void AdAppJisha::_start() {
    startFlg = 1;
    if (!webView_) _createWebView();
    if (ngFlg == 0) {
        place();
        parentJisha._complete();
        return;
    }
    compFlg = 0;
    if (!loadNew()) {
        parentJisha._error();
        park();
        ngFlg = 1;
    }
}

void AdAppJisha::_stop() {
    startFlg = 0;
    park();
}

void AdAppJisha::_chudan() {
    park();
}

void AdAppJisha::_onActive() {
    // Retries only after a failure, and even while stopped, so the page can be ready for the next
    // _start.
    if (ngFlg == 1 && setFlg == 1) {
        ngFlg = 0;
        compFlg = 0;
        if (!loadNew()) {
            parentJisha._error();
            park();
            ngFlg = 1;
            return;
        }
    }
    // A reload just begun has compFlg 0, so placing is left to onConmplete.
    if (startFlg == 1 && compFlg == 1) place();
}

void AdAppJisha::onConmplete(NativeWebViewPackage::WebViewEvent&) {
    if (AdZengamen::isUnusableTitle(webView_ ? webView_->title() : "")) {
        ngFlg = 1;
        park();
        parentJisha._error();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    if (startFlg == 1) {
        place();
        parentJisha._complete();
    }
}

void AdAppJisha::onWebViewLocChanging(NativeWebViewPackage::WebViewEvent& e) {
    if (!webView_) return;
    if (AdZengamen::opensOutside(e.url, webView_->location(), adUrl, adUrl_ram, compFlg)) {
        // Cancelling the navigation keeps the wall's page in the view while the link opens
        // elsewhere.
        e.preventDefault();
        SysUtil::openUrl(e.url);
    }
}

void AdAppJisha::onWebViewError(NativeWebViewPackage::WebViewEvent&) {
    ngFlg = 1;
    park();
    parentJisha._error();
}

}  // namespace city
