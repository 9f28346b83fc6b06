/*
 * Exercises event reporting through the running application: SysUtil calls fill a queue, frames
 * take events out one at a time, and the fake server keeps the requests, whose prefix field shows
 * the event name. Tests run frames until the traffic has settled and move the clock for the retry
 * delay. Waiting events and the names of delivered unique ones are kept in stored data, so they
 * outlast stop() and a new start. A repeated unique event is still queued and is dropped when its
 * turn comes.
 */
#include "services/MyAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ApiHelper.h"
#include "services/MyAnalyticsEvent.h"
#include "services/MyDB.h"
#include "services/ServiceAppFixture.h"
#include "storage/BaseSharedObject.h"
#include "support/LogCapture.h"

using city::MyAnalyticsEvent;
using city::SysUtil;
using testsupport::FakeAppServer;
using testsupport::pumpUntil;

namespace {
constexpr const char* kPath = "/api_v1/send_event_ver2.php";

std::vector<std::string> prefixes(const std::vector<FakeAppServer::Request>& reqs) {
    std::vector<std::string> out;
    for (const auto& r : reqs) out.push_back(r.queryValue("prefix"));
    return out;
}
}  // namespace

TEST(MyAnalyticsEventTest, StoredFormsAndShortStageNames) {
    struct Case {
        const char* stored;
        const char* name;
        const char* shortName;
        bool unique, stage;
    };
    // The first character tells the kind: "*" for unique, "#" for a stage event in short form,
    // none for a plain one. "#T012B" opens up into Total, 012 and Begin, and toString() must give
    // the stored text back unchanged.
    for (const Case& c :
         {Case{"*A", "A", "A", true, false}, Case{"#F001C", "Stage-First-001-Clear", "F001C", false, true},
          Case{"#T012B", "Stage-Total-012-Begin", "T012B", false, true}, Case{"B-1", "B-1", "B-1", false, false}}) {
        const MyAnalyticsEvent e = MyAnalyticsEvent::createFrom(c.stored);
        EXPECT_EQ(e.eventName, c.name) << c.stored;
        EXPECT_EQ(e.shortName, c.shortName) << c.stored;
        EXPECT_EQ(e.isUnique, c.unique) << c.stored;
        EXPECT_EQ(e.isStageEvent, c.stage) << c.stored;
        EXPECT_EQ(e.toString(), c.stored);
    }
    // The other direction: the short name is derived from the full one, first letters around the
    // number.
    EXPECT_EQ(MyAnalyticsEvent("Stage-First-007-Clear", false, true).shortName, "F007C");
    EXPECT_EQ(MyAnalyticsEvent("Stage-First-007-Clear", false, true).toLogString(), "Stage-First-007-Clear(Stage)");
    EXPECT_EQ(MyAnalyticsEvent("U", true).toLogString(), "U(Unique)");
}

class MyAnalyticsTest : public testsupport::ServiceAppTest {
protected:
    /// Starts on iOS and waits until the install report has written its record.
    void startIos() {
        start(rt::DeviceProfile::ios());
        // ASSERT_TRUE needs a void function and leaves only this helper when it fails. The wait
        // lets the start settle before a test queues events of its own.
        ASSERT_TRUE(framesUntil([&] { return app->system_so->data.get("install").toInt() == 1; }));
    }
    /// Frames until the queue is empty and nothing is in flight.
    bool drained() {
        return framesUntil([&] {
            // Both conditions are needed, because the queue is already empty while its last event
            // is still on its way.
            return analytics().DEBUG_getWaitingQueueCount() == 0 && analytics().DEBUG_getSendingEventName().empty();
        });
    }
};

TEST_F(MyAnalyticsTest, EventsGoOutOneAtATimeInQueueOrder) {
    // The delay makes overlap visible: a second request sent before the first reply would arrive
    // less than 150 ms after it.
    server.reply(kPath, FakeAppServer::Reply::delayed(150, "ok"));
    startIos();
    testsupport::LogCapture log;
    SysUtil::sendEvent("Stage_Clear_001");
    // A space, "&" and "@" are refused before queueing, so these three do not appear in the count
    // below.
    for (const char* bad : {"event 01", "event&01", "event@01"}) SysUtil::sendEvent(bad);
    SysUtil::sendEventUnique("U1");
    SysUtil::sendEventUnique("U1");
    SysUtil::sendEvent("Lvup", 5);
    EXPECT_TRUE(
        log.has("[MyAnalytics] <WARNING> sendEvent() @ 使用不可の文字が含まれているためイベントのため送信しません。 "
                "Event: event&01"));
    // The four are the stage event, both copies of U1 and Lvup: duplicates are sorted out at
    // sending time, not here.
    EXPECT_EQ(analytics().DEBUG_getWaitingQueueCount(), 4u);
    ASSERT_TRUE(drained());

    const auto reqs = sent(kPath);
    // The second copy of the unique event was dropped without a request.
    EXPECT_EQ(prefixes(reqs), (std::vector<std::string>{"Stage-Clear-001", "U1", "Lvup-005"}));
    for (size_t i = 1; i < reqs.size(); ++i) EXPECT_GE(reqs[i].atMs - reqs[i - 1].atMs, 150) << "one at a time";
    std::vector<std::string> keys;
    for (const auto& [k, v] : reqs[0].query) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"app_id", "os", "v_no", "event_user_kubun", "install_date", "prefix", "rnd"}));
    EXPECT_EQ(reqs[0].queryValue("app_id"), "106");
    EXPECT_EQ(reqs[0].queryValue("os"), "1");
    EXPECT_EQ(reqs[0].queryValue("event_user_kubun"), "1");
    // Computed from the fixture's clock, since the real date would not match what the application
    // saw.
    EXPECT_EQ(reqs[0].queryValue("install_date"), city::MyDB::dayLabel(clock_.wallMs()));
    EXPECT_EQ(app->so->data.get("System.SentUniqueEvents").toString(), "U1");
}

