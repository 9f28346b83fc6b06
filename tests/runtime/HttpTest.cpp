/*
 * Checks form encoding, delivery of requests, the different kinds of failure, the reply size cap,
 * the loopback rule for plain HTTP, cancelling and shutting down, mostly against a scripted local
 * server. A typical test scripts replies by path, sends requests and pumps the main loop until the
 * callbacks have filled their slots, since answers are delivered by that pump and not inside send.
 * What the server recorded is then compared with what was sent. The CA file and the proxy variable
 * belong to the whole process, so a test that changes one must not leave it changed for the next.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <chrono>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/HttpClient.h"
#include "runtime/HttpForm.h"
#include "runtime/MainThread.h"
#include "support/FakeAppServer.h"

using rt::HttpClient;
using rt::HttpForm;
using rt::HttpRequest;
using rt::HttpResponse;
using Outcome = rt::HttpResponse::Outcome;
using testsupport::FakeAppServer;
using testsupport::pumpUntil;

namespace {

/// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change. The name is kept as a bare pointer, so it has to outlive this
    // object; a string literal does.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, which differs from one set to an
        // empty string: the first is removed again, the second is set back to empty.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Members are destroyed in reverse order, so the client goes before the server it talks to. Keep
// server_ declared first.
class HttpTest : public ::testing::Test {
protected:
    /// Sends `req` and keeps its response in the returned slot.
    std::shared_ptr<std::optional<HttpResponse>> send(const HttpRequest& req) {
        // The callback holds its own reference to the slot, so an answer that comes after the
        // caller has dropped its copy still writes to live memory.
        auto slot = std::make_shared<std::optional<HttpResponse>>();
        client_.send(req, [slot](const HttpResponse& r) { *slot = r; });
        return slot;
    }
    HttpResponse sendAndWait(const HttpRequest& req) {
        auto slot = send(req);
        // ASSERT_TRUE cannot be used in a function that returns a value. When the wait runs out,
        // the test is marked as failed and a default response is returned, so callers check the
        // outcome before relying on the rest.
        EXPECT_TRUE(pumpUntil([&] { return slot->has_value(); }));
        return slot->value_or(HttpResponse{});
    }
    FakeAppServer server_;
    HttpClient client_;
};

TEST(HttpFormTest, EncodesEverythingButUnreserved) {
    const struct {
        std::string value, encoded;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},   {"a b", "a%20b"},   {"ab+/cd==", "ab%2B%2Fcd%3D%3D"},
        {"x&y=z?#", "x%26y%3Dz%3F%23"}, {"100%", "100%25"}, {"'\"<>", "%27%22%3C%3E"},
        {"日本", "%E6%97%A5%E6%9C%AC"}, {"", ""},
    };
    // Encoding works on UTF-8 bytes, not characters: the two Japanese characters are six bytes and
    // become six escapes. Both directions are checked, so a row must also survive the way back.
    for (const auto& c : cases) {
        EXPECT_EQ(HttpForm::percentEncode(c.value), c.encoded);
        EXPECT_EQ(HttpForm::percentDecode(c.encoded), c.value);
    }
    // The name "a b" appears twice on purpose: fields are an ordered list, not a map, so both
    // values stay, in the order given.
    const HttpForm f{{"a b", "1"}, {"z", "&"}, {"a b", "2"}};
    EXPECT_EQ(f.encode(), "a%20b=1&z=%26&a%20b=2");
    // The separator depends on the URL: "?" when there is no query yet, "&" after an existing one,
    // nothing after a bare "?". An empty form leaves the URL as it was, without a trailing "?".
    EXPECT_EQ(f.appendTo("https://h/p"), "https://h/p?a%20b=1&z=%26&a%20b=2");
    EXPECT_EQ(f.appendTo("https://h/p?x=1"), "https://h/p?x=1&a%20b=1&z=%26&a%20b=2");
    EXPECT_EQ(f.appendTo("https://h/p?"), "https://h/p?a%20b=1&z=%26&a%20b=2");
    EXPECT_EQ(HttpForm().appendTo("https://h/p"), "https://h/p");
    // Reply decoding keeps "+" (Base64 text) and leaves malformed escapes alone.
    const auto parsed = HttpForm::parse("res_stat=ok&jsonStr=QUJD+/w==&bad=%G1%4&flag&=v");
    // G is no hex digit and "%4" ends too early, so both escapes stay as text. A field without "="
    // gets an empty value, and one that starts with "=" an empty name. The size check is fatal
    // because the lines below index up to 4.
    ASSERT_EQ(parsed.size(), 5u);
    EXPECT_EQ(parsed[1], (HttpForm::Field{"jsonStr", "QUJD+/w=="}));
    EXPECT_EQ(parsed[2], (HttpForm::Field{"bad", "%G1%4"}));
    EXPECT_EQ(parsed[3], (HttpForm::Field{"flag", ""}));
    EXPECT_EQ(parsed[4], (HttpForm::Field{"", "v"}));
}

TEST_F(HttpTest, FormPostAndQueryArriveIntactAndInOrder) {
    server_.reply("/ikou_ver2/save_json.php", FakeAppServer::Reply::ok("res_stat=ok&savekey=ABCD1234"));
    server_.reply("/api/get.php", FakeAppServer::Reply{500, "broken"});
    // A save upload is far larger than a typical form: 100 KB must arrive whole.
    const std::string save = "U1FMaXRl+/Zm9y" + std::string(100000, 'Q') + "==";
    // The values hold the characters that would break a form if sent raw: "+", "/", "=", "&",
    // spaces and multi-byte text.
    const HttpForm form{{"jsonStr", save}, {"savekey", "a&b=c"}, {"note", "空白 と +"}, {"app_id", "106"}};
    const HttpResponse post =
        sendAndWait(HttpRequest::postForm(server_.url("/ikou_ver2/save_json.php?xram=7&xtime=1"), form));
    ASSERT_EQ(post.outcome, Outcome::Completed) << post.error;
    EXPECT_EQ(post.status, 200);
    EXPECT_EQ(post.body, "res_stat=ok&savekey=ABCD1234");

    const HttpResponse get = sendAndWait(
        HttpRequest::get(HttpForm{{"z", "1"}, {"a", "x y"}, {"m", "#3"}}.appendTo(server_.url("/api/get.php"))));
    ASSERT_EQ(get.outcome, Outcome::Completed) << get.error;
    EXPECT_EQ(get.status, 500);  // an HTTP error status is still an answer
    EXPECT_EQ(get.body, "broken");

    // The requests are examined after both answers are in, so the record is complete and its order
    // is the order of sending.
    const auto reqs = server_.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].path, "/ikou_ver2/save_json.php");
    EXPECT_EQ(reqs[0].form, form.fields());
    // The decoded fields and the raw body are both compared: the first shows that the values
    // survive, the second that the bytes on the wire are exactly what encode gives.
    EXPECT_EQ(reqs[0].body, form.encode());
    EXPECT_EQ(reqs[0].queryValue("xram"), "7");
    EXPECT_EQ(reqs[1].method, "GET");
    EXPECT_EQ(reqs[1].query, (std::vector<std::pair<std::string, std::string>>{{"z", "1"}, {"a", "x y"}, {"m", "#3"}}));
    // Not a strict comparison, since both requests may arrive within the same millisecond.
    EXPECT_LE(reqs[0].atMs, reqs[1].atMs);
}

TEST_F(HttpTest, FailuresAreToldApart) {
    server_.reply("/slow", FakeAppServer::Reply::delayed(3000, "late"));
    server_.reply("/reset", FakeAppServer::Reply::reset());
    // Replies are used up in turn: the first request is reset, the next gets "second". The IoError
    // expected below therefore also shows that the client does not retry by itself; the request
    // after the loop picks up the second reply.
    server_.script("/flaky", {FakeAppServer::Reply::reset(), FakeAppServer::Reply::ok("second")});
    // A short time-out only where it should run out, so that a loaded machine cannot turn the
    // other cases into time-outs.
    const struct {
        std::string url;
        int64_t timeoutMs;
        Outcome expected;
    } cases[] = {
        {server_.url("/slow"), 300, Outcome::Timeout},
        {server_.url("/reset"), 5000, Outcome::IoError},
        {server_.url("/flaky"), 5000, Outcome::IoError},
        {"http://127.0.0.1:1/", 5000, Outcome::IoError},  // nothing listens
        {server_.url("/unscripted"), 5000, Outcome::Completed},
    };
    // All at once: the client runs them side by side.
    std::vector<std::shared_ptr<std::optional<HttpResponse>>> slots;
    // Slots are filled in the order of the cases, so index i means the same request in both lists
    // whichever answer comes first.
    for (const auto& c : cases) slots.push_back(send(HttpRequest::get(c.url, c.timeoutMs)));
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& s : slots) {
            if (!s->has_value()) return false;
        }
        return true;
    }));
    for (size_t i = 0; i < slots.size(); ++i) {
        const HttpResponse& r = slots[i]->value();
        EXPECT_EQ(r.outcome, cases[i].expected) << cases[i].url << ": " << r.error;
        EXPECT_EQ(r.url, cases[i].url);
        if (r.outcome != Outcome::Completed) {
            EXPECT_FALSE(r.error.empty());
        }
    }
    // Index 4 is the unscripted path: the server answers 404, which counts as Completed because a
    // reply did arrive.
    EXPECT_EQ(slots[4]->value().status, 404);
    EXPECT_EQ(sendAndWait(HttpRequest::get(server_.url("/flaky"))).body, "second");

    // A CA file that cannot be loaded fails the TLS set-up, not the connection.
    HttpClient::setCaFile("/nonexistent/ca.pem");
    auto tls = send(HttpRequest::get("https://127.0.0.1:" + std::to_string(server_.port()) + "/", 5000));
    // The setting is static, and a failing ASSERT_TRUE leaves the test early. Replacing the path
    // before that point keeps it from reaching later tests.
    HttpClient::setCaFile("");
    ASSERT_TRUE(pumpUntil([&] { return tls->has_value(); }));
    EXPECT_EQ(tls->value().outcome, Outcome::TlsError) << tls->value().error;
}

// A plain reply can announce its length up front, while a chunked one does not, so there the cap
// has to be enforced as the data comes in. Both forms must give the same result.
TEST_F(HttpTest, AReplyBodyBeyondTheCapFailsTheRequest) {
    const std::string body(10000, 'b');
    FakeAppServer::Reply chunked = FakeAppServer::Reply::ok(body);
    chunked.chunked = true;
    server_.reply("/sized", FakeAppServer::Reply::ok(body));
    server_.reply("/chunked", chunked);
    for (const char* path : {"/sized", "/chunked"}) {
        SCOPED_TRACE(path);
        HttpRequest req = HttpRequest::get(server_.url(path), 5000);
        // The cap is inclusive: 10000 bytes pass with a cap of 10000 and fail with 9999. On
        // failure the body is empty, so a cut-off reply cannot be taken for a whole one.
        req.maxBodyBytes = body.size();
        const HttpResponse fits = sendAndWait(req);
        EXPECT_EQ(fits.outcome, Outcome::Completed) << fits.error;
        EXPECT_EQ(fits.body, body);
        req.maxBodyBytes = body.size() - 1;
        const HttpResponse over = sendAndWait(req);
        EXPECT_EQ(over.outcome, Outcome::IoError);
        EXPECT_EQ(over.error, "the reply body exceeds 9999 bytes");
        EXPECT_TRUE(over.body.empty());
    }
    // The default takes a 32 MiB save as percent-encoded Base64.
    EXPECT_GE(HttpRequest{}.maxBodyBytes, (32ull << 20) * 4);
}

TEST_F(HttpTest, PlainHttpOnlyToLoopback) {
    const struct {
        std::string url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8080/a", true},
        {"http://127.255.1.2/", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:99/", true},
        {"https://example.com/a", true},
        {"http://example.com/a", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://127.0.0.1@example.com/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    // An empty reason means the URL may be requested. The whole 127 block counts as loopback, in
    // IPv4. The host is judged as a whole: one that merely begins with a loopback address is
    // refused, and so is one where that address stands before "@", which makes it user
    // information.
    for (const auto& c : cases) EXPECT_EQ(HttpClient::refusalReason(c.url).empty(), c.allowed) << c.url;

    // With a proxy from the environment pointing at the fake server, any request that went out
    // for example.com would arrive there.
    ScopedEnv proxy("http_proxy", server_.url(""));
    server_.reply("/ok", FakeAppServer::Reply::ok("direct"));
    auto refused = send(HttpRequest::get("http://example.com/ikou_ver2/get_savekey.php"));
    EXPECT_FALSE(refused->has_value());  // never inside send
    EXPECT_EQ(client_.msUntilPoll(), 0) << "an answer waits: the loop wakes at once";
    // Pumping for this answer delivers the refused one too, so the refusal can be checked right
    // after without a wait of its own.
    const HttpResponse local =
        sendAndWait(HttpRequest::get("http://localhost:" + std::to_string(server_.port()) + "/ok"));
    ASSERT_TRUE(refused->has_value());
    EXPECT_EQ(refused->value().outcome, Outcome::Refused) << refused->value().error;
    EXPECT_EQ(local.body, "direct");
    ASSERT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(server_.requests()[0].path, "/ok");
}

TEST_F(HttpTest, CancelledAndOrphanedRequestsNeverCallBack) {
    server_.reply("/slow", FakeAppServer::Reply::delayed(150, "late"));
    server_.reply("/ok", FakeAppServer::Reply::ok("ok"));
    int calls = 0;
    EXPECT_EQ(client_.msUntilPoll(), -1) << "idle: the client asks for no pump";
    const HttpClient::Id cancelled =
        client_.send(HttpRequest::get(server_.url("/ok")), [&](const HttpResponse&) { ++calls; });
    // Cancelling takes effect at once: the request is no longer pending before any pump has run.
    client_.cancel(cancelled);
    EXPECT_FALSE(client_.pending(cancelled));
    auto owner = std::make_unique<rt::Lifetime>();
    const HttpClient::Id orphan = client_.send(
        HttpRequest::get(server_.url("/slow")), [&](const HttpResponse&) { ++calls; }, owner->token());
    // Ending the owner is not the same as cancelling. The callback is dropped, but the request may
    // stay pending until its transfer ends, so the wait below also watches the orphan's id.
    owner.reset();
    auto last = send(HttpRequest::get(server_.url("/ok")));
    EXPECT_EQ(client_.msUntilPoll(), rt::kPollerDefaultMs) << "in flight: polled at a steady pace";
    ASSERT_TRUE(pumpUntil([&] { return last->has_value() && !client_.pending(orphan); }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client_.pendingCount(), 0u);
    EXPECT_EQ(client_.msUntilPoll(), -1);

    // A client destroyed by its own callback delivers nothing more (both answers are due in one pump).
    auto doomed = std::make_unique<HttpClient>();
    int doomedCalls = 0;
    for (int i = 0; i < 2; ++i) {
        // Plain HTTP to a remote host is refused without any network traffic, so both answers are
        // ready for the same pump. The first callback destroys the client while it is still
        // delivering; a second delivery would raise the count to 2.
        doomed->send(HttpRequest::get("http://example.com/"), [&](const HttpResponse&) {
            ++doomedCalls;
            doomed.reset();
        });
    }
    rt::pumpMain();
    EXPECT_EQ(doomedCalls, 1);
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(HttpTest, NamesUnderInvalidAnswerAtOnceWithoutALookUp) {
    // The reserved top-level name has to be recognised in upper case, with a trailing dot and in
    // front of a port.
    for (const char* url : {"https://app.polkamore.invalid/api", "https://INVALID./x", "https://a.b.invalid:8443/"}) {
        auto slot = send(HttpRequest::get(url));
        rt::pumpMain();  // answered at the first pump: no resolver ran
        ASSERT_TRUE(slot->has_value()) << url;
        EXPECT_EQ((*slot)->outcome, Outcome::IoError) << url;
        EXPECT_NE((*slot)->error.find("resolve host"), std::string::npos) << (*slot)->error;
    }
}

// Leaving the program: a transfer still waiting for a name look-up (or a connection) is left
// behind, so destroying its client returns at once instead of waiting for the network to give up.
TEST(HttpExitTest, AbandonedTransfersLetTheClientGoAtOnce) {
    auto client = std::make_unique<HttpClient>();
    int calls = 0;
    // One URL gets stuck at the name look-up, the other at the connection, so both stages are
    // covered. The request time-out of 30 seconds is far above the 2 second limit below and cannot
    // be what ends the wait.
    for (const char* url : {"https://unreachable.polkamore.test/api", "https://10.255.255.1/api"}) {
        HttpRequest req = HttpRequest::get(url);
        req.timeoutMs = 30000;
        client->send(req, [&](const HttpResponse&) { ++calls; });
    }
    rt::pumpMain();  // the transfers start: look-up and connection under way
    HttpClient::abandonPending();
    // The clock starts after abandonPending, so the time measured is that of the client's
    // destructor.
    const auto t0 = std::chrono::steady_clock::now();
    client.reset();
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(waited, std::chrono::seconds(2)) << "a look-up times out after 5 to 20 seconds";
    EXPECT_EQ(calls, 0);
}

}  // namespace
