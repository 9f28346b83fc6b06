#include <gtest/gtest.h>

#include <algorithm>

#include "ads/InterAdMC.h"
#include "app/AppFixture.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "rules/TextManager.h"
#include "runtime/Bitmap.h"
#include "storage/BaseSharedObject.h"
#include "support/LogCapture.h"

using city::MainShori;
using testsupport::AppTest;

namespace {
size_t indexOf(const std::vector<std::string>& lines, const std::string& part) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return i;
    return lines.size();
}
}  // namespace

TEST_F(AppTest, StartsInItsFixedOrderAndShowsTheTitle) {
    testsupport::LogCapture log;
    start();
    // Stores, hub and services exist before the managers; the title change is queued last.
    ASSERT_TRUE(app->so && app->system_so && app->game_so && app->archive_so);
    EXPECT_EQ(app->fps, 20);
    EXPECT_EQ(app->appStage().frameRate(), 20);
    EXPECT_EQ(app->appStage().color(), 0u);
    const size_t optIn = indexOf(log.lines, "initAfterOptIn() @");
    const size_t houchi = indexOf(log.lines, "放置時チェックを ON");
    const size_t policy = indexOf(log.lines, "interAdCheckCallback");
    ASSERT_LT(optIn, houchi);
    ASSERT_LT(houchi, policy);
    EXPECT_EQ(indexOf(log.lines, "[Main] appStartCallback() @ アプリ起動。"),
              log.lines.size());  // not before the covered screen

    // First launch: flags, new-user mark and push setting are stored.
    EXPECT_EQ(app->system_so->data.get("ini").toInt(), 1);
    EXPECT_EQ(app->system_so->data.get("review").toInt(), 0);
    EXPECT_EQ(app->system_so->data.get("pushNg").toInt(), 0);
    EXPECT_EQ(app->so->data.get("System.EventUserKubun").toInt(), 1);

    // The one-time gate of the first change: 8 frames of fade-out, the swap, then 2 frames in 100 ms.
    const int took = runUntilStarted<city::TitleScene>();
    EXPECT_EQ(took, 11);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l == "[Main] appStartCallback() @ アプリ起動。"; }),
              1);
    EXPECT_EQ(app->pro->missionList.size(), 10u) << "every master text was parsed before the title was built";
    EXPECT_EQ(app->adManager->getLastInterChangeCnt(), 0) << "the first change has no previous scene";
    EXPECT_EQ(app->adManager->zengamenCnt, 1) << "the title shows the full-screen promotion once";
    EXPECT_TRUE(app->sceneController->loading->isShown());  // fading in
    frames(8);
    EXPECT_FALSE(app->sceneController->loading->isShown());
}

// The fixed order, seen where a step depends on one before it, and the queue of the master texts.
TEST_F(AppTest, EachStepFindsWhatTheStepsBeforeItMadeAndTheTextsAreQueuedInOrder) {
    start();
    const double closeY = app->adManager->interAdScreen()->findChild("close_btn")->y();
    std::vector<std::string> queued(city::TextManager::MASTER_FILES.begin(), city::TextManager::MASTER_FILES.end());
    EXPECT_EQ(app->textManager->fileNames(), queued);
    EXPECT_EQ(queued.front(), "1jutakuElem.txt");
    EXPECT_EQ(queued[5], "1jutakuHouchi.txt");
    EXPECT_EQ(queued[13], "fieldLvElem.txt");
    EXPECT_EQ(queued.back(), "SpecialNews.txt");
    // A main store left in the old key format: the key migration sees it only when the stores are open.
    app->so->data["system_qm_user_id"] = "abcdefghABCDEFGH";
    app->so->data["System.MigrationNo"] = 0;
    app->so->flush();
    stop();

    start(rt::DeviceProfile::ios(750, 1334));  // 150 units taller than the stage
    EXPECT_EQ(app->so->data.get("System.QMUserId").toString(), "abcdefghABCDEFGH");
    EXPECT_EQ(app->so->data.get("System.MigrationNo").toInt(), 1);
    // The rules object existed when the static interstitial was made: its parts sit half the extra lower.
    EXPECT_DOUBLE_EQ(app->adManager->interAdScreen()->findChild("close_btn")->y(), closeY + 75);
    EXPECT_FALSE(app->savedata) << "the game state waits for the covered screen";
}

TEST_F(AppTest, LaterStartsKeepTheFirstLaunchFlags) {
    start();
    app->system_so->data["review"] = 1;
    app->setPushNg(5);
    EXPECT_EQ(app->pushNg(), 1);
    stop();
    start();
    EXPECT_EQ(app->system_so->data.get("review").toInt(), 1);
    EXPECT_EQ(app->pushNg(), 1);
}

