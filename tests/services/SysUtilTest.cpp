/*
 * Checks SysUtil inside a running application: the addresses it opens, the masking of those
 * addresses in the log, the event names it queues and the values it keeps between calls and runs.
 * Each test calls start() first, then reads the outcome from `opened`, the captured log, the back
 * of the analytics queue or a getter. Expected addresses use the fake server's port, which the
 * base fixture has already put into the domain setting.
 */
#include "services/SysUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/HttpForm.h"
#include "services/ServiceAppFixture.h"
#include "storage/BaseSharedObject.h"
#include "support/LogCapture.h"

using city::SysUtil;
using testsupport::pumpUntil;

class SysUtilTest : public testsupport::ServiceAppTest {
protected:
    std::string host() const { return "https://127.0.0.1:" + std::to_string(server.port()); }
};

TEST_F(SysUtilTest, LinksOpenTheMakersPagesOverHttps) {
    start();
    // The indices below must count only the four calls that follow.
    opened.clear();
    SysUtil::openPrivacyPolicy();
    SysUtil::openReview();
    SysUtil::openLineFriend();
    SysUtil::openContact();
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], "https://" + SysUtil::webDomain() + "/app_p/privacy.html");
    EXPECT_EQ(opened[1], host() + "/api_v1/review.php?app_id=106");
    EXPECT_EQ(opened[2], host() + "/qm-friend?106-banner");
    // Only the beginning is compared, since the value of app_ver is left open; the app name has to
    // arrive percent-encoded.
    EXPECT_EQ(opened[3].rfind(host() + "/api_v1/toiawase.php?app_name=%E3%83%9D%E3%83%AB%E3%82%AB%E3%83%A2%E3%82%A2"
                                       "&app_ver=",
                              0),
              0u)
        << opened[3];
    EXPECT_NE(opened[3].find("&qm_user_id=" + SysUtil::getUserId()), std::string::npos);
    EXPECT_EQ(SysUtil::storeRedirectUrl(), host() + "/qm-city");
    EXPECT_EQ(SysUtil::storeRedirectUrl("town"), host() + "/qm-town");
}

TEST_F(SysUtilTest, OffScreenRunsLogAddressesWithoutTheirQueryValues) {
    start();
    // Created after start(), so start-up lines do not count towards the two expected ones.
    testsupport::LogCapture log;
    SysUtil::setUrlOpener(SysUtil::logUrl);
    SysUtil::openContact();
    SysUtil::openPrivacyPolicy();
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0],
              "[SysUtil] openUrl() @ " + host() + "/api_v1/toiawase.php?app_name=***&app_ver=***&qm_user_id=***");
    EXPECT_EQ(log.lines[1], "[SysUtil] openUrl() @ https://" + SysUtil::webDomain() + "/app_p/privacy.html");
    // A value becomes ***, also behind an empty key, and a part without '=' is masked whole, so
    // `b` turns into ***. The fragment is replaced in one piece: a '?' inside it starts no query.
    for (const auto& [url, masked] :
         {std::pair<const char*, const char*>{"https://h/p?a=1&&b&=2#x", "https://h/p?a=***&&***&=***#***"},
          {"https://h/p?", "https://h/p?"},
          {"https://h/p#f?q=1", "https://h/p#***"}})
        EXPECT_EQ(rt::HttpForm::maskQueryValues(url), masked) << url;
}

TEST_F(SysUtilTest, EventHelpersPadNumbersAndCountersStartAtZero) {
    start();
    EXPECT_EQ(SysUtil::getPlayTimeSec(), 0);
    auto& a = analytics();
    struct Case {
        int number;
        unsigned digit;
        const char* stored;
    };
    // A negative number drops the suffix. The digit count is a minimum width, so 1234 at 3 digits
    // stays whole.
    for (const Case& c :
         {Case{-1, 3, "Lvup"}, Case{5, 3, "Lvup-005"}, Case{1234, 3, "Lvup-1234"}, Case{7, 5, "Lvup-00007"}}) {
        SysUtil::sendEvent("Lvup", c.number, c.digit);
        EXPECT_EQ(a.queue().back().toString(), c.stored);
    }
    SysUtil::sendStageHintEvent(2, 10);
    EXPECT_EQ(a.queue().back().toString(), "*hint-002-010");
    SysUtil::sendAfterEvent(4);
    EXPECT_EQ(a.queue().back().toString(), "AfterPart-004");
    SysUtil::sendStageStartEvent(7, false);
    EXPECT_EQ(a.queue().back().toString(), "#T007B");

    app->so->data["System.PlayTimeSec"] = 42;
    app->so->data["System.ISCount"] = 3;
    app->so->data["System.RVCount"] = 2;
    EXPECT_EQ(SysUtil::getPlayTimeSec(), 42);
    EXPECT_EQ(SysUtil::getISViewsCount(), 3);
    EXPECT_EQ(SysUtil::getRVViewsCount(), 2);
    SysUtil::resetPlayData();
    EXPECT_EQ(SysUtil::getPlayTimeSec() + SysUtil::getISViewsCount() + SysUtil::getRVViewsCount(), 0);
}

TEST_F(SysUtilTest, TheDeprecatedUserIdIsMadeOnceAndKept) {
    start();
    const std::string id = SysUtil::getUserId();
    ASSERT_EQ(id.size(), 16u);
    // Plain letters need no escaping when openContact appends the id to its address.
    for (char c : id) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << id;
    EXPECT_EQ(SysUtil::getUserId(), id);
    stop();
    start();
    EXPECT_EQ(SysUtil::getUserId(), id);
}
