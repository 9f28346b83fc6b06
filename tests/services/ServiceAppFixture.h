#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/MyAnalytics.h"
#include "services/ServicesFixture.h"

namespace testsupport {

/// The services fixture with helpers for the report senders: the analytics queue, the requests per
/// path and frames that pump the main thread between them.
class ServiceAppTest : public ServicesTest {
protected:
    /// The application's analytics queue.
    city::MyAnalytics& analytics() { return *app->mainShori->analytics; }
    /// The requests to `path` so far.
    std::vector<FakeAppServer::Request> sent(const std::string& path) const { return server.requests(path); }
    /// Runs frames, pumping between them, until `done` answers true (at most `limit` frames).
    bool framesUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
            pumpUntil(done, 5);
        }
        return done();
    }
};

}  // namespace testsupport
