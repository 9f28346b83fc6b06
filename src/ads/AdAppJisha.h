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

    void _createWebView();
    void _deleteWebView();
    /// The view's rectangle from the screen's `mc_in` in stage units.
    void _set();
    void _start();
    void _stop();
    void _chudan();
    void _onActive();
    void onConmplete(NativeWebViewPackage::WebViewEvent& e);
    void onWebViewLocChanging(NativeWebViewPackage::WebViewEvent& e);
    void onWebViewError(NativeWebViewPackage::WebViewEvent& e);

    int startFlg = 0;
    int compFlg = 0;
    int ngFlg = 99;
    std::string adUrl, adUrl_ram;
    int adX = 0, adY = 0, adW = 0, adH = 0;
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
