// The game scene played as a player plays it: taps on the stage at the places of the real art's
// buttons and cells, and the scene's own frame step between them.
#include <cmath>
#include <functional>

#include "SceneEditFixture.h"
#include "app/MyUtil.h"
#include "field/CellMC.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/Check_pop.h"
#include "menus/Howto_pop.h"
#include "menus/List_pop.h"
#include "menus/LvStatusMC.h"
#include "menus/Notice_pop.h"
#include "menus/Result_pop.h"
#include "menus/Skip_pop.h"
#include "runtime/TextField.h"
#include "scene/Festival_Layer.h"
#include "scene/TutorialLayer.h"
#include "scene/TutorialMovie.h"

using city::GameScene;
using city::Pro;

namespace sceneedit {
namespace {

constexpr int HOUSE = 1, SMALL = 1;

class GameScenePlayTest : public SceneEditTest {
protected:
    void SetUp() override {
        SceneEditTest::SetUp();
        frames(2);  // the frame that closed the first pop-ups was a busy one
        ASSERT_FALSE(game->busy);
    }
    /// The stage point at the middle of what `obj` shows.
    rt::Point centre(const rt::DisplayObject& obj) const {
        const rt::Rectangle r = obj.getBounds(stage_.get());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    /// A tap on the middle of `obj`, then `after` frames.
    void press(const rt::DisplayObject& obj, int after = 2) {
        const rt::Point p = centre(obj);
        tap(p.x, p.y);
        frames(after);
    }
    void pressCell(int row, int col, int after = 2) { press(*field->getCellObject(row, col)->getTouchArea(), after); }
    /// Runs frames until `done` holds (at most `limit`); answers whether it did.
    bool runUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    /// The house catalogue from the footer, then its small house.
    void chooseSmallHouse() {
        press(*game->footer->clip("_in.categoly_btn1"));
        ASSERT_EQ(game->categolyMenu->startFlg, 1);
        press(*game->categolyMenu->patternButton(SMALL));
        ASSERT_EQ(game->putPatternNo, SMALL);
    }
    /// 「決定」 and the confirmation's yes; answers once the sheet has closed.
    void decideAndConfirm() {
        frames(10);  // the decide button has slid in
        press(*game->setti_btn, 4);
        ASSERT_TRUE(game->check_pop && game->check_pop->startFlg == 1) << "the confirmation is open";
        ASSERT_TRUE(runUntil([&] { return game->check_pop->dialog()->clip("yes_btn")->visible(); }, 40));
        frames(10);  // the sheet has slid in
        press(*game->check_pop->dialog()->clip("yes_btn"), 0);
        ASSERT_TRUE(runUntil([&] { return game->check_pop->startFlg == 0 && game->fieldUpDataFlg == 0; }, 100));
        frames(2);
    }
    /// A small house laid at (row, col) and confirmed.
    void buildSmallHouse(int row, int col) {
        ASSERT_NO_FATAL_FAILURE(chooseSmallHouse());
        pressCell(row, col);
        ASSERT_EQ(cell(row, col).tempCategoly, HOUSE);
        ASSERT_NO_FATAL_FAILURE(decideAndConfirm());
        ASSERT_EQ(cell(row, col).categoly(), HOUSE);
    }
    /// Money paid since `money` with `earned` the lifetime earnings at that time.
    double paidSince(double money, double earned) const {
        return money + (sd->getArchiveTotalMoney() - earned) - sd->money();
    }
    int c() const { return sd->CENTER_CELL; }
};

// ---- money ----

TEST_F(GameScenePlayTest, ABuildingThatCompletesByItselfKeepsThePendingPlacementAndTheYesPaysWhatIsBuilt) {
    sd->money(1e6);
    const double price1 = price(HOUSE, SMALL);
    ASSERT_NO_FATAL_FAILURE(buildSmallHouse(c() - 2, c()));
    ASSERT_NE(cell(c() - 2, c()).TimeStamp(), 0) << "under construction";
    ASSERT_NO_FATAL_FAILURE(chooseSmallHouse());
    pressCell(c() + 2, c());
    ASSERT_EQ(cell(c() + 2, c()).tempCategoly, HOUSE);

    clock_.advance(60000);  // the first house's construction time is over
    ASSERT_TRUE(runUntil([&] { return cell(c() - 2, c()).TimeStamp() == 0; }));
    frames(2);  // the commit of the completion
    EXPECT_EQ(cell(c() + 2, c()).tempCategoly, HOUSE) << "the placement is still pending";
    EXPECT_EQ(game->writingFlg, 1);
    EXPECT_DOUBLE_EQ(game->totalSettiCost, price1);

    const double money = sd->money(), earned = sd->getArchiveTotalMoney();
    ASSERT_NO_FATAL_FAILURE(decideAndConfirm());
    EXPECT_EQ(cell(c() + 2, c()).categoly(), HOUSE) << "the yes built the pending house";
    EXPECT_NEAR(paidSince(money, earned), price1, 1e-6);
}

// ---- camera and news ----

TEST_F(GameScenePlayTest, TheGlideToABuildingThatJustCompletedShowsItAboveItsMenu) {
    sd->money(1e6);
    ASSERT_NO_FATAL_FAILURE(buildSmallHouse(c() - 2, c()));
    clock_.advance(60000);
    ASSERT_TRUE(runUntil([&] { return cell(c() - 2, c()).TimeStamp() == 0; }));
    const auto& view = field->getCellObject(c() - 2, c());
    ASSERT_TRUE(view->balloonMC()) << "the completion balloon played";
    frames(60);  // the balloon has ended; its player stays with its box
    pressCell(c() - 2, c(), 0);
    ASSERT_TRUE(runUntil([&] { return game->cell_menu->startFlg == 1; }, 30)) << "the glide opened the menu";
    frames(10);
    const rt::Rectangle building = view->tile()->buildContainer->getBounds(stage_.get());
    const rt::Rectangle menu = game->cell_menu->getBounds(stage_.get());
    ASSERT_GT(building.height, 0);
    EXPECT_LT(building.y + building.height / 2, menu.y) << "the building stands above its menu";
    EXPECT_GT(building.y, 0) << "and on the screen";
}

TEST_F(GameScenePlayTest, ALineShownWhileThePreviousOneStillClosesStands) {
    sd->money(1e6);
    ASSERT_NO_FATAL_FAILURE(buildSmallHouse(c() - 2, c()));  // the committed house announces itself
    ASSERT_EQ(game->newsViewFlg, 2);
    // The next house waits at its confirmation while the first line closes by itself.
    ASSERT_NO_FATAL_FAILURE(chooseSmallHouse());
    pressCell(c() + 2, c());
    frames(10);
    press(*game->setti_btn, 4);
    ASSERT_TRUE(game->check_pop && game->check_pop->startFlg == 1);
    // The yes commits some 20 frames after the tap: tapped 9 frames before the line closes, the
    // second line comes 10 frames into the first one's closing chain, as it reaches its last part.
    ASSERT_TRUE(runUntil([&] { return game->news_cnt >= GameScene::NEWS_AUTO_CLOSE_SPAN - 9; }, 400));
    press(*game->check_pop->dialog()->clip("yes_btn"), 0);
    int closing = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (game->newsViewFlg == 0) ++closing;
            return closing > 0 && game->newsViewFlg == 2;
        },
        100));
    ASSERT_GE(closing, 8);
    ASSERT_LE(closing, 12) << "the second line came within the first one's closing chain";
    frames(30);
    EXPECT_EQ(game->newsViewFlg, 2);
    EXPECT_TRUE(game->newsMC->visible()) << "the old closing chain did not hide the new line";
    EXPECT_TRUE(game->newsMC->clip("_in.naiyouMC")->visible());
    EXPECT_TRUE(game->newsMC->clip("_in.naiyouMC.tfMC")->visible());
}

