/*
 * Runs HTTP transfers through one curl multi handle without blocking the main thread. Sending
 * checks the address and then either attaches a transfer to the multi handle or queues a
 * ready-made failure. Each poll advances curl, moves ended transfers into the finished queue and
 * calls back from there, so a callback never runs inside the sending call. A request sits in the
 * transfer map or in the finished queue, and cancelling looks in both. The CA file and the switch
 * that abandons transfers at exit are shared by every client in the process.
 */
#include "runtime/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <mutex>
#include <vector>

#include "runtime/MainThread.h"

namespace rt {

namespace {

// Reached from the constructor and from refusalReason, so curl is set up before its first use
// whichever comes first.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Goes from false to true once and is never reset; it changes what close() and the destructor do.
bool gAbandon = false;
// Transfers left running at exit: kept reachable until the process ends.
std::vector<void*>& abandoned() {
    // Allocated and never deleted, so no static destructor runs over it at exit. It holds released
    // transfers as well as the multi handles they are attached to.
    static auto* list = new std::vector<void*>;
    return *list;
}

// Names under the reserved top-level domain "invalid" never resolve: they are answered without a look-up.
bool isReservedInvalid(const std::string& hostIn) {
    std::string host = hostIn;
    while (!host.empty() && host.back() == '.') host.pop_back();
    const std::string suffix = ".invalid";
    // Matches the bare name. Longer names need the dot as well: "x.invalid" matches and
    // "notinvalid" does not. The comparison expects lower case, which the caller provides.
    if (host.size() == suffix.size() - 1) return host == "invalid";
    return host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string& caFileSetting() {
    static std::string path;
    return path;
}

// Separates certificate and handshake failures from other errors, so that collect() can report
// them as their own outcome.
bool isTlsError(CURLcode c) {
    switch (c) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return true;
        default:
            return false;
    }
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Copies the part and releases curl's string. A missing part and a failed call both give an empty
// string.
std::string urlPart(CURLU* u, CURLUPart part) {
    char* p = nullptr;
    if (curl_url_get(u, part, &p, 0) != CURLUE_OK || !p) return {};
    std::string s = p;
    curl_free(p);
    return s;
}

bool isLoopbackHost(const std::string& hostIn) {
    const std::string host = lower(hostIn);
    // curl reports an IPv6 host with its brackets, hence "[::1]".
    if (host == "localhost" || host == "[::1]") return true;
    in_addr a{};
    // Only the strict dotted form; the parser has already normalised shorthand forms.
    if (inet_pton(AF_INET, host.c_str(), &a) == 1) return (ntohl(a.s_addr) >> 24) == 127;
    return false;
}

/// Parses `url` into `u`; answers why it may not be sent (empty when it may) and whether it is
/// plain http to loopback.
std::string check(CURLU* u, const std::string& url, bool* plainLoopback) {
    *plainLoopback = false;
    // A failed handle allocation is reported like a malformed address, so callers may pass the
    // result of curl_url() unchecked.
    if (!u || curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "malformed address: " + url;
    const std::string scheme = lower(urlPart(u, CURLUPART_SCHEME));
    if (scheme == "https") return {};
    if (scheme != "http") return "unsupported scheme: " + scheme;
    if (!isLoopbackHost(urlPart(u, CURLUPART_HOST))) return "plain http is allowed only to loopback hosts: " + url;
    *plainLoopback = true;
    return {};
}

}  // namespace

// Everything one request needs while curl works on it. curl keeps raw pointers to this object and
// its error buffer, so it lives on the heap and must stay at one address until the easy handle is
// cleaned up.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    CURLU* url = nullptr;
    curl_slist* headers = nullptr;
    Callback done;
    LifeToken guard;
    HttpResponse response;
    uint64_t maxBodyBytes = 0;
    bool overCap = false;
    char errbuf[CURL_ERROR_SIZE] = {};

    /// Appends a piece of the body; a body beyond the cap stops the transfer.
    static size_t appendBody(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * n;
        // Compares with the room left, which cannot wrap because the stored body never exceeds the
        // cap. With a cap of 100 and 90 bytes stored, a piece of 16 exceeds the remaining 10 and
        // stops the transfer.
        if (bytes > t->maxBodyBytes - t->response.body.size()) {
            // curl will only report a write error; this flag lets collect() name the real cause.
            t->overCap = true;
            return CURL_WRITEFUNC_ERROR;
        }
        t->response.body.append(data, bytes);
        return bytes;
    }

    // The easy handle goes first because it still refers to the URL and the header list. It must
    // already be detached from the multi handle, unless it was never attached.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (url) curl_url_cleanup(url);
        if (headers) curl_slist_free_all(headers);
    }
};

HttpClient::HttpClient() {
    globalInit();
    multi_ = curl_multi_init();
    // Both lambdas capture this, so the destructor has to remove the poller before anything else.
    poller_ = addPoller([this] { poll(); }, [this] { return msUntilPoll(); });
}

HttpClient::~HttpClient() {
    removePoller(poller_);
    // Must be worked out before cancelAll() empties the map.
    const bool left = gAbandon && !transfers_.empty();
    cancelAll();
    if (left) {
        abandoned().push_back(multi_);  // the abandoned transfers still belong to it
    } else if (multi_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

void HttpClient::setCaFile(std::string path) {
    caFileSetting() = std::move(path);
}

const std::string& HttpClient::caFile() {
    return caFileSetting();
}

// Applies the same check as send(), without any network traffic, so the two agree on an address.
std::string HttpClient::refusalReason(const std::string& url) {
    globalInit();
    CURLU* u = curl_url();
    bool loopback = false;
    std::string why = check(u, url, &loopback);
    curl_url_cleanup(u);
    return why;
}

HttpClient::Id HttpClient::send(const HttpRequest& request, Callback done, LifeToken guard) {
    const Id id = nextId_++;
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    t->guard = std::move(guard);
    t->response.url = request.url;
    t->url = curl_url();
    bool plainLoopback = false;
    const std::string why = check(t->url, request.url, &plainLoopback);
    const std::string host = why.empty() ? lower(urlPart(t->url, CURLUPART_HOST)) : std::string();
    if (why.empty() && isReservedInvalid(host)) {
        HttpResponse r = std::move(t->response);
        r.outcome = HttpResponse::Outcome::IoError;
        r.error = "Could not resolve host: " + host;
        // Queued instead of called, so the caller has its id before the answer arrives.
        finished_.push_back({id, std::move(t->done), std::move(t->guard), std::move(r)});
        return id;
    }
    // The order counts: an easy handle is created only for an accepted address and an existing
    // multi handle. A non-empty reason means Refused; any other failure here is an IoError.
    if (!why.empty() || !multi_ || !(t->easy = curl_easy_init())) {
        HttpResponse r = std::move(t->response);
        r.outcome = why.empty() ? HttpResponse::Outcome::IoError : HttpResponse::Outcome::Refused;
        r.error = why.empty() ? "the transfer could not be created" : why;
        finished_.push_back({id, std::move(t->done), std::move(t->guard), std::move(r)});
        return id;
    }
    CURL* e = t->easy;
    // Hands curl the URL object that was checked, so the text is not parsed a second time with a
    // possibly different result.
    curl_easy_setopt(e, CURLOPT_CURLU, t->url);
    // Stores the id and not a pointer, so collect() finds the transfer through the map.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as an ordinary reply with its 3xx status. Following it would reach an
    // address that check() never saw.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile().empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile().c_str());
    // Loopback traffic never goes through a proxy from the environment.
    if (plainLoopback) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    // curl takes 0 as no time limit, so zero and negative values become 1 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(1, request.timeoutMs)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    t->maxBodyBytes = request.maxBodyBytes;
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::appendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // A declared length beyond the cap fails before any of the body is read.
    curl_easy_setopt(
        e, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<uint64_t>(request.maxBodyBytes, std::numeric_limits<curl_off_t>::max())));
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before the body is copied; otherwise curl would measure the body as
        // a C string and stop at its first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // Makes curl take its own copy, since the request belongs to the caller and may be gone
        // before the transfer runs.
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        if (!request.contentType.empty()) {
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
        }
        // Send the body at once instead of waiting for "100 Continue".
        t->headers = curl_slist_append(t->headers, "Expect:");
        // curl does not copy the list, so the Transfer keeps it until its destructor.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        HttpResponse r = std::move(t->response);
        r.outcome = HttpResponse::Outcome::IoError;
        r.error = "the transfer could not be started";
        finished_.push_back({id, std::move(t->done), std::move(t->guard), std::move(r)});
        return id;
    }
    // Only transfers attached to the multi handle enter the map; close() relies on this. Moving
    // the pointer leaves the object in place, so curl's pointers stay valid.
    transfers_.emplace(id, std::move(t));
    return id;
}

void HttpClient::abandonPending() {
    gAbandon = true;
}

void HttpClient::close(std::unique_ptr<Transfer> t) {
    if (gAbandon) {
        // Closing a transfer whose name look-up runs waits for the look-up: leave it to the process's end.
        abandoned().push_back(t.release());
        return;
    }
    // Detaches the handle first; the Transfer is then destroyed as t goes out of scope.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
}

// Also removes an answer that is waiting for its callback. Within a request's own callback it
// finds nothing, because poll() has already taken the entry off the queue.
void HttpClient::cancel(Id id) {
    auto it = transfers_.find(id);
    if (it != transfers_.end()) {
        close(std::move(it->second));
        transfers_.erase(it);
    }
    finished_.erase(std::remove_if(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.id == id; }),
                    finished_.end());
}

