/*
 * Drives one request client against a fake server while a fake clock stands in for time-outs and
 * retry delays. Two kinds of progress alternate: pumpUntil lets network traffic and callbacks
 * through, and advance moves the game clock, so a test waits for a request or callback before it
 * moves time on. The fixture's handlers append what they receive to vectors that the tests inspect
 * afterwards, and the error handler can itself abort the client. The last test needs neither
 * server nor clock and looks at address building alone.
 */
#include "services/ApiHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "frameloft/utility/Random.h"
#include "support/FakeAppServer.h"
#include "support/FakeClockFixture.h"
#include "support/LogCapture.h"

using city::ApiHelper;
using testsupport::FakeAppServer;
using testsupport::pumpUntil;

/// One client against the fake server on the fake clock, recording every callback.
class ApiHelperTest : public testsupport::FakeClockTest {
protected:
    ApiHelperTest() {
        city::Random::seed(7);
        api_.successHandler = [this](const std::string& r) { successes_.push_back(r); };
        api_.errorHandler = [this](const std::string& d, int status, int count) {
            errors_.emplace_back(d, status, count);
            // The abort runs inside the error callback, so the client has to tolerate being
            // stopped by its own handler. Counts start at 0: with abortAt_ at 2 the third error
            // aborts, and the default of -1 switches this off.
            if (abortAt_ >= 0 && count >= abortAt_) api_.abortRequest();
        };
    }
    /// Pumps until the server has seen `n` requests.
    bool requestsReach(size_t n) {
        return pumpUntil([&] { return server_.requestCount() >= n; });
    }
    // std::stoi throws on text that does not start with a number, so a malformed rnd ends the test
    // instead of passing as 0.
    static int rndOf(const FakeAppServer::Request& r) { return std::stoi(r.queryValue("rnd")); }

    // Members are destroyed in reverse order, so the server declared before the client is still
    // there while the client shuts down.
    FakeAppServer server_;
    ApiHelper api_{"Test_API"};
    std::vector<std::string> successes_;
    std::vector<std::tuple<std::string, int, int>> errors_;
    int abortAt_ = -1;
};

TEST_F(ApiHelperTest, EveryAttemptAddsItsOwnRndAndAnyCompletedReplyIsSuccess) {
    server_.reply("/q", FakeAppServer::Reply{500, "oops"});
    server_.reply("/plain", FakeAppServer::Reply::ok("fine"));
    // The two numbers are seconds: the time-out of one attempt, then the wait before a retry. Here
    // a retry is due 5000 ms after it is asked for.
    api_.setUrl(server_.url("/q?x=1"), true, 10, 5);
    api_.sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return successes_.size() == 1; }));
    EXPECT_EQ(successes_[0], "oops");  // the status never decides
    EXPECT_TRUE(errors_.empty());
    const city::ApiRequestInfo info = api_.getLastRequestInfo(true);
    EXPECT_EQ(info.responseCode, 500);
    EXPECT_EQ(info.method, "GET");
    EXPECT_EQ(info.responseData, "oops");

    // A reply that cannot be used: the same base address again after the delay, with a new value.
    api_.retryRequest();
    // Stops one millisecond short of the 5000, so the following advance(1) pins the exact moment
    // of the retry.
    advance(4999, 100);
    EXPECT_EQ(server_.requestCount(), 1u);
    advance(1);
    ASSERT_TRUE(pumpUntil([&] { return successes_.size() == 2; }));
    EXPECT_EQ(api_.baseUrl(), server_.url("/q?x=1"));  // the stored base never grows

    api_.setUrl(server_.url("/plain"));
    api_.sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return successes_.size() == 3; }));

    const auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 3u);
    for (const auto& r : reqs) {
        EXPECT_GE(rndOf(r), 0);
        EXPECT_LE(rndOf(r), 999);
    }
    EXPECT_EQ(reqs[0].query.size(), 2u);
    EXPECT_EQ(reqs[0].query[0], (std::pair<std::string, std::string>("x", "1")));  // ?x=1&rnd=n
    EXPECT_EQ(reqs[2].query.size(), 1u);                                           // ?rnd=n
    // The request info holds the address as sent, rnd included, while baseUrl() holds the one
    // given to setUrl.
    EXPECT_EQ(*api_.getLastRequestInfo().url, server_.url("/plain?rnd=" + std::to_string(rndOf(reqs[2]))));
}

