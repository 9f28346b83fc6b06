/*
 * Turns one form request at a time into a single callback. A request builds its URL from the root
 * computed in setRootDir, then send() marks the client busy and starts both the transfer and a
 * timer on the runtime clock. The response and the timer both end in finish(), where the first to
 * arrive wins, the other is cancelled and the client becomes idle before the callback runs. While
 * setuzokuchu_ is 1, new requests are refused.
 */
#include "storage/MyHTTP.h"

#include "frameloft/utility/Random.h"
#include "frameloft/utility/Str.h"
#include "runtime/Clock.h"

namespace city {

namespace {

/// True for a loopback host ("127.x.x.x", "localhost", "[::1]"), with or without a port.
bool isLoopback(const std::string& domain) {
    std::string host = domain;
    // This test must come before the cut at the first colon, which would reduce "[::1]:8080" to
    // "[". A host such as "localhost:8080" is cut to "localhost".
    if (host.rfind("[::1]", 0) == 0) return true;
    if (auto colon = host.find(':'); colon != std::string::npos) host.resize(colon);
    return host == "localhost" || host.rfind("127.", 0) == 0;
}

}  // namespace

MyHTTP::MyHTTP(const std::string& domain) : domain_(domain) {
    setRootDir("");
}

MyHTTP::~MyHTTP() {
    if (timeoutId_ != 0) rt::timers().cancel(timeoutId_);
}

void MyHTTP::setRootDir(const std::string& dir) {
    root_dir_ = dir;
    url_header_ = std::string(isLoopback(domain_) ? "http://" : "https://") + domain_ + "/";
    if (!root_dir_.empty()) url_header_ += root_dir_ + "/";
}

bool MyHTTP::_request(const std::string& url_usiro, const rt::HttpForm& req_para, Callback call_func) {
    if (setuzokuchu_ == 1) return false;
    url = url_header_ + url_usiro + "?xram=" + std::to_string(Random::range(1, 10000)) +
          "&xtime=" + std::to_string(rt::wallTimeMs());
    return send(rt::HttpRequest::postForm(url, req_para), std::move(call_func));
}

void MyHTTP::_request_post(const std::string& url_usiro, const rt::HttpForm& req_para, Callback call_func) {
    _request(url_usiro, req_para, std::move(call_func));
}

bool MyHTTP::_request_get(const std::string& url_usiro, const rt::HttpForm& req_para, Callback call_func) {
    if (setuzokuchu_ == 1) return false;
    url = url_header_ + url_usiro;
    rt::HttpForm query = req_para;
    query.add("xram", std::to_string(Random::range(1, 10000)));
    query.add("xtime", std::to_string(rt::wallTimeMs()));
    return send(rt::HttpRequest::get(query.appendTo(url)), std::move(call_func));
}

bool MyHTTP::send(rt::HttpRequest request, Callback call_func) {
    setuzokuchu_ = 1;
    call_func_ = std::move(call_func);
    // The client's own limit is only a safety net: the time-out that counts runs on the runtime clock.
    request.timeoutMs = kTimeoutMs * 2;
    // Both callbacks below capture this, so each is registered with the life token.
    const rt::LifeToken token = life_.token();
    requestId_ = client_.send(
        request, [this](const rt::HttpResponse& r) { onResponse(r); }, token);
    timeoutId_ = rt::timers().setTimeout(
        kTimeoutMs,
        [this] {
            finish(rt::Value::object({{"as_stat", 8}, {"http_stat", "timeout"}}));
        },
        token);
    return true;
}

void MyHTTP::onResponse(const rt::HttpResponse& response) {
    // A completed answer below 400 counts as a reply: a 404 ends with as_stat 9, while a 200 with
    // an empty body ends with as_stat 1 and no further pairs.
    if (!response.completed() || response.status >= 400) {
        const bool timedOut = response.outcome == rt::HttpResponse::Outcome::Timeout;
        finish(timedOut ? rt::Value::object({{"as_stat", 8}, {"http_stat", "timeout"}})
                        : rt::Value::object({{"as_stat", 9}, {"http_stat", "error"}}));
        return;
    }
    rt::Value reply = rt::Value::object({{"as_stat", 1}, {"http_stat", "complete"}});
    const std::string body = Str::trim(response.body);
    if (!body.empty())
        for (auto& [name, value] : rt::HttpForm::parse(body)) reply[name] = value;
    finish(std::move(reply));
}

void MyHTTP::finish(rt::Value reply) {
    if (setuzokuchu_ == 0) return;  // only the first ending counts
    setuzokuchu_ = 0;
    if (timeoutId_ != 0) rt::timers().cancel(timeoutId_);
    timeoutId_ = 0;
    client_.cancel(requestId_);
    requestId_ = 0;
    // The callback may send the next request at once.
    Callback done = std::move(call_func_);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly. Clearing
    // after the call would wipe the callback of a request started inside it.
    call_func_ = nullptr;
    if (done) done(reply);
}

}  // namespace city
