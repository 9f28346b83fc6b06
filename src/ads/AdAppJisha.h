#pragma once
#include <memory>
#include <string>

#include "ads/NativeWebViewPackage.h"

namespace rt {
class DisplayObjectContainer;
class Stage;
}  // namespace rt

namespace city {

class Appjisha;

/// The controller of the in-house app wall: builds the wall's URL, drives its web view, judges the
/// loaded page by the full-screen promotion's rules and keeps a good page loaded between openings.
class AdAppJisha {
public:
    AdAppJisha(Appjisha& oya, rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage, const std::string& domain,
               int appID, const std::string& vNo, int displayWidth, int displayHeight, const std::string& lang);
    ~AdAppJisha();

    /// Creates the "wall" web view with its three handlers.
    void _createWebView();
    /// Stops, unhooks and disposes the web view.
    void _deleteWebView();
    /// The view's rectangle from the screen's `mc_in` in stage units.
    void _set();
    /// Shows a kept page at once, otherwise loads the page with a new random key.
    void _start();
    /// Parks the view at y -2000, keeping the page.
    void _stop();
    /// Parks the view.
    void _chudan();
    /// Reloads after a failure; places the view again when a page is shown.
    void _onActive();
    /// Load complete: judges the page title.
    void onConmplete(NativeWebViewPackage::WebViewEvent& e);
    /// Location changing: links of the loaded page open in the external browser.
    void onWebViewLocChanging(NativeWebViewPackage::WebViewEvent& e);
    /// Load error: the wall fails (it stays open).
    void onWebViewError(NativeWebViewPackage::WebViewEvent& e);

    /// 1 from `_start` to `_stop`.
    int startFlg = 0;
    /// 1 while a good page is loaded.
    int compFlg = 0;
    /// 99 not judged, 0 last page good, 1 last load failed.
    int ngFlg = 99;
    /// The page URL without and with the random key.
    std::string adUrl, adUrl_ram;
    /// The view's rectangle in stage units.
    int adX = 0, adY = 0, adW = 0, adH = 0;
    /// The web view.
    NativeWebViewPackage* webView() const { return webView_.get(); }

private:
    void place();
    void park();
    bool loadNew();

    Appjisha& parentJisha;
    rt::DisplayObjectContainer* main_;
    std::unique_ptr<NativeWebViewPackage> webView_;
    NativeWebViewPackage::HandlerId hComplete_ = 0, hChanging_ = 0, hError_ = 0;
    int setFlg = 0;
    std::string language;
};

}  // namespace city
