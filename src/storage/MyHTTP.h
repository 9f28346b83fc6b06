#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/HttpClient.h"
#include "runtime/HttpForm.h"
#include "runtime/Lifetime.h"
#include "runtime/Timers.h"
#include "runtime/Value.h"

namespace city {

/// The save transfer's HTTP client: one request at a time, fields form-encoded, and exactly one reply
/// object per accepted request: `as_stat` 1 ("complete", with the server's URL-encoded pairs),
/// 8 ("timeout", after 5000 ms of the runtime clock) or 9 ("error"). No retries, no queue.
/// The app server is reached over HTTPS; plain http only to a loopback host (the tests' server).
class MyHTTP {
public:
    /// The reply object, the single argument of every callback.
    using Callback = std::function<void(const rt::Value& reply)>;
    /// Milliseconds from sending to the time-out.
    static constexpr int64_t kTimeoutMs = 5000;

    /// An idle client for the host `domain` (optionally with ":port").
    explicit MyHTTP(const std::string& domain);
    ~MyHTTP();
    MyHTTP(const MyHTTP&) = delete;
    MyHTTP& operator=(const MyHTTP&) = delete;

    /// Posts `req_para` to the root + `url_usiro`; false, doing nothing, while a request is in flight.
    bool _request(const std::string& url_usiro, const rt::HttpForm& req_para, Callback call_func);
    /// As `_request`, without the result.
    void _request_post(const std::string& url_usiro, const rt::HttpForm& req_para, Callback call_func);
    /// As `_request` with a GET: the fields, `xram` and `xtime` travel in the query.
    bool _request_get(const std::string& url_usiro, const rt::HttpForm& req_para, Callback call_func);
    /// Sets the directory below the host and recomputes the root.
    void setRootDir(const std::string& dir);
    /// The root of every request URL: scheme, host, "/" and the directory with "/" when set.
    const std::string& getRootURL() const { return url_header_; }
    /// True while a request is in flight.
    bool is_setuzokuchu() const { return setuzokuchu_ == 1; }

    /// URL of the latest request (for a POST with its query, for a GET without the fields).
    std::string url;

private:
    bool send(rt::HttpRequest request, Callback call_func);
    void finish(rt::Value reply);
    void onResponse(const rt::HttpResponse& response);

    std::string domain_;
    std::string url_header_;
    std::string root_dir_;
    int setuzokuchu_ = 0;
    Callback call_func_;
    rt::HttpClient client_;
    rt::HttpClient::Id requestId_ = 0;
    rt::Timers::Id timeoutId_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