TEST_F(GameScenePlayTest, ATapOnAClosingLineStaysLatchedAndClosesTheNextLineInItsFirstFrame) {
    sd->money(1e6);
    ASSERT_NO_FATAL_FAILURE(buildSmallHouse(c() - 2, c()));
    frames(20);
    ASSERT_EQ(game->newsViewFlg, 2);
    press(*game->newsMC, 1);
    EXPECT_EQ(game->newsViewFlg, 0) << "a tap on a standing line closes it";
    press(*game->newsMC, 40);  // on the closing line, which then ends its chain
    ASSERT_FALSE(game->newsMC->visible());
    EXPECT_EQ(game->newsCloseFlg, 1) << "the tap stays latched";

    // The second house's line: shown and closed in the frame it came.
    const auto line = game->newsMC->textField("_in.naiyouMC.tfMC.news_txt");
    line->setText("");
    ASSERT_NO_FATAL_FAILURE(chooseSmallHouse());
    pressCell(c() + 2, c());
    frames(10);
    press(*game->setti_btn, 4);
    ASSERT_TRUE(game->check_pop && game->check_pop->startFlg == 1);
    ASSERT_TRUE(runUntil([&] { return game->check_pop->dialog()->clip("yes_btn")->visible(); }, 40));
    frames(10);
    press(*game->check_pop->dialog()->clip("yes_btn"), 0);
    int standing = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (game->newsViewFlg != 0) ++standing;
            return !line->text().empty();
        },
        100))
        << "the second house announced itself";
    EXPECT_EQ(standing, 0);
    EXPECT_EQ(game->newsViewFlg, 0) << "the latched tap closed the line in its first frame";
    EXPECT_EQ(game->newsCloseFlg, 0);
    frames(40);
    EXPECT_FALSE(game->newsMC->visible()) << "its closing chain ran to the end";
}