// When a callback calls this, the emptied queue also ends the loop in poll().
void HttpClient::cancelAll() {
    for (auto& [id, t] : transfers_) close(std::move(t));
    transfers_.clear();
    finished_.clear();
}

bool HttpClient::pending(Id id) const {
    if (transfers_.count(id)) return true;
    return std::any_of(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.id == id; });
}

size_t HttpClient::pendingCount() const {
    return transfers_.size() + finished_.size();
}

// Turns each transfer curl has ended into an entry of the finished queue. Callbacks wait for
// poll(), so the map does not change under this loop.
void HttpClient::collect() {
    auto* m = static_cast<CURLM*>(multi_);
    CURLMsg* msg;
    int left = 0;
    while ((msg = curl_multi_info_read(m, &left))) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Read before the handle is removed, because removal invalidates the message.
        const CURLcode code = msg->data.result;
        void* priv = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
        const Id id = static_cast<Id>(reinterpret_cast<uintptr_t>(priv));
        auto it = transfers_.find(id);
        curl_multi_remove_handle(m, easy);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        HttpResponse r = std::move(t.response);
        r.status = static_cast<int>(status);
        // Means that a whole reply arrived, whatever its status: a 404 is Completed with status
        // 404.
        if (code == CURLE_OK) {
            r.outcome = HttpResponse::Outcome::Completed;
        } else {
            r.outcome = code == CURLE_OPERATION_TIMEDOUT ? HttpResponse::Outcome::Timeout
                        : isTlsError(code)               ? HttpResponse::Outcome::TlsError
                                                         : HttpResponse::Outcome::IoError;
            // Prefers curl's detailed message and falls back to the general text for the code.
            // Body bytes received before the failure stay in the response.
            r.error = t.errbuf[0] ? t.errbuf : curl_easy_strerror(code);
            // Covers both ways of hitting the cap, a declared length and bytes counted on arrival.
            // The partial body is dropped so that it cannot pass for a whole one.
            if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
                r.outcome = HttpResponse::Outcome::IoError;
                r.error = "the reply body exceeds " + std::to_string(t.maxBodyBytes) + " bytes";
                r.body.clear();
            }
        }
        finished_.push_back({id, std::move(t.done), std::move(t.guard), std::move(r)});
        transfers_.erase(it);
    }
}

int64_t HttpClient::msUntilPoll() const {
    if (!finished_.empty()) return 0;
    // The sockets of a transfer in flight cannot wake the loop: they are polled at a steady pace.
    return transfers_.empty() ? -1 : kPollerDefaultMs;
}

void HttpClient::poll() {
    if (transfers_.empty() && finished_.empty()) return;
    if (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(static_cast<CURLM*>(multi_), &running);
        collect();
    }
    // Taken before any callback, since a callback may delete this client and members must not be
    // touched afterwards.
    const LifeToken self = life_.token();
    while (!finished_.empty()) {
        // The entry leaves the queue before its callback runs, so the callback may send or cancel
        // freely. A request refused during a callback joins the same queue and is answered before
        // this loop ends.
        Finished f = std::move(finished_.front());
        finished_.pop_front();
        // An expired guard drops the answer silently.
        if (f.done && alive(f.guard)) f.done(f.response);
        if (!alive(self)) return;  // the callback destroyed this client
    }
}

}  // namespace rt