TEST_F(ApiHelperTest, TimeoutClosesTheAttemptAndRetriesUntilTheCallerAborts) {
    // Every attempt is answered too late: each one times out on the game clock.
    server_.reply("/slow", FakeAppServer::Reply::delayed(300, "late"));
    abortAt_ = 2;
    api_.setUrl(server_.url("/slow"), true, 10, 10);
    api_.sendRequest();
    // The attempt has to reach the server before the clock moves, or the time-out could strike
    // before the request is counted.
    ASSERT_TRUE(requestsReach(1));
    advance(10000, 500);
    ASSERT_EQ(errors_.size(), 1u);
    // No HTTP status was received, hence -1. The count is the number of retries made before this
    // failure, so the first one reports 0.
    EXPECT_EQ(errors_[0], std::make_tuple(std::string("Timeout."), -1, 0));
    EXPECT_TRUE(api_.retryPending());
    // The condition is never true, so this pumps for the full 500, longer than the 300 by which
    // the reply is delayed.
    pumpUntil([] { return false; }, 500);  // the late reply of the closed attempt never arrives
    EXPECT_TRUE(successes_.empty());

    // One round takes 20 seconds on the clock: 10 waiting for the retry and 10 until that attempt
    // times out.
    advance(10000, 500);  // retry
    ASSERT_TRUE(requestsReach(2));
    advance(10000, 500);  // second time-out
    advance(10000, 500);  // retry
    ASSERT_TRUE(requestsReach(3));
    advance(10000, 500);  // third time-out: the caller aborts
    ASSERT_EQ(errors_.size(), 3u);
    EXPECT_EQ(std::get<2>(errors_[2]), 2);
    EXPECT_FALSE(api_.retryPending());
    EXPECT_TRUE(api_.finished());
    // A minute covers several more rounds, so a retry that survived the abort would show up as a
    // fourth request.
    advance(60000, 1000);
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(server_.requestCount(), 3u);
    EXPECT_TRUE(successes_.empty());

    const auto reqs = server_.requests();
    // Two neighbours may match by chance among 1000 values, so the test fails only when all three
    // are equal.
    EXPECT_TRUE(rndOf(reqs[0]) != rndOf(reqs[1]) || rndOf(reqs[1]) != rndOf(reqs[2]));
}

TEST_F(ApiHelperTest, IoErrorsRetryAndAbortWhileWaitingCancelsTheRetry) {
    server_.script("/r", {FakeAppServer::Reply::reset(), FakeAppServer::Reply::ok("ok")});
    api_.setUrl(server_.url("/r"), true, 10, 3);
    api_.sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return !errors_.empty(); }));
    // rfind with position 0 can match only at the start, which makes this a prefix test that
    // leaves the system's own wording open.
    EXPECT_EQ(std::get<0>(errors_[0]).rfind("IOError: ", 0), 0u);
    // The handler was given 0 for this failure; the stored count moves on to 1 for the retry that
    // is now waiting.
    EXPECT_EQ(api_.currentRetryCount(), 1);
    advance(3000, 100);
    ASSERT_TRUE(pumpUntil([&] { return successes_.size() == 1; }));
    EXPECT_EQ(api_.currentRetryCount(), 0);  // a success resets the count

    server_.reply("/r", FakeAppServer::Reply::reset());
    api_.sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return errors_.size() == 2; }));
    EXPECT_EQ(std::get<2>(errors_[1]), 0);  // a new send counts from 0 again
    api_.abortRequest();
    // Runs well past the 3 second delay. The server's total stays at 3: the reset, its successful
    // retry and the second reset.
    advance(10000, 500);
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(server_.requestCount(), 3u);
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(ApiHelperTest, RetriesOffReportOnceAndMisuseIsHarmless) {
    testsupport::LogCapture log;
    api_.sendRequest();  // no address yet
    EXPECT_TRUE(log.has("[Test_API] <ERROR> sendRequest() @ URL が指定されていません。"));

    server_.reply("/r", FakeAppServer::Reply::reset());
    api_.setUrl(server_.url("/r"), false);
    api_.sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return errors_.size() == 1; }));
    EXPECT_FALSE(api_.retryPending());
    api_.forceRetryRequest();  // skipped: retries are off
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(server_.requestCount(), 1u);

    api_.dispose();
    api_.dispose();
    api_.abortRequest();
    api_.sendRequest();
    // After dispose the record of the last request is back at its empty state, status -1 and no
    // address, and the send above left no trace in it.
    EXPECT_EQ(api_.getLastRequestInfo().responseCode, -1);
    EXPECT_FALSE(api_.getLastRequestInfo().url.has_value());
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST(ApiHelperAddress, HttpsExceptOnLoopback) {
    EXPECT_EQ(ApiHelper::serverUrl("app.example.jp", "/a?b=1"), "https://app.example.jp/a?b=1");
    EXPECT_EQ(ApiHelper::serverUrl("127.0.0.1:8080", "/a"), "http://127.0.0.1:8080/a");
    EXPECT_EQ(ApiHelper::serverUrl("localhost", "/a"), "http://localhost/a");
    // Starting with "127." is not enough to count as loopback, because this is an ordinary host
    // name and has to get https.
    EXPECT_EQ(ApiHelper::serverUrl("127.example.jp", "/a"), "https://127.example.jp/a");
}
