#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/HttpRequest.h"
#include "runtime/HttpResponse.h"
#include "runtime/Lifetime.h"

namespace rt {

/// Runs HTTP requests on the main thread: many at once, without blocking, driven by a poller of the
/// main loop (so transfers also progress while frames are paused). Certificates and host names are
/// always checked; plain http is sent only to loopback hosts. Callbacks run inside rt::pumpMain,
/// never inside `send`. Destroying the client (also from inside one of its callbacks) cancels
/// every request without calling back.
class HttpClient {
public:
    using Id = uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    /// An idle client; its poller is registered with the main loop.
    HttpClient();
    /// Cancels everything without calling back.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts `request`; `done` runs exactly once unless the request is cancelled, the client dies
    /// or `guard` expires first. A refused request also answers through `done`, at the next pump.
    Id send(const HttpRequest& request, Callback done, LifeToken guard = {});
    /// Cancels a request: it is closed at once and never calls back. Unknown ids are ignored.
    void cancel(Id id);
    /// Cancels every request of this client.
    void cancelAll();
    /// True while `id` has not yet called back (or been dropped).
    bool pending(Id id) const;
    /// Requests not yet called back.
    size_t pendingCount() const;

    /// Advances the transfers and runs the callbacks of finished ones (the poller calls this).
    void poll();
    /// How soon `poll` has work: 0 with callbacks waiting, a short pace while transfers are in
    /// flight, -1 when idle.
    int64_t msUntilPoll() const;

    /// Uses the certificates in `path` (PEM) instead of the system's; empty restores the system's.
    /// Applies to requests sent afterwards by every client.
    static void setCaFile(std::string path);
    /// The CA file in use (empty: the system's).
    static const std::string& caFile();
    /// Why `url` may not be sent (empty when it may): http(s) only, plain http only to loopback.
    static std::string refusalReason(const std::string& url);
    /// From now on, transfers still running when their client is destroyed or cancels them are left
    /// to the process's end instead of being closed, which can wait for a name look-up to time out.
    /// The program calls it when it is leaving (after its stores were saved).
    static void abandonPending();

private:
    struct Transfer;
    struct Finished {
        Id id;
        Callback done;
        LifeToken guard;
        HttpResponse response;
    };
    void collect();
    // Closes a transfer taken out of `transfers_` (or leaves it running once abandoning).
    void close(std::unique_ptr<Transfer> t);

    void* multi_ = nullptr;  // CURLM
    uint64_t poller_ = 0;
    Id nextId_ = 1;
    std::map<Id, std::unique_ptr<Transfer>> transfers_;
    std::deque<Finished> finished_;
    Lifetime life_;
};

}  // namespace rt