TEST_F(AppTest, VisibleAreaAndBlackBandsFollowTheScreen) {
    struct Case {
        int w, h;
        int displayWidth, displayHeight, originalHeight;
        bool kuroobi;
        double scale;
    };
    const Case cases[] = {
        {640, 960, 640, 960, 960, false, 1},
        {1536, 2048, 720, 960, 960, false, 1536.0 / 720},
        {750, 1334, 640, 1110, 1138, true, 1.171875},
        {1170, 2532, 640, 1110, 1385, true, 1.828125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        start(rt::DeviceProfile::ios(c.w, c.h));
        EXPECT_EQ(app->displayWidth, c.displayWidth);
        EXPECT_EQ(app->displayHeight, c.displayHeight);
        EXPECT_EQ(MainShori::originalDisplayHeight, c.originalHeight);
        EXPECT_EQ(MainShori::kuroobiFlg, c.kuroobi);
        EXPECT_DOUBLE_EQ(MainShori::screenScale, c.scale);
        const auto& top = app->sceneController->topBand();
        EXPECT_EQ(top != nullptr, c.kuroobi);
        if (c.kuroobi) {
            // Each band overlaps the visible area by one unit.
            const auto& bottom = app->sceneController->bottomBand();
            EXPECT_DOUBLE_EQ(top->y(), -224);
            EXPECT_DOUBLE_EQ(top->y() + top->height(), -74);
            EXPECT_DOUBLE_EQ(bottom->y(), 1034);
            EXPECT_DOUBLE_EQ(bottom->y() + bottom->height(), 1184);
        }
        stop();
    }
}

TEST_F(AppTest, BlackBandsCoverTheWholeMarginOfVeryTallScreens) {
    start(rt::DeviceProfile::ios(1080, 2400));  // 640 x 1422 uncapped
    const double margin = (MainShori::originalDisplayHeight - 960) / 2;
    const auto& top = app->sceneController->topBand();
    const auto& bottom = app->sceneController->bottomBand();
    ASSERT_TRUE(top && bottom);
    EXPECT_LE(top->y(), -margin);
    EXPECT_DOUBLE_EQ(top->y() + top->height(), -74);
    EXPECT_GE(bottom->y() + bottom->height(), 960 + margin);
    // Bands stay above the scenes and the overlay (the in-house promotion the title starts may lie above them).
    runUntilStarted<city::TitleScene>();
    const int scene = app->getChildIndex(app->sceneController->getStartScene().get());
    const int overlay = app->getChildIndex(app->sceneController->loading.get());
    EXPECT_EQ(app->getChildIndex(top.get()), app->getChildIndex(bottom.get()) - 1);
    EXPECT_GT(app->getChildIndex(top.get()), std::max(scene, overlay));
}

TEST_F(AppTest, TheDesktopWindowIsBandedOnEverySideForAnyShapeItTakesLater) {
    start(rt::DeviceProfile::desktop(640, 960));  // a 2:3 window: nothing beyond the stage yet
    const auto& c = *app->sceneController;
    ASSERT_TRUE(c.topBand() && c.bottomBand() && c.leftBand() && c.rightBand());
    auto box = [&](const std::shared_ptr<rt::Bitmap>& b) { return b->getBounds(app.get()); };
    // Edge to edge with the stage, each reaching far beyond it.
    EXPECT_DOUBLE_EQ(box(c.topBand()).bottom(), 0);
    EXPECT_LE(box(c.topBand()).top(), -1000);
    EXPECT_DOUBLE_EQ(box(c.bottomBand()).top(), 960);
    EXPECT_GE(box(c.bottomBand()).bottom(), 1960);
    EXPECT_DOUBLE_EQ(box(c.leftBand()).right(), 0);
    EXPECT_LE(box(c.leftBand()).left(), -1000);
    EXPECT_DOUBLE_EQ(box(c.rightBand()).left(), 640);
    EXPECT_GE(box(c.rightBand()).right(), 1640);
    EXPECT_LE(box(c.leftBand()).top(), -1000);
    EXPECT_GE(box(c.leftBand()).bottom(), 1960);
}

TEST_F(AppTest, TheDesktopBuildShowsTheStageWhateverTheWindow) {
    stage_->setWindowSize(1600, 900);
    start(rt::DeviceProfile::desktop(1920, 1080));
    EXPECT_EQ(app->displayWidth, 640);
    EXPECT_EQ(app->displayHeight, 960);
    EXPECT_DOUBLE_EQ(MainShori::screenScale, 1);
    EXPECT_FALSE(MainShori::kuroobiFlg);
    EXPECT_EQ(app->isOS(), "Unknown");
}
