#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// A stand-in for the app server: a real HTTP server on an ephemeral 127.0.0.1 port, running on its
/// own threads. It records every GET and POST and answers each path from a script. Everything here
/// is thread-safe; responders run on the server's threads.
class FakeAppServer {
public:
    /// One request as received.
    struct Request {
        std::string method;                                      ///< "GET" or "POST"
        std::string path;                                        ///< decoded path, without the query
        std::vector<std::pair<std::string, std::string>> query;  ///< query fields in order, decoded
        std::vector<std::pair<std::string, std::string>> form;   ///< form-encoded body fields in order, decoded
        std::string body;                                        ///< the raw body
        int64_t atMs = 0;  ///< arrival, real milliseconds since the server started

        /// First query value named `name` ("" when absent).
        std::string queryValue(const std::string& name) const;
        /// First form value named `name` ("" when absent).
        std::string formValue(const std::string& name) const;
    };
    /// How to answer one request.
    struct Reply {
        int status = 200;
        std::string body;
        /// Wait this long (real ms) before answering; use more than the client's time-out to make it time out.
        int64_t delayMs = 0;
        /// Close the connection abruptly (reset) without any reply.
        bool resetConnection = false;
        std::string contentType = "text/plain; charset=utf-8";
        /// Send the body in chunks without announcing its length.
        bool chunked = false;

        /// 200 with `body`.
        static Reply ok(std::string body) { return Reply{200, std::move(body)}; }
        /// `body` after `delayMs`.
        static Reply delayed(int64_t delayMs, std::string body = {}) { return Reply{200, std::move(body), delayMs}; }
        /// A reset connection.
        static Reply reset() { return Reply{0, {}, 0, true}; }
    };
    using Responder = std::function<Reply(const Request&)>;

    /// Starts listening (fails the current test when no port can be bound).
    FakeAppServer();
    /// Stops: delayed replies are cut short, the threads are joined.
    ~FakeAppServer();
    FakeAppServer(const FakeAppServer&) = delete;
    FakeAppServer& operator=(const FakeAppServer&) = delete;

    /// The bound port.
    int port() const;
    /// "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    std::string url(const std::string& pathAndQuery = "/") const;

    /// Answers every request to `path` with `reply`.
    void reply(const std::string& path, Reply reply);
    /// Answers requests to `path` with `replies` in turn; the last one repeats.
    void script(const std::string& path, std::vector<Reply> replies);
    /// Answers requests to `path` by calling `fn` (on a server thread). Unscripted paths get 404.
    void respond(const std::string& path, Responder fn);

    /// Every request so far, in arrival order.
    std::vector<Request> requests() const;
    /// The requests to `path`, in arrival order.
    std::vector<Request> requests(const std::string& path) const;
    /// Number of requests so far.
    size_t requestCount() const;
    /// Forgets the recorded requests.
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Runs rt::pumpMain() until `done` answers true or `maxMs` of real time have passed; answers `done()`.
bool pumpUntil(const std::function<bool()>& done, int64_t maxMs = 5000);

}  // namespace testsupport