// ---- HUD, catalogue and festival ----

TEST_F(GameScenePlayTest, TheListScreensVideoButtonIsDimmedWhileTheVideoCools) {
    sd->setRewardMovieTimeStampGEM(static_cast<double>(rt::wallTimeMs()));
    frames(20);
    ASSERT_NEAR(game->douga_btn->colorTransform().redMultiplier, 0.7, 1e-6);
    press(*game->list_btn, 12);
    ASSERT_EQ(game->MODE, GameScene::MODE_LIST);
    EXPECT_EQ(game->list_pop->clip("douga_btn._btn")->currentFrame(), 2) << "the cooling face";
    EXPECT_NEAR(game->list_pop->clip("douga_btn._btn")->colorTransform().redMultiplier, 0.7, 1e-6) << "dimmed";
}

TEST_F(GameScenePlayTest, ADoubleTapOnTheCancelLeavesTheNextCatalogueOpen) {
    ASSERT_NO_FATAL_FAILURE(chooseSmallHouse());
    pressCell(c() - 2, c(), 4);
    press(*game->setti_cancel_btn, 2);
    ASSERT_EQ(game->categolyMenu->startFlg, 0) << "the first tap closed the catalogue";
    press(*game->setti_cancel_btn, 2);  // the second tap lands on the closing button
    ASSERT_EQ(game->categolyMenu->startFlg, 0);
    EXPECT_EQ(cell(c() - 2, c()).tempCategoly, 0);
    press(*game->footer->clip("_in.categoly_btn2"), 5);
    EXPECT_EQ(game->categolyMenu->startFlg, 1) << "the shop catalogue stays open";
    EXPECT_EQ(game->viewCategolyFlg, 2);
}

