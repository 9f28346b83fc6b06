#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SystemBaseClass.h"
#include "runtime/HttpClient.h"
#include "runtime/HttpForm.h"
#include "runtime/HttpRequest.h"
#include "runtime/Lifetime.h"
#include "runtime/Timers.h"
#include "services/ApiRequestInfo.h"

namespace city {

/// The HTTP client of the platform services and the ad facade; each user owns its own instance.
/// One attempt at a time: every attempt carries a fresh random "rnd" query value (0 to 999), is
/// bounded by a time-out and, when it fails, is retried after a delay until it succeeds, its user
/// aborts or retries are off. Time-out and retry delay run on the runtime clock (rt::timers).
/// Every reply that completes is a success whatever its HTTP status; per attempt at most one of
/// the two callbacks runs, and an aborted attempt reports nothing.
class ApiHelper : public SystemBaseClass {
public:
    /// Receives the response text of a completed attempt.
    using SuccessHandler = std::function<void(const std::string& response)>;
    /// Receives (description, HTTP status or -1, failures before this one since the last send).
    using ErrorHandler = std::function<void(const std::string& description, int status, int retryCount)>;

    /// An idle client logging as `name`; both timers are 10 seconds until `setUrl` says otherwise.
    explicit ApiHelper(std::string name = "API", bool enableDebugLog = false, IFLogger* logger = nullptr);
    ~ApiHelper() override;
    ApiHelper(const ApiHelper&) = delete;
    ApiHelper& operator=(const ApiHelper&) = delete;

    /// Called once per completed attempt.
    SuccessHandler successHandler;
    /// Called once per failed attempt (not for aborted ones).
    ErrorHandler errorHandler;
    /// Query fields whose values the address lines of the log show only masked (`Log::mask`).
    std::vector<std::string> secretFields;

    /// Sets the base address and the switches, and zeroes the retry count; sends nothing.
    void setUrl(const std::string& url, bool retry = true, int timeoutSec = 10, double retryDelaySec = 10,
                bool addRnd = true);
    /// "GET" or "POST" for every later attempt (anything else is taken as GET).
    void setMethod(const std::string& method);
    /// A form-encoded body for every later attempt.
    void setData(const rt::HttpForm& data);
    /// A text body for every later attempt.
    void setData(const std::string& data);
    /// Replaces the request description; its address becomes the base address. The random switch stays.
    void setCustomURLRequest(const rt::HttpRequest& request, bool retry = true, int timeoutSec = 10,
                             double retryDelaySec = 10);
    /// A fresh request description (GET, no body); the base address stays.
    void resetURLRequest();
    /// The last request; the address is never masked whatever `maskUrlDomain` says.
    ApiRequestInfo getLastRequestInfo(bool maskUrlDomain = false) const;

    /// Starts a new request (replacing one in flight or waiting); without a base address only logs an error.
    void sendRequest();
    /// Ends the current attempt or pending retry; nothing is reported.
    void abortRequest();
    /// Abort, retry count 0, and a new attempt at once.
    void resetRequest();
    /// Abort, then a new attempt after the retry delay (for replies that cannot be used).
    void retryRequest();
    /// Runs a pending retry at once; skipped unless retries are on, nothing is on the wire and one is waiting.
    void forceRetryRequest();
    /// Retries off, callbacks, timers, request and channel dropped; the instance is not used again.
    void dispose() override;

    /// False from the start of an attempt until it completes or is aborted.
    bool finished() const { return isFinished; }
    /// True while an attempt is on the wire.
    bool requestProcessing() const { return isRequestProcessing; }
    /// True while a retry waits for its delay.
    bool retryPending() const { return retryTimer && retryTimer->running(); }
    /// Failures since the last send, reset or success.
    int currentRetryCount() const { return retryCount; }
    /// The base address ("" when none was set).
    const std::string& baseUrl() const { return url ? *url : empty_; }
    /// The time-out of one attempt in milliseconds.
    int64_t timeoutMs() const { return timeoutTimer ? timeoutTimer->delay() : 0; }
    /// The retry delay in milliseconds.
    int64_t retryDelayMs() const { return retryTimer ? retryTimer->delay() : 0; }

    /// `pathAndQuery` on `host`: HTTPS, or plain HTTP for a loopback host (the tests' local server).
    static std::string serverUrl(std::string_view host, std::string_view pathAndQuery);
    /// The random value added to each attempt: 0 to 999, uniform.
    static int rndValue();

protected:
    /// A reply was completed: stop the time-out and report success.
    void completeHandler(const std::string& response);
    /// The transport reported an HTTP status: recorded only.
    void httpStatusHandler(int status);
    /// A security error of the transport.
    void securityErrorHandler(const std::string& text);
    /// An I/O error of the transport.
    void ioErrorHandler(const std::string& text);
    /// The attempt ran out of time.
    void timeoutHandler();
    /// Failure handling common to the three causes.
    void error(const std::string& description = "");
    /// The retry delay has passed: a new attempt with a new random value.
    void retryHandler();

private:
    void request();
    void abort();
    void closeChannel();
    void onTransport(const rt::HttpResponse& response);
    void setDelays(int timeoutSec, double retryDelaySec);
    std::string logged(const std::string& address) const;

    std::optional<std::string> url;
    bool enableRetry = true;
    int32_t httpStatusCode = -1;
    std::unique_ptr<rt::HttpClient> urlLoader;
    std::unique_ptr<rt::HttpRequest> urlRequest;
    int32_t retryCount = 0;
    std::optional<int64_t> lastRequestTime;
    bool isEnabledAddRnd = true;
    bool isFinished = true;
    bool isRequestProcessing = false;
    std::unique_ptr<rt::Timer> timeoutTimer;
    std::unique_ptr<rt::Timer> retryTimer;

    rt::HttpClient::Id transferId_ = 0;    // the attempt on the wire, 0 when none
    std::optional<std::string> response_;  // the text of the last completed reply
    std::string empty_;
    rt::Lifetime life_;
};

}  // namespace city
