#pragma once
#include <memory>
#include <string>

#include "ads/NativeWebViewPackage.h"

namespace rt {
class DisplayObjectContainer;
class Stage;
}  // namespace rt

namespace city {

class Zengamen;

/// The controller of the full-screen promotion: builds the page URL, drives the web view, judges the
/// loaded page (its title) and sends links tapped in a loaded page to the external browser.
class AdZengamen {
public:
    /// The host of the outside ad network's click links, which navigate inside the view (environment
    /// POLKAMORE_AD_CLICK_HOST overrides the default).
    static std::string adClickHost();
    /// True when a page title counts as failed: empty, or "404", "Not" or "ページが" after its first character.
    static bool isUnusableTitle(const std::string& title);
    /// The whole-number runtime version from the application descriptor's namespace (0 when unreadable).
    static int airVer();
    /// True when a location change to `target` must open in the external browser instead of the view.
    static bool opensOutside(const std::string& target, const std::string& location, const std::string& adUrl,
                             const std::string& adUrlRam, int compFlg);

    AdZengamen(Zengamen& oya, rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage, const std::string& domain,
               int appID, const std::string& vNo, int displayHeight, int displayWidth, const std::string& lang);
    ~AdZengamen();

    /// Creates the "zengamen" web view with its three handlers.
    void _createWebView();
    /// Stops, unhooks and disposes the web view.
    void _deleteWebView();
    /// The view's rectangle becomes (valueX, valueY, 480, 400); creates and parks the view.
    void _set(int valueX, int valueY);
    /// Shows a kept page at once, otherwise loads the page with a new random key.
    void _start();
    /// Forgets the page state and parks the view at y -2000.
    void _stop();
    /// Stops loading and parks the view.
    void _chudan();
    /// Reloads after a failure; places the view again when a page is shown.
    void _onActive();
    /// Load complete: judges the page title.
    void onConmplete(NativeWebViewPackage::WebViewEvent& e);
    /// Location changing: links of the loaded page open in the external browser.
    void onWebViewLocChanging(NativeWebViewPackage::WebViewEvent& e);
    /// Load error: the screen fails.
    void onWebViewError(NativeWebViewPackage::WebViewEvent& e);

    /// 1 from `_start` to `_stop`.
    int startFlg = 0;
    /// 1 while a good page is loaded and kept.
    int compFlg = 0;
    /// 99 not judged, 0 last page good, 1 last load failed.
    int ngFlg = 99;
    /// The page URL without and with the random key.
    std::string adUrl, adUrl_ram;
    /// The web view (nullptr until first needed).
    NativeWebViewPackage* webView() const { return webView_.get(); }

private:
    void place();
    void park(int y);
    bool loadNew();

    Zengamen& parentZengamen;
    std::unique_ptr<NativeWebViewPackage> webView_;
    NativeWebViewPackage::HandlerId hComplete_ = 0, hChanging_ = 0, hError_ = 0;
    int adX = 0, adY = 0, adW = 480, adH = 400;
    int setFlg = 0;
    std::string language;
};

}  // namespace city
