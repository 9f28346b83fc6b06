#pragma once
#include <map>
#include <string>

#include "runtime/NativeSide.h"

namespace rt {

/// The simulated native side of the web-view extension ("NativeWebView"). It draws nothing: it keeps
/// each view's rectangle, visibility, location and title and answers with the extension's events.
/// One context serves the whole service; every call but "disposeService" names its view by id.
///
/// Calls: "create"(x, y, w, h) -> view id; "setVisible"(id, on); "setViewPort"(id, x, y, w, h);
/// "load"(id, url) -> true when the load started; "stop"(id); "title"(id); "location"(id);
/// "decideLocationChange"(id, allow) (the answer to "locationChanging"); "dispose"(id); "disposeService".
/// Events (code, level "<id>\t<url or message>"): "pageLoaded", "locationChanged", "locationChanging",
/// "loadError".
/// A load ends at the next main-thread pump: "pageLoaded" with the set page title, or "loadError".
class WebViewSide : public NativeSide {
public:
    static constexpr const char* EXTENSION_ID = "NativeWebView";

    /// One simulated view.
    struct View {
        double x = 0, y = 0, width = 0, height = 0;
        bool visible = true;
        std::string location, title, loadingUrl;
        int loadSerial = 0;
    };

    /// The title that simulated pages carry from now on.
    void setPageTitle(std::string title) { pageTitle_ = std::move(title); }
    /// Later loads end with "error" (true) or "complete" (false).
    void setFailLoads(bool fail) { failLoads_ = fail; }
    /// Later "load" calls answer false (the load cannot start).
    void setRefuseLoads(bool refuse) { refuseLoads_ = refuse; }
    /// The player taps a link to `url` in view `id`: "locationChanging" at once, and unless the
    /// handler cancels it, "locationChange" and a new load of `url`.
    void navigate(int id, const std::string& url);
    /// The views alive, by id.
    const std::map<int, View>& views() const { return views_; }
    /// The last view created (0 when none).
    int lastViewId() const { return nextId_ - 1; }

    bool attach(StatusEmitter events) override;
    ExtensionValue call(const std::string& functionId, const std::vector<ExtensionValue>& args) override;
    void detach() override;

private:
    void startLoad(int id, const std::string& url);

    StatusEmitter events_;
    std::map<int, View> views_;
    int nextId_ = 1;
    std::string pageTitle_ = "自社プロモーション (シミュレーション)";
    bool failLoads_ = false;
    bool refuseLoads_ = false;
    bool allowChange_ = true;
};

}  // namespace rt
