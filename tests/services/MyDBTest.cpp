#include "services/MyDB.h"

#include <gtest/gtest.h>

#include <string>

#include "services/ServiceAppFixture.h"
#include "storage/BaseSharedObject.h"

using city::MyDB;
using testsupport::FakeAppServer;
using testsupport::pumpUntil;

namespace {
constexpr const char* kPath = "/install/city_install.php";
constexpr int64_t kDayMs = 86400000;
}  // namespace

/// The application's own start-up report (`_install` with the system store) against the fake server.
class MyDBTest : public testsupport::ServiceAppTest {
protected:
    rt::Value& record(const char* key) { return app->system_so->data[key]; }
    /// Starts a run and pumps until its report has ended (or `settleMs` passed when none is sent).
    void run(int64_t settleMs = 100) {
        start();
        pumpUntil([&] { return app->myDB->install_chu == 0; }, settleMs);
    }
};

TEST_F(MyDBTest, InstallOnceThenAtMostOneDailyReportPerDay) {
    server.reply(kPath, FakeAppServer::Reply{404, "not read"});  // any reply counts
    run(3000);
    ASSERT_EQ(sent(kPath).size(), 1u);
    const auto ini = sent(kPath)[0];
    EXPECT_EQ(ini.queryValue("mode"), "ini");
    EXPECT_EQ(ini.queryValue("os"), "2");
    EXPECT_EQ(ini.queryValue("app_id"), "106");
    EXPECT_EQ(ini.queryValue("install_date"), "");
    const int ram = std::stoi(ini.queryValue("ram"));
    EXPECT_TRUE(ram >= 1 && ram <= 99999);
    const std::string day1 = MyDB::dayLabel(clock_.wallMs());
    EXPECT_EQ(record("install").toInt(), 1);
    EXPECT_EQ(record("install_date_label").toString(), day1);
    EXPECT_EQ(record("active_label").toString(), day1);

    // Later the same day: nothing is sent, and this run asks no more.
    stop();
    run();
    EXPECT_EQ(sent(kPath).size(), 1u);
    EXPECT_EQ(app->myDB->install_chu, 1);

    // The next day: one daily report naming the install day; only the active day changes.
    stop();
    clock_.advance(kDayMs);
    run(3000);
    ASSERT_EQ(sent(kPath).size(), 2u);
    const auto act = sent(kPath)[1];
    EXPECT_EQ(act.queryValue("mode"), "act");
    EXPECT_EQ(act.queryValue("install_date"), day1);
    std::vector<std::string> keys;
    for (const auto& [k, v] : act.query) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ram", "os", "mode", "app_id", "install_date"}));
    EXPECT_EQ(record("install_date_label").toString(), day1);
    EXPECT_EQ(record("active_label").toString(), MyDB::dayLabel(clock_.wallMs()));
}

TEST_F(MyDBTest, ATimedOutOrFailedReportWritesNothingAndTheNextStartTriesAgain) {
    server.reply(kPath, FakeAppServer::Reply::delayed(400, "late"));
    start();
    ASSERT_TRUE(pumpUntil([&] { return sent(kPath).size() == 1; }));
    advance(MyDB::TIMEOUT_MS, 1000);  // the report's time-out on the game clock
    EXPECT_EQ(app->myDB->install_chu, 0);
    pumpUntil([] { return false; }, 700);  // the late reply finds the request closed
    EXPECT_TRUE(record("install").isUndefined());

    stop();
    server.reply(kPath, FakeAppServer::Reply::reset());
    run(3000);
    ASSERT_EQ(sent(kPath).size(), 2u);
    EXPECT_EQ(sent(kPath)[1].queryValue("mode"), "ini");
    EXPECT_TRUE(record("install").isUndefined());
}

TEST_F(MyDBTest, AnInstallRecordWithoutItsDaySendsNothing) {
    start();
    pumpUntil([&] { return app->myDB->install_chu == 0; }, 3000);
    server.clearRequests();
    MyDB db;
    auto store = app->system_so;
    store->data["install"] = 1;
    store->data["active_label"] = "2000-01-01";
    store->data.remove("install_date_label");
    db._install(store);
    pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(sent(kPath).empty());
    EXPECT_EQ(db.install_chu, 1);
}

TEST(MyDBLabel, MonthAndDayArePaddedToTwoDigits) {
    std::tm tm{};
    tm.tm_year = 2025 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 9;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    EXPECT_EQ(MyDB::dayLabel(static_cast<int64_t>(std::mktime(&tm)) * 1000), "2025-03-09");
}
