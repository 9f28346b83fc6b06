/*
 * Runs an HTTP server on loopback inside the test process and answers requests from a table of
 * responders keyed by path. GET and POST both end in Impl::handle, which parses the request, logs
 * it and copies the responder under one mutex, then runs the responder unlocked and turns its
 * Reply into a delay, a reset or a response. reply() and script() only wrap their data in a
 * responder and hand it to respond(), which fills the table. The destructor raises a flag that
 * wakes delayed replies, then stops the server and joins its thread before the shared state goes
 * away.
 */
#include "support/FakeAppServer.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/MainThread.h"

namespace testsupport {

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes like a web server's form parser: "+" is a space, %XX a byte.
std::string formDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // Both digits are known to be valid here: "%2F" gives 2 * 16 + 15 = 47, a slash.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            // A "%" without two hex digits after it is kept as it stands, so "100%" stays "100%".
            out += s[i];
        }
    }
    return out;
}

// Splits first and decodes afterwards, so an encoded %26 or %3D never separates fields. Order and
// duplicates are kept, and empty pieces are dropped: "a=1&&b" gives (a, 1) and (b, "").
Fields parseFields(const std::string& s) {
    Fields out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find('&', pos);
        if (end == std::string::npos) end = s.size();
        const std::string piece = s.substr(pos, end - pos);
        if (!piece.empty()) {
            // Only the first "=" separates, so "k=a=b" has the value "a=b".
            const size_t eq = piece.find('=');
            out.emplace_back(formDecode(piece.substr(0, eq)),
                             eq == std::string::npos ? std::string() : formDecode(piece.substr(eq + 1)));
        }
        pos = end + 1;
    }
    return out;
}

// The first of several equal names wins; an absent name and an empty value look the same to the
// caller.
std::string firstValue(const Fields& f, const std::string& name) {
    for (const auto& [k, v] : f) {
        if (k == name) return v;
    }
    return {};
}

// Gives the port in host byte order, or -1 for other address families, which matches no real port.
int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// Resets the server side of the connection (localPort, remotePort): the socket is closed with
// linger 0, which sends RST, and its descriptor number is kept alive on /dev/null so that the
// server library's later writes and close go nowhere.
void resetConnection(int localPort, int remotePort) {
    DIR* d = opendir("/proc/self/fd");
    if (!d) return;
    while (dirent* e = readdir(d)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor that this directory scan
        // itself uses.
        if (*end != '\0' || fd == dirfd(d)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        // Fails for descriptors that are not sockets; getpeername below also rules out the
        // listening socket, which has no peer.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
        // A client in this same process has a socket with the same two ports swapped, so comparing
        // them in this order picks the server's end.
        if (portOf(local) != localPort || portOf(peer) != remotePort) continue;
        linger lg{1, 0};
        setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            // dup2 closes the socket and puts /dev/null under its number in one step, so no other
            // thread can be given that number in between.
            dup2(null, static_cast<int>(fd));
            close(null);
        }
        break;
    }
    closedir(d);
}

}  // namespace

std::string FakeAppServer::Request::queryValue(const std::string& name) const {
    return firstValue(query, name);
}

std::string FakeAppServer::Request::formValue(const std::string& name) const {
    return firstValue(form, name);
}

struct FakeAppServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Zero point for Request::atMs; it is taken before the port is bound.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    mutable std::mutex mutex;  // guards everything below
    std::condition_variable stopCv;
    bool stopping = false;
    std::vector<Request> log;
    // Keyed by the exact decoded path; the query plays no part in the match.
    std::map<std::string, Responder> routes;

    void handle(const httplib::Request& req, httplib::Response& res, const std::string& body) {
        Request rec;
        rec.method = req.method;
        rec.path = req.path;
        const size_t q = req.target.find('?');
        if (q != std::string::npos) {
            // A fragment is cut off: in "/a?x=1#f" q is 2 and hash is 6, so 3 characters, "x=1",
            // are parsed.
            const size_t hash = req.target.find('#', q);
            rec.query =
                parseFields(req.target.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1));
        }
        rec.body = body;
        // Tests for a prefix, so a charset parameter after the type is accepted. For other types
        // the form stays empty.
        if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
            rec.form = parseFields(body);
        }
        rec.atMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        Responder fn;
        {
            // The request is logged before it is answered, so a client holding the reply can
            // already find it in requests(). The responder is copied so that it can run after the
            // lock is released: it may then call respond() or requests() without deadlock.
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back(rec);
            auto it = routes.find(rec.path);
            if (it != routes.end()) fn = it->second;
        }
        const Reply r = fn ? fn(rec) : Reply{404, "not found"};
        if (r.delayMs > 0) {
            std::unique_lock<std::mutex> lock(mutex);
            // Waiting releases the mutex, so other requests go on meanwhile. Shutdown ends the
            // wait early, and the reply or reset below still follows.
            stopCv.wait_for(lock, std::chrono::milliseconds(r.delayMs), [&] { return stopping; });
        }
        if (r.resetConnection) {
            resetConnection(req.local_port, req.remote_port);
            return;
        }
        res.status = r.status;
        if (r.chunked) {
            // The provider runs after this function has returned, so it owns a copy of the body
            // instead of referring to the local Reply.
            res.set_chunked_content_provider(r.contentType, [body = r.body](size_t offset, httplib::DataSink& sink) {
                // A body of 10000 bytes goes out as 4096, 4096 and 1808; an empty one writes
                // nothing and is done at once.
                const size_t n = std::min<size_t>(4096, body.size() - offset);
                if (n > 0) sink.write(body.data() + offset, n);
                if (offset + n >= body.size()) sink.done();
                return true;
            });
            return;
        }
        res.set_content(r.body, r.contentType.c_str());
    }
};

