/*
 * Runs the HTTP client against a local fake server and a fake clock to check reply decoding, the
 * timeout and failure results. A test sets a canned reply for a path, sends with post() or
 * _request, and reads what the callback gathered in replies_. Network replies are awaited with
 * pumpUntil, while advance moves the clock that the timeout is measured on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/MainThread.h"
#include "storage/MyHTTP.h"
#include "support/FakeAppServer.h"
#include "support/FakeClockFixture.h"

using city::MyHTTP;
using rt::Value;
using testsupport::FakeAppServer;
using testsupport::pumpUntil;

class MyHTTPTest : public testsupport::FakeClockTest {
protected:
    // server_ must stay declared before http_, because members are built in declaration order and
    // the port is read here.
    MyHTTPTest() : http_("127.0.0.1:" + std::to_string(server_.port())) {}
    /// Posts and collects every reply of the request.
    bool post(const std::string& path, const rt::HttpForm& form = {}) {
        return http_._request(path, form, [this](const Value& r) { replies_.push_back(r); });
    }
    FakeAppServer server_;
    MyHTTP http_;
    std::vector<Value> replies_;
};

TEST_F(MyHTTPTest, ReplyPairsAreDecodedAfterTheClientKeys) {
    EXPECT_EQ(http_.getRootURL(), "http://127.0.0.1:" + std::to_string(server_.port()) + "/");
    EXPECT_EQ(MyHTTP("app.example.jp").getRootURL(), "https://app.example.jp/");
    // This body has whitespace to trim at both ends, a %2B to decode to "+", a literal "+" that
    // must stay, and a value that itself contains "=".
    server_.reply("/ikou_ver2/get_savekey.php",
                  FakeAppServer::Reply::ok(" \n res_stat=ok&savekey=AB%2BC&jsonStr=ab+c/d==&as_stat=x \r\n"));
    ASSERT_TRUE(post("ikou_ver2/get_savekey.php?", {{"app_id", "106"}, {"qm_user_id", "a b&c"}}));
    EXPECT_TRUE(http_.is_setuzokuchu());
    EXPECT_FALSE(post("ikou_ver2/get_savekey.php?"));  // one request at a time
    ASSERT_TRUE(pumpUntil([&] { return !replies_.empty(); }));
    // The condition is never true, so this keeps pumping long enough for a stray second callback
    // to show up before the count.
    pumpUntil([] { return false; }, 100);
    ASSERT_EQ(replies_.size(), 1u);  // the refused request never calls back
    EXPECT_FALSE(http_.is_setuzokuchu());
    // The body's as_stat=x replaces the client's own value, which is 1 for the blank reply below.
    EXPECT_EQ(replies_[0], Value::object({{"as_stat", "x"},
                                          {"http_stat", "complete"},
                                          {"res_stat", "ok"},
                                          {"savekey", "AB+C"},
                                          {"jsonStr", "ab+c/d=="}}));

    const auto reqs = server_.requests("/ikou_ver2/get_savekey.php");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].formValue("qm_user_id"), "a b&c");
    EXPECT_EQ(reqs[0].formValue("app_id"), "106");
    // The path keeps its own "?", then the unique query follows.
    const int xram = std::stoi(reqs[0].queryValue("?xram"));
    EXPECT_GE(xram, 1);
    EXPECT_LE(xram, 10000);
    EXPECT_EQ(reqs[0].queryValue("xtime"), std::to_string(clock_.wallMs()));
    EXPECT_NE(http_.url.find("get_savekey.php??xram="), std::string::npos);

    server_.reply("/blank", FakeAppServer::Reply::ok(" \t\n "));
    ASSERT_TRUE(post("blank"));
    ASSERT_TRUE(pumpUntil([&] { return replies_.size() == 2; }));
    EXPECT_EQ(replies_[1], Value::object({{"as_stat", 1}, {"http_stat", "complete"}}));
}

TEST_F(MyHTTPTest, TimeOutAfterFiveSecondsAndTheLateReplyIsIgnored) {
    server_.reply("/slow", FakeAppServer::Reply::delayed(300, "res_stat=ok"));
    // The callback sends the next request at once; it gets its own five seconds.
    ASSERT_TRUE(http_._request("slow", {}, [this](const Value& r) {
        replies_.push_back(r);
        EXPECT_TRUE(post("slow"));
    }));
    advance(4999, 100);
    EXPECT_TRUE(replies_.empty());
    advance(1);
    ASSERT_EQ(replies_.size(), 1u);
    EXPECT_EQ(replies_[0], Value::object({{"as_stat", 8}, {"http_stat", "timeout"}}));
    // The second request starts at 5000 on the clock, so this reaches 9999, one millisecond short
    // of its own limit.
    advance(4999, 100);
    EXPECT_EQ(replies_.size(), 1u);
    EXPECT_TRUE(http_.is_setuzokuchu());
    ASSERT_TRUE(pumpUntil([&] { return replies_.size() == 2; }));
    EXPECT_EQ(replies_[1]["as_stat"], Value(1));
    pumpUntil([] { return false; }, 500);  // the first request's late reply would have arrived by now
    // The second request has finished, so running past its limit must not add a timeout reply.
    advance(5000, 100);
    EXPECT_EQ(replies_.size(), 2u);
    EXPECT_FALSE(http_.is_setuzokuchu());
}

TEST_F(MyHTTPTest, NetworkFailuresAndErrorStatusesAreErrors) {
    // The body is well formed, yet with status 500 its res_stat must not reach the result.
    server_.reply("/boom", FakeAppServer::Reply{500, "res_stat=ok"});
    server_.reply("/reset", FakeAppServer::Reply::reset());
    for (const char* path : {"boom", "reset"}) {
        SCOPED_TRACE(path);
        replies_.clear();
        ASSERT_TRUE(post(path));
        ASSERT_TRUE(pumpUntil([&] { return !replies_.empty(); }));
        EXPECT_EQ(replies_[0], Value::object({{"as_stat", 9}, {"http_stat", "error"}}));
    }
    MyHTTP nobody("127.0.0.1:1");
    bool called = false;
    // Sending still returns true here; the failure comes through the callback, which writes to a
    // local, so the wait below has to come before the test returns.
    ASSERT_TRUE(nobody._request("x", {}, [&](const Value& r) {
        called = true;
        EXPECT_EQ(r["as_stat"], Value(9));
    }));
    EXPECT_TRUE(pumpUntil([&] { return called; }));
}
