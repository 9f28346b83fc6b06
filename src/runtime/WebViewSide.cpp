/*
 * Simulates web views as plain records in a map, driven by named calls and answering through
 * emitted events. A load marks its view as loading, then ends later in either an HTTP reply or a
 * posted main-thread task. Both endings find the view again by id and drop the result if the view
 * is gone, stopped or loading something newer. Navigation first lets the event handler refuse,
 * then joins the same load path.
 */
#include "runtime/WebViewSide.h"

#include <algorithm>
#include <cctype>

#include "runtime/HttpClient.h"
#include "runtime/MainThread.h"

namespace rt {

namespace {
// Joins id and text with a tab, so level(2, "x") gives "2", a tab, then "x".
std::string level(int id, const std::string& text) {
    return std::to_string(id) + "\t" + text;
}
}  // namespace

WebViewSide::WebViewSide() = default;
WebViewSide::~WebViewSide() = default;

std::string WebViewSide::titleOf(const std::string& html) {
    // Lowercasing keeps the length, so offsets found in the copy also fit the original text.
    std::string lower(html.size(), ' ');
    std::transform(html.begin(), html.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t open = lower.find("<title");
    if (open == std::string::npos) return "";
    open = lower.find('>', open);
    if (open == std::string::npos) return "";
    const size_t close = lower.find("</title>", open);
    if (close == std::string::npos) return "";
    // For "<title>Hi</title>", open is 6 and close is 9, so two characters are taken from offset
    // 7.
    std::string t = html.substr(open + 1, close - open - 1);
    const auto blank = [](unsigned char c) { return std::isspace(c); };
    t.erase(t.begin(), std::find_if_not(t.begin(), t.end(), blank));
    t.erase(std::find_if_not(t.rbegin(), t.rend(), blank).base(), t.end());
    return t;
}

bool WebViewSide::attach(StatusEmitter events) {
    events_ = std::move(events);
    return true;
}

void WebViewSide::detach() {
    events_ = StatusEmitter();
    views_.clear();
    http_.reset();
}

void WebViewSide::startLoad(int id, const std::string& url) {
    View& v = views_[id];
    v.loadingUrl = url;
    // A second load raises the serial from 1 to 2, so the first one's late result no longer
    // matches.
    const int serial = ++v.loadSerial;
    if (!pageTitle_ && !failLoads_) {
        if (!http_) http_ = std::make_unique<HttpClient>();
        http_->send(HttpRequest::get(url), [this, id, serial, url, emitter = events_](const HttpResponse& r) {
            if (!emitter.alive()) return;
            auto it = views_.find(id);
            // Stopping leaves the serial alone and only empties loadingUrl, hence the separate
            // check for that.
            if (it == views_.end() || it->second.loadSerial != serial || it->second.loadingUrl.empty()) return;
            // Cleared before emitting, so a handler that starts another load does not have its new
            // URL wiped.
            it->second.loadingUrl.clear();
            if (r.outcome != HttpResponse::Outcome::Completed) {
                emitter.emitNow("loadError", level(id, r.error));
                return;
            }
            it->second.location = url;
            it->second.title = titleOf(r.body);
            emitter.emitNow("pageLoaded", level(id, url));
        });
        return;
    }
    // The page "arrives" at the next pump unless stopped, reloaded or disposed meanwhile.
    postToMain([this, id, serial, url, emitter = events_] {
        if (!emitter.alive()) return;
        auto it = views_.find(id);
        if (it == views_.end() || it->second.loadSerial != serial || it->second.loadingUrl.empty()) return;
        View& view = it->second;
        view.loadingUrl.clear();
        // The flags are read on arrival, not at the start, and a simulated failure wins over a
        // scripted title.
        if (failLoads_) {
            emitter.emitNow("loadError", level(id, "simulated load error"));
            return;
        }
        view.location = url;
        view.title = pageTitle_.value_or("");
        emitter.emitNow("pageLoaded", level(id, url));
    });
}

void WebViewSide::navigate(int id, const std::string& url) {
    if (!views_.count(id)) return;
    // Reset each time, so a handler that gives no decision allows the change.
    allowChange_ = true;
    events_.emitNow("locationChanging", level(id, url));
    // The handler may have disposed the view, so it is looked up again.
    if (!allowChange_ || !views_.count(id)) return;
    views_[id].location = url;
    events_.emitNow("locationChanged", level(id, url));
    startLoad(id, url);
}

ExtensionValue WebViewSide::call(const std::string& f, const std::vector<ExtensionValue>& a) {
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : ExtensionValue(); };
    if (f == "create") {
        // Ids are not reused, even after disposeService, so a late load cannot reach a different
        // view.
        const int id = nextId_++;
        View& v = views_[id];
        v.x = arg(0).asReal();
        v.y = arg(1).asReal();
        v.width = arg(2).asReal();
        v.height = arg(3).asReal();
        return id;
    }
    if (f == "disposeService") {
        views_.clear();
        return {};
    }
    auto it = views_.find(arg(0).asInt());
    if (it == views_.end()) return {};
    View& v = it->second;
    if (f == "setVisible") {
        v.visible = arg(1).asBool();
    } else if (f == "setViewPort") {
        v.x = arg(1).asReal();
        v.y = arg(2).asReal();
        v.width = arg(3).asReal();
        v.height = arg(4).asReal();
    } else if (f == "load") {
        if (refuseLoads_) return false;
        startLoad(it->first, arg(1).asText());
        return true;
    } else if (f == "stop") {
        v.loadingUrl.clear();
    } else if (f == "title") {
        return v.title;
    } else if (f == "location") {
        return v.location;
    } else if (f == "decideLocationChange") {
        allowChange_ = arg(1).asBool();
    } else if (f == "dispose") {
        views_.erase(it);
    }
    return {};
}

}  // namespace rt