TEST_F(MyAnalyticsTest, AFailedSendIsRetriedEvery30SecondsAndHoldsTheQueue) {
    server.script(kPath, {FakeAppServer::Reply::reset(), FakeAppServer::Reply::ok("ok")});
    startIos();
    SysUtil::sendEvent("A");
    SysUtil::sendEvent("B");
    ASSERT_TRUE(framesUntil([&] { return analytics().api()->retryPending(); }));
    advance(29000, 1000);
    // Gives a request sent too early the chance to reach the server before the count is checked.
    pumpUntil([] { return false; }, 50);
    EXPECT_EQ(sent(kPath).size(), 1u);
    advance(1000);
    ASSERT_TRUE(framesUntil([&] { return sent(kPath).size() == 3; }));
    const auto reqs = sent(kPath);
    // B goes out after the second A has been answered, so one failing event holds back those
    // behind it and the order is kept.
    EXPECT_EQ(prefixes(reqs), (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_EQ(reqs[0].query.size(), reqs[1].query.size());  // the same address with a fresh rnd
}

TEST_F(MyAnalyticsTest, APauseStoresTheQueueWithTheEventInFlightAtItsHead) {
    server.reply(kPath, FakeAppServer::Reply::ok("ok"));
    startIos();
    SysUtil::sendEventUnique("U");
    ASSERT_TRUE(drained());

    // Three seconds keep "A" in flight long enough for the pause to catch it.
    server.reply(kPath, FakeAppServer::Reply::delayed(3000, "ok"));
    SysUtil::sendEvent("A");
    SysUtil::sendStageClearEvent(1, false);  // first-time and total forms
    SysUtil::sendEventUnique("U");
    ASSERT_TRUE(framesUntil([&] { return analytics().DEBUG_getSendingEventName() == "A"; }));
    app->mainShori->deactivate(false);
    // "A" had already left the queue and returns to its head, so an unanswered event is not lost.
    // "*U" is stored although it was delivered before; the check for that comes at sending time.
    EXPECT_EQ(app->so->data.get("System.SendWaitingEvents").toString(), "A,#F001C,#T001C,*U");
    EXPECT_EQ(analytics().DEBUG_getSendingEventName(), "");

    // The next run loads the stored queue and sends it; the unique event delivered before is dropped.
    stop();
    stage_->setFrameRate(20);  // a new process starts with a running stage
    server.reply(kPath, FakeAppServer::Reply::ok("ok"));
    // Cleared between the runs, so that the list below holds requests of the second run alone.
    server.clearRequests();
    startIos();
    ASSERT_TRUE(drained());
    EXPECT_EQ(prefixes(sent(kPath)), (std::vector<std::string>{"A", "Stage-First-001-Clear", "Stage-Total-001-Clear"}));
    // Kept without the "#" mark and apart from the other unique names; the total form is not
    // recorded, as it may be sent again.
    EXPECT_EQ(app->so->data.get("System.SentUniqueStageEvents").toString(), "F001C");

    // A first-time stage event is sent once per installation; the total one every time.
    server.clearRequests();
    SysUtil::sendStageClearEvent(1, false);
    ASSERT_TRUE(drained());
    EXPECT_EQ(prefixes(sent(kPath)), (std::vector<std::string>{"Stage-Total-001-Clear"}));
}

TEST_F(MyAnalyticsTest, OnTheDesktopNothingIsSentAndEventsCountAsDelivered) {
    // Without a profile the application runs as on the desktop, where the queue has to drain with
    // no request at all.
    start();
    SysUtil::sendEventUnique("D1");
    SysUtil::sendStageStartEvent(3, true);
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sent(kPath).empty());
    EXPECT_EQ(app->so->data.get("System.SentUniqueEvents").toString(), "D1");
    // Recorded as delivered though nothing was sent, under the short name for stage 3, first time,
    // Begin.
    EXPECT_EQ(app->so->data.get("System.SentUniqueStageEvents").toString(), "F003B");
}