FakeAppServer::FakeAppServer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    // The pattern takes every path, leaving the choice to the routes table. Capturing the Impl by
    // reference works because the destructor joins the server before freeing it.
    s.server.Get(".*", [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res, req.body); });
    // Bodies are read through a content reader: the library's own form parsing refuses bodies over 8 KiB,
    // and a save upload is larger.
    s.server.Post(".*",
                  [&s](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                      std::string body;
                      reader([&](const char* data, size_t len) {
                          body.append(data, len);
                          return true;
                      });
                      s.handle(req, res, body);
                  });
    // One request per connection keeps shutdown quick and each request on its own socket.
    s.server.set_keep_alive_max_count(1);
    // In seconds; limits how long a stalled client can hold up a worker, and with it the shutdown.
    s.server.set_read_timeout(2);
    s.server.set_write_timeout(2);
    // Binding happens before the thread starts, so port() and url() are valid as soon as the
    // constructor returns.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0) {
        ADD_FAILURE() << "FakeAppServer: no loopback port could be bound";
        return;
    }
    s.thread = std::thread([&s] {
        // Writes to a client that has gone must fail with EPIPE rather than kill the test process;
        // the server's worker threads inherit this mask.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        // Must come before listening starts the workers. It changes this thread's mask only, not
        // that of the thread running the test.
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        s.server.listen_after_bind();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Returns to the test only once the accept loop runs, or after five seconds.
    while (!s.server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakeAppServer::~FakeAppServer() {
    Impl& s = *impl_;
    {
        // Setting the flag under the mutex keeps a handler that has just tested it from missing
        // the notification.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stopping = true;
    }
    s.stopCv.notify_all();
    // Not joinable when no port could be bound, as the constructor then returned before starting
    // the thread.
    if (s.thread.joinable()) {
        // stop() only acts once the accept loop runs; a loop that never started has returned already.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!s.server.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        s.server.stop();
        s.thread.join();
    }
}

int FakeAppServer::port() const {
    return impl_->port;
}

std::string FakeAppServer::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + pathAndQuery;
}

void FakeAppServer::reply(const std::string& path, Reply reply) {
    respond(path, [reply](const Request&) { return reply; });
}

void FakeAppServer::script(const std::string& path, std::vector<Reply> replies) {
    struct Sequence {
        std::mutex mutex;
        std::vector<Reply> replies;
        size_t next = 0;
    };
    // handle() copies the responder for each request, so the position lives in a shared object
    // that all copies advance. It has its own mutex because responders run unlocked on several
    // threads.
    auto seq = std::make_shared<Sequence>();
    seq->replies = std::move(replies);
    // An empty list would make size() - 1 wrap around below, so it becomes a single 404.
    if (seq->replies.empty()) seq->replies.push_back(Reply{404, "not found"});
    respond(path, [seq](const Request&) {
        std::lock_guard<std::mutex> lock(seq->mutex);
        // With two replies, successive requests use index 0, 1, 1, 1.
        const Reply r = seq->replies[std::min(seq->next, seq->replies.size() - 1)];
        ++seq->next;
        return r;
    });
}

void FakeAppServer::respond(const std::string& path, Responder fn) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Replaces any earlier responder for the path; a request that already copied the old one
    // finishes with it.
    impl_->routes[path] = std::move(fn);
}

std::vector<FakeAppServer::Request> FakeAppServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->log;
}

std::vector<FakeAppServer::Request> FakeAppServer::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<Request> out;
    for (const Request& r : impl_->log) {
        if (r.path == path) out.push_back(r);
    }
    return out;
}

size_t FakeAppServer::requestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->log.size();
}

void FakeAppServer::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Scripts keep their position and atMs keeps its zero point.
    impl_->log.clear();
}

// Pumps before each test of `done`, and looks at the deadline only afterwards, so even a maxMs of
// 0 gives one full attempt.
bool pumpUntil(const std::function<bool()>& done, int64_t maxMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (;;) {
        rt::pumpMain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