TEST_F(GameScenePlayTest, AfterAFestivalTheCountdownShowsTheWholeHourAndTheSkipOfferClosesWithTheCatalogue) {
    const auto countdown = [&] { return game->fes_standby_btn->textField("skip_btn.nokori_txt")->text(); };
    ASSERT_EQ(game->festaStandbyCompFlg, 1) << "a new game may hold its festival at once";
    const std::string music = app->soundMaster->sm->currentBGM();
    press(*game->fes_btn);
    ASSERT_EQ(game->MODE, GameScene::MODE_FESTA);
    const auto& result = game->festivalLayer->result();
    bool noticeInFestival = false;
    ASSERT_TRUE(runUntil(
        [&] {
            noticeInFestival |= game->notice_pop && game->notice_pop->startFlg == 1;
            return result && result->status() == 3;
        },
        1500))
        << "the result waits for OK";
    EXPECT_FALSE(noticeInFestival) << "the festival mission's notice waits for the field";
    frames(5);
    press(*result->dialog()->clip("ok_btn"), 0);
    ASSERT_TRUE(runUntil([&] { return game->MODE == GameScene::MODE_FIELD; }, 100));
    EXPECT_EQ(countdown(), "60:00") << "a whole hour to wait";
    EXPECT_TRUE(game->interfaces->visible()) << "the HUD is back";
    EXPECT_EQ(app->soundMaster->sm->currentBGM(), music) << "and the player's music";
    frames(40);
    EXPECT_EQ(countdown().rfind("59:5", 0), 0u) << countdown();
    ASSERT_TRUE(runUntil([&] { return game->notice_pop && game->notice_pop->startFlg == 1; }, 60))
        << "the festival mission's notice";
    frames(20);
    press(*game->notice_pop->clip("_dialog.cancel_btn"), 0);  // 「あとで」
    ASSERT_TRUE(runUntil([&] { return game->notice_pop->startFlg == 0; }, 60));
    frames(2);

    // The skip offer opened by itself; the catalogue hides it, and after the catalogue a tap on the
    // standby button opens the offer again instead of the skip dialog.
    ASSERT_EQ(game->fesCoolSkipFlg, 1);
    press(*game->footer->clip("_in.categoly_btn1"), 3);
    ASSERT_EQ(game->categolyMenu->startFlg, 1);
    press(*game->setti_cancel_btn, 20);
    ASSERT_EQ(game->categolyMenu->startFlg, 0);
    ASSERT_TRUE(game->fes_standby_btn->visible());
    press(*game->fes_standby_btn, 3);
    EXPECT_FALSE(game->skip_pop && game->skip_pop->startFlg == 1) << "no skip dialog from one tap";
    EXPECT_EQ(game->fesCoolSkipFlg, 1) << "the offer is open";
}

TEST_F(GameScenePlayTest, AStoredCountBeyondTheIntegersStillPaysAndNeverTakesMoney) {
    const auto countdown = [&] { return game->fes_standby_btn->textField("skip_btn.nokori_txt")->text(); };
    // Stored end times far outside any date are read as the last date and as the epoch: a wait beyond
    // the integers (the minutes within the hour of 2^31 - 1 seconds show), then a festival ready at once.
    sd->setFestaUseTimeStamp(1e300);
    game->festaStandbyCompFlg = 0;
    frames(21);  // the countdown is written once a second
    EXPECT_EQ(game->festaStandbyCompFlg, 0);
    EXPECT_EQ(game->memento_nokori_sec, 2147483647);
    EXPECT_EQ(countdown(), "14:07");
    EXPECT_TRUE(game->fes_standby_btn->visible());
    sd->setFestaUseTimeStamp(-1e300);
    frames(21);
    ASSERT_EQ(game->festaStandbyCompFlg, 1) << "the epoch: ready";
    EXPECT_TRUE(game->fes_btn->visible());

    // Residents and a shop, so that the city earns.
    build(c() - 2, c(), HOUSE, SMALL);
    build(c() + 2, c(), 2, 1);
    cell(c() - 2, c()).pool_human = 40;
    cell(c() + 2, c()).pool_income = 3;
    sd->_save();
    frames(2);
    ASSERT_GT(sd->ADD_MONEY_PERSEC, 0);
    sd->fesCount(2147483648.0);  // 2^31 festivals, as a damaged or edited save holds
    sd->money(5000);
    press(*game->fes_btn);
    ASSERT_EQ(game->MODE, GameScene::MODE_FESTA);
    const auto& result = game->festivalLayer->result();
    ASSERT_TRUE(runUntil([&] { return result && result->status() == 3; }, 1500)) << "the result waits for OK";
    frames(5);
    const double pay = game->festivalLayer->BONUS_RESULT, money = sd->money();
    EXPECT_GT(pay, 0);
    EXPECT_LE(pay, 1e81);
    press(*result->dialog()->clip("ok_btn"), 0);
    ASSERT_TRUE(runUntil([&] { return game->MODE == GameScene::MODE_FIELD; }, 100));
    EXPECT_GE(sd->money(), money + pay) << "the festival paid";
    EXPECT_GE(sd->fesCount(), 2147483646.0) << "the count stays at the top of its range";
}

