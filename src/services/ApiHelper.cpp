/*
 * Drives one HTTP attempt at a time through send, outcome and optional retry. request() arms the
 * time-out and hands the transfer to the loader; onTransport() sorts the outcome into
 * completeHandler() or, through the handler of each cause, error(), where the time-out timer also
 * ends up. error() reports, then starts the retry timer, whose handler calls request() again.
 * Public calls that start over go through abort() first, which silences the attempt in progress.
 * isFinished is the shared guard: once it is true, a late failure is neither reported nor retried.
 */
#include "services/ApiHelper.h"

#include <algorithm>
#include <cmath>

#include "frameloft/core/Log.h"
#include "frameloft/utility/Random.h"
#include "frameloft/utility/Str.h"
#include "runtime/Clock.h"

namespace city {

namespace {

// The transport's own limit stays behind the game-level time-out, which decides.
constexpr int64_t kTransportSlackMs = 10000;

// "localhost", "[::1]" or a numeric 127.x.x.x address, with or without a port.
bool isLoopbackHost(std::string_view host) {
    // Tested before the port is cut, because the first colon of "[::1]" lies inside the brackets.
    if (host.rfind("[::1]", 0) == 0) return true;
    if (auto colon = host.find(':'); colon != std::string_view::npos) host = host.substr(0, colon);
    if (host == "localhost") return true;
    if (host.rfind("127.", 0) != 0) return false;
    // A name that merely begins with "127." contains other characters, fails here and so gets
    // HTTPS.
    return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

std::string methodName(const rt::HttpRequest& r) {
    return r.method == rt::HttpRequest::Method::Post ? "POST" : "GET";
}

std::string boolText(bool b) {
    return b ? "true" : "false";
}

}  // namespace

ApiHelper::ApiHelper(std::string n, bool enableDebugLog, IFLogger* l)
    : SystemBaseClass(std::move(n), enableDebugLog, l),
      urlLoader(std::make_unique<rt::HttpClient>()),
      urlRequest(std::make_unique<rt::HttpRequest>()),
      timeoutTimer(std::make_unique<rt::Timer>(10000, 1)),
      retryTimer(std::make_unique<rt::Timer>(10000, 1)) {
    timeoutTimer->onTimer = [this] { timeoutHandler(); };
    retryTimer->onTimer = [this] { retryHandler(); };
}

ApiHelper::~ApiHelper() = default;

std::string ApiHelper::serverUrl(std::string_view host, std::string_view pathAndQuery) {
    return std::string(isLoopbackHost(host) ? "http://" : "https://") + std::string(host) + std::string(pathAndQuery);
}

int ApiHelper::rndValue() {
    return static_cast<int>(std::floor(Random::next() * 1000));
}

// Only the log text is masked; request() sends the address as built. With "id" in secretFields,
// "?id=abc&rnd=7" has abc masked and the rnd value left readable.
std::string ApiHelper::logged(const std::string& address) const {
    const size_t query = address.find('?');
    if (secretFields.empty() || query == std::string::npos) return address;
    return address.substr(0, query + 1) +
           rt::HttpForm::maskQuery(
               std::string_view(address).substr(query + 1),
               [this](std::string_view name, std::string_view value, bool named) -> std::optional<std::string> {
                   // Names are decoded before the comparison, so a percent-encoded spelling of a
                   // listed field is masked as well.
                   const std::string field = rt::HttpForm::percentDecode(name);
                   if (!named || std::find(secretFields.begin(), secretFields.end(), field) == secretFields.end())
                       return std::nullopt;
                   return Log::mask(rt::HttpForm::percentDecode(value));
               });
}

void ApiHelper::setDelays(int timeoutSec, double retryDelaySec) {
    // The floor of 1 ms keeps zero or negative seconds from giving a zero delay; a retry delay of
    // 0.5 becomes 500 ms.
    if (timeoutTimer) timeoutTimer->setDelay(std::max<int64_t>(1, static_cast<int64_t>(timeoutSec) * 1000));
    if (retryTimer) retryTimer->setDelay(std::max<int64_t>(1, static_cast<int64_t>(retryDelaySec * 1000)));
}

void ApiHelper::setUrl(const std::string& u, bool retry, int timeoutSec, double retryDelaySec, bool addRnd) {
    logDebug("setUrl() @ url: " + logged(u) + ", retry: " + boolText(retry) +
             ", timeoutSec: " + std::to_string(timeoutSec) + ", retryDelaySec: " + Str::numberText(retryDelaySec));
    url = u;
    enableRetry = retry;
    isEnabledAddRnd = addRnd;
    retryCount = 0;
    setDelays(timeoutSec, retryDelaySec);
}

void ApiHelper::setMethod(const std::string& method) {
    logDebug("setMethod() @ method: " + method);
    if (urlRequest)
        urlRequest->method = method == "POST" ? rt::HttpRequest::Method::Post : rt::HttpRequest::Method::Get;
}

void ApiHelper::setData(const rt::HttpForm& data) {
    logDebug("setData() @ data: " + data.encode());
    if (!urlRequest) return;
    // The body stays in the request description, so retries send it again; the method is not
    // changed here.
    urlRequest->body = data.encode();
    urlRequest->contentType = "application/x-www-form-urlencoded";
}

void ApiHelper::setData(const std::string& data) {
    logDebug("setData() @ data: " + data);
    if (!urlRequest) return;
    urlRequest->body = data;
    urlRequest->contentType = "text/plain; charset=utf-8";
}

void ApiHelper::setCustomURLRequest(const rt::HttpRequest& r, bool retry, int timeoutSec, double retryDelaySec) {
    logDebug("setCustomURLRequest() @ url: " + logged(r.url) + ", retry: " + boolText(retry) +
             ", timeoutSec: " + std::to_string(timeoutSec) + ", retryDelaySec: " + Str::numberText(retryDelaySec));
    if (isDisposed) return;
    urlRequest = std::make_unique<rt::HttpRequest>(r);
    // request() builds every address from url, so without this line the new request would go to
    // the old base address.
    url = r.url;
    enableRetry = retry;
    retryCount = 0;
    setDelays(timeoutSec, retryDelaySec);
}

void ApiHelper::resetURLRequest() {
    logDebug("resetURLRequest()");
    if (isDisposed) return;
    urlRequest = std::make_unique<rt::HttpRequest>();
}

// The status returns to -1 with each attempt, but the response text stays until another attempt
// completes.
ApiRequestInfo ApiHelper::getLastRequestInfo(bool maskUrlDomain) const {
    (void)maskUrlDomain;  // the record always carries the full address
    if (!urlRequest) return ApiRequestInfo();
    return ApiRequestInfo(lastRequestTime, methodName(*urlRequest), urlRequest->url, httpStatusCode,
                          urlLoader ? response_ : std::nullopt);
}

void ApiHelper::sendRequest() {
    logDebug("sendRequest()");
    if (isDisposed) return;
    if (!url) {
        logError("sendRequest() @ URL が指定されていません。");
        return;
    }
    // Drops a running attempt or waiting retry without a report, so two attempts do not overlap.
    abort();
    retryCount = 0;
    request();
}

void ApiHelper::abortRequest() {
    logDebug("abortRequest()");
    abort();
}

void ApiHelper::resetRequest() {
    logDebug("resetRequest()");
    if (isDisposed) return;
    abort();
    retryCount = 0;
    request();
}

void ApiHelper::retryRequest() {
    logDebug("retryRequest()");
    if (isDisposed) return;
    abort();
    // Started after abort(), which resets this same timer; retryCount is kept, unlike in
    // resetRequest().
    retryTimer->start();
}

void ApiHelper::forceRetryRequest() {
    if (!enableRetry) {
        logDebug("forceRetry() @ Skip. Request is not requires a retry.");
        return;
    }
    if (isRequestProcessing) {
        logDebug("forceRetry() @ Skip. Request already processing.");
        return;
    }
    if (!retryPending()) {
        logDebug("forceRetry() @ Skip. Retry timer not running.");
        return;
    }
    retryHandler();
}

void ApiHelper::request() {
    if (isDisposed || !urlRequest) return;
    // Reopens the guard that abort() or a completed reply closed; otherwise error() would ignore
    // this attempt's failure.
    isFinished = false;
    httpStatusCode = -1;
    timeoutTimer->reset();
    timeoutTimer->start();
    // The random value goes on a copy, so retries do not pile up values: "/a?x=1" becomes
    // "/a?x=1&rnd=512", and "/a" becomes "/a?rnd=512".
    std::string address = url.value_or("");
    if (isEnabledAddRnd)
        address += (address.find('?') != std::string::npos ? "&rnd=" : "?rnd=") + std::to_string(rndValue());
    urlRequest->url = address;
    // With the default time-out of 10 seconds the transport gets 20000 ms, so timeoutTimer fires
    // first.
    urlRequest->timeoutMs = timeoutTimer->delay() + kTransportSlackMs;
    logDebug("request() @ url: " + logged(address));
    isRequestProcessing = true;
    lastRequestTime = rt::wallTimeMs();
    transferId_ = urlLoader->send(
        *urlRequest, [this](const rt::HttpResponse& r) { onTransport(r); }, life_.token());
}

void ApiHelper::onTransport(const rt::HttpResponse& r) {
    transferId_ = 0;
    const rt::LifeToken token = life_.token();
    // The status of a failed transfer that still got one is recorded before the outcome is
    // handled, so error() can pass it on.
    if (r.completed() || r.status > 0) httpStatusHandler(r.status);
    if (!rt::alive(token)) return;
    switch (r.outcome) {
        case rt::HttpResponse::Outcome::Completed:
            completeHandler(r.body);
            break;
        case rt::HttpResponse::Outcome::Timeout:
            timeoutHandler();
            break;
        case rt::HttpResponse::Outcome::TlsError:
        case rt::HttpResponse::Outcome::Refused:
            securityErrorHandler(r.error);
            break;
        case rt::HttpResponse::Outcome::IoError:
            ioErrorHandler(r.error);
            break;
    }
}

void ApiHelper::completeHandler(const std::string& response) {
    logDebug("completeHandler() @ status: " + std::to_string(httpStatusCode));
    // All state is settled before the callback, so the handler can start another request; nothing
    // touches this client after fn returns.
    timeoutTimer->stop();
    isFinished = true;
    isRequestProcessing = false;
    retryCount = 0;
    response_ = response;
    if (successHandler) {
        SuccessHandler fn = successHandler;  // the handler may replace itself or dispose this client
        fn(response);
    }
}

void ApiHelper::httpStatusHandler(int status) {
    logDebug("httpStatusHandler() @ status: " + std::to_string(status));
    httpStatusCode = status;
}

void ApiHelper::securityErrorHandler(const std::string& text) {
    error("SecurityError: " + text);
}

void ApiHelper::ioErrorHandler(const std::string& text) {
    error("IOError: " + text);
}

void ApiHelper::timeoutHandler() {
    error("Timeout.");
}

void ApiHelper::error(const std::string& description) {
    logError("error() @ " + description);
    if (isDisposed) return;
    isRequestProcessing = false;
    // Needed for a time-out, where the transfer is still open; after a transport outcome the id is
    // already 0.
    closeChannel();
    timeoutTimer->stop();
    if (isFinished) {
        logDebug("error() @ Request finished.");
        return;
    }
    if (errorHandler) {
        const rt::LifeToken token = life_.token();
        ErrorHandler fn = errorHandler;
        // The count is passed before it is raised: the first failure reports 0, the second 1.
        fn(description, httpStatusCode, retryCount);
        // The handler may have destroyed this client, or disposed it, which leaves the timers
        // null.
        if (!rt::alive(token) || isDisposed) return;
    }
    // An abortRequest() inside the handler sets isFinished, which calls off the retry that would
    // follow.
    if (isFinished || !enableRetry) {
        abort();
        retryCount = 0;
        return;
    }
    ++retryCount;
    logDebug("error() @ Retry timer start. Delay: " + Str::numberText(retryTimer->delay() / 1000.0) + " sec.");
    retryTimer->reset();
    retryTimer->start();
}

void ApiHelper::retryHandler() {
    logInfo("retryHandler() @ Retrying... (" + std::to_string(retryCount) + ")");
    // Stops the retry timer when a forced retry gets here early, so it cannot fire a second
    // attempt; retryCount survives.
    abort();
    request();
}

void ApiHelper::closeChannel() {
    if (transferId_ != 0 && urlLoader) urlLoader->cancel(transferId_);
    transferId_ = 0;
}

void ApiHelper::abort() {
    if (isDisposed) return;
    isFinished = true;
    isRequestProcessing = false;
    // Without a time, getLastRequestInfo() answers no date; the status and response text are left
    // as they were.
    lastRequestTime.reset();
    closeChannel();
    timeoutTimer->reset();
    retryTimer->reset();
}

void ApiHelper::dispose() {
    logDebug("dispose()");
    if (isDisposed) return;
    enableRetry = false;
    // Must come before urlLoader is dropped, since cancelling goes through it.
    closeChannel();
    successHandler = nullptr;
    errorHandler = nullptr;
    timeoutTimer.reset();
    retryTimer.reset();
    urlRequest.reset();
    urlLoader.reset();
    life_.reset();  // a callback already queued for this client no longer reaches it
    SystemBaseClass::dispose();
}

}  // namespace city
