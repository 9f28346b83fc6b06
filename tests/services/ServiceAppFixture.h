#pragma once
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "runtime/NativeSide.h"
#include "services/MyAnalytics.h"
#include "support/FakeAppServer.h"

namespace testsupport {

/// The application against the fake app server (its `domain` is the server's loopback address),
/// with the simulated native sides registered afresh for each test.
class ServiceAppTest : public AppTest {
protected:
    ServiceAppTest() {
        ::setenv("POLKAMORE_DOMAIN", ("127.0.0.1:" + std::to_string(server_.port())).c_str(), 1);
        rt::clearNativeSides();
    }
    ~ServiceAppTest() override {
        stop();
        rt::clearNativeSides();
    }
    /// The application's analytics queue.
    city::MyAnalytics& analytics() { return *app->mainShori->analytics; }
    /// The requests to `path` so far.
    std::vector<FakeAppServer::Request> sent(const std::string& path) const { return server_.requests(path); }
    /// Runs frames, pumping between them, until `done` answers true (at most `limit` frames).
    bool framesUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
            pumpUntil(done, 5);
        }
        return done();
    }

    FakeAppServer server_;
};

}  // namespace testsupport