TEST_F(GameScenePlayTest, TheMenusArrowGlidesToTheNextBuildingAndReopensOnItAndTheHomeViewRecentres) {
    sd->money(1e6);
    ASSERT_NO_FATAL_FAILURE(buildSmallHouse(c() - 2, c()));
    ASSERT_NO_FATAL_FAILURE(buildSmallHouse(c() + 2, c()));
    frames(20);
    const rt::Point goal{game->cell_menu->x(), game->cell_menu->y() + 20};
    const auto menuCell = [&] { return game->cell_menu->getLoadCellPoint(); };
    pressCell(c() - 2, c(), 0);
    ASSERT_TRUE(runUntil([&] { return game->cell_menu->startFlg == 1; }, 30));
    ASSERT_EQ(menuCell(), (rt::Point{double(c()), double(c() - 2)}));
    frames(10);

    press(*game->cell_menu->clip("normal.next_btn"), 0);
    ASSERT_TRUE(runUntil([&] { return game->moveAssistFlg != 0; }, 10)) << "the arrow starts a glide";
    EXPECT_EQ(game->cell_menu->startFlg, 1) << "the menu stays open while it glides";
    ASSERT_TRUE(runUntil([&] { return game->moveAssistFlg == 0; }, 20));
    frames(1);
    EXPECT_EQ(game->cell_menu->startFlg, 1);
    EXPECT_EQ(menuCell(), (rt::Point{double(c()), double(c() + 2)})) << "reopened on the next building";
    const rt::Point at = city::MyUtil::getGlobalPoint(*field->getCellObject(c() + 2, c()));
    EXPECT_NEAR(at.x, goal.x, 1) << "under the menu";

    frames(10);
    press(*game->view_btn, 0);
    ASSERT_TRUE(runUntil([&] { return game->moveAssistFlg != 0; }, 10));
    EXPECT_EQ(game->cell_menu->startFlg, 0) << "the home view closes the menu";
    ASSERT_TRUE(runUntil([&] { return game->moveAssistFlg == 0; }, 20));
    frames(2);
    EXPECT_NEAR(field->scaleX(), game->view_center_scale, 1e-9);
    EXPECT_NEAR(city::MyUtil::getGlobalPoint(*field->getCellObject(c(), c())).x, goal.x, 1);
    EXPECT_EQ(game->cell_menu->startFlg, 0) << "and opens none";
}

TEST_F(GameScenePlayTest, TheZoomButtonsStepTheFieldAndItsPercentage) {
    const auto percent = [&] { return game->percentageMC->textField("per_txt")->text(); };
    const double from = field->scaleX();
    press(*game->plus_btn, 10);
    EXPECT_NEAR(field->scaleX(), std::round(from * 100) / 100 + 0.2, 1e-9);
    EXPECT_EQ(percent(), std::to_string(static_cast<int>(std::round((from + 0.2) * 100))) + "%");
    press(*game->minus_btn, 10);
    press(*game->minus_btn, 10);
    EXPECT_NEAR(field->scaleX(), std::round(from * 100) / 100 - 0.2, 1e-9);
    EXPECT_EQ(percent(), std::to_string(static_cast<int>(std::round((from - 0.2) * 100))) + "%");
}

