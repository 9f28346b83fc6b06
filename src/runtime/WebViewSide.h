#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/NativeSide.h"

namespace rt {

class HttpClient;

/// The simulated native side of the web-view extension ("NativeWebView"). It draws nothing: it keeps
/// each view's rectangle, visibility, location and title and answers with the extension's events.
/// One context serves the whole service; every call but "disposeService" names its view by id.
///
/// Calls: "create"(x, y, w, h) -> view id; "setVisible"(id, on); "setViewPort"(id, x, y, w, h);
/// "load"(id, url) -> true when the load started; "stop"(id); "title"(id); "location"(id);
/// "decideLocationChange"(id, allow) (the answer to "locationChanging"); "dispose"(id); "disposeService".
/// Events (code, level "<id>\t<url or message>"): "pageLoaded", "locationChanged", "locationChanging",
/// "loadError".
/// A load fetches the page with the HTTP client: any reply ends in "pageLoaded" with the page's <title>,
/// a failure in "loadError". With a scripted title set, no request is made: the load ends at the next
/// main-thread pump with that title.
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

    /// Pages load without the network and carry `title` from now on (nullopt: fetch them again).
    void setPageTitle(std::optional<std::string> title) { pageTitle_ = std::move(title); }
    /// The text between <title> and </title> of a page (tag names in any case), blanks trimmed.
    static std::string titleOf(const std::string& html);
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

    WebViewSide();
    ~WebViewSide() override;

    bool attach(StatusEmitter events) override;
    ExtensionValue call(const std::string& functionId, const std::vector<ExtensionValue>& args) override;
    void detach() override;

private:
    void startLoad(int id, const std::string& url);

    StatusEmitter events_;
    std::map<int, View> views_;
    int nextId_ = 1;
    std::optional<std::string> pageTitle_;
    std::unique_ptr<HttpClient> http_;
    bool failLoads_ = false;
    bool refuseLoads_ = false;
    bool allowChange_ = true;
};

}  // namespace rt