TEST_F(GameScenePlayTest, ADoneMissionShowsTheMarkerWithItsNoticeAndLaterTapsKeepIt) {
    const auto marker = game->lvStatusMC->_in->clip("mission_btn.notifyMC");
    const int done = game->memento_missionCompdNUM;
    for (int i = 0; i < 10; ++i) pressCell(c() - 1, c() - 1, 3);  // the tap mission's ten taps on the mayor's house
    ASSERT_TRUE(runUntil([&] { return game->notice_pop && game->notice_pop->startFlg == 1; }, 40));
    EXPECT_EQ(game->memento_missionCompdNUM, done + 1);
    EXPECT_TRUE(marker->visible()) << "shown with the notice";
    frames(20);
    press(*game->notice_pop->clip("_dialog.cancel_btn"), 0);  // 「あとで」
    ASSERT_TRUE(runUntil([&] { return game->notice_pop->startFlg == 0; }, 60));
    for (int i = 0; i < 3; ++i) pressCell(c() - 1, c() - 1, 3);  // each tap asks for a mission check
    frames(5);
    EXPECT_TRUE(marker->visible()) << "kept while a done mission waits to be claimed";
    EXPECT_EQ(game->notice_pop->startFlg, 0) << "no new notice without a new mission";
}

/// The game entered from the title after `prepare` has set the saved state up.
class GameSceneEntryTest : public testsupport::AppTest {
protected:
    std::shared_ptr<GameScene> enter(const std::function<void(city::Savedata&)>& prepare) {
        start();
        EXPECT_GT(runUntilStarted<city::TitleScene>(), 0);
        prepare(*app->savedata);
        frames(8);
        tap(320, 500);
        EXPECT_GT(runUntilStarted<GameScene>(), 0);
        return std::static_pointer_cast<GameScene>(app->sceneController->getStartScene());
    }
};

TEST_F(GameSceneEntryTest, TheFestivalButtonsAreRightFromTheScenesFirstFrame) {
    struct Case {
        const char* what;
        double waitedMs;  // since the last festival
        bool ready;
        const char* countdown;
    };
    for (const Case t : {Case{"a festival held ten minutes ago", 600000, false, "50:00"},
                         Case{"a festival that may be held", 3600000, true, nullptr}}) {
        SCOPED_TRACE(t.what);
        auto game = enter([&](city::Savedata& sd) {
            sd.setTutorialFlg(1);
            sd.setFestaUseTimeStamp(sd.now - t.waitedMs);
        });
        ASSERT_TRUE(game);
        frames(1);
        EXPECT_EQ(game->fes_btn->visible(), t.ready);
        EXPECT_EQ(game->fes_standby_btn->visible(), !t.ready);
        if (t.countdown) {
            const std::string shown = game->fes_standby_btn->textField("skip_btn.nokori_txt")->text();
            EXPECT_TRUE(shown == t.countdown || shown == "49:59") << shown;
        }
        stop();
    }
}

TEST_F(GameSceneEntryTest, TheTutorialHoldsTheAutomaticPopUpsAndItsEndOpensTheHowTo) {
    auto game = enter([](city::Savedata&) {});
    ASSERT_TRUE(game && game->tutorialLayer);
    auto movie = game->tutorialLayer->movie();
    for (int i = 0; i < 3000 && game->tutorialFlg == 1; ++i) {
        frame();
        EXPECT_FALSE(game->notice_pop && game->notice_pop->startFlg == 1) << "no notice over the tutorial";
        if (game->tutorialLayer->startFlg == 1 && !movie->isPlaying()) {
            const rt::Rectangle r = movie->getBounds(stage_.get());
            tap(r.x + r.width / 2, r.y + r.height / 2);
        }
    }
    ASSERT_EQ(game->tutorialFlg, 0);
    ASSERT_TRUE(game->howto_pop) << "the tutorial's end opens the how-to";
    EXPECT_EQ(game->howto_pop->startFlg, 1);
    frames(30);
    EXPECT_FALSE(game->notice_pop && game->notice_pop->startFlg == 1) << "held by the how-to";

    // The how-to's two pages, then the first day's mission notice that waited.
    for (int page = 0; page < 2; ++page) {
        const auto& button = game->howto_pop->clip("_dialog.kirikae_btn");
        const rt::Rectangle r = button->getBounds(stage_.get());
        tap(r.x + r.width / 2, r.y + r.height / 2);
        frames(30);
    }
    EXPECT_EQ(game->howto_pop->startFlg, 0);
    EXPECT_TRUE(game->notice_pop && game->notice_pop->startFlg == 1) << "the notice comes after the how-to";
}

}  // namespace
}  // namespace sceneedit
