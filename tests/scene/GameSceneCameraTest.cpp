/*
 * Checks what the game scene's step methods do over time: airship spawning, flight and rewards,
 * the button zoom, the glide to a cell and the news line. The tests put counters, clock or camera
 * into a chosen state, call the loop methods by hand and count the calls until a flag changes, so
 * the results are exact in steps and independent of real time. The waiting loops have a step cap,
 * which turns a flag that stays unchanged into a failed expectation instead of a hang.
 */
#include <cmath>
#include <vector>

#include "SceneEditFixture.h"
#include "app/MyUtil.h"
#include "field/CellMC.h"
#include "field/PreRenderEffectMC.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/CellMenu.h"

using city::GameScene;

namespace sceneedit {
namespace {

class GameSceneCameraTest : public SceneEditTest {
protected:
    bool flying() const { return game->airship1StartFlg == 1 || game->airship2StartFlg == 1; }
};

// The bounds fit a threshold of 1000 counts: the counter starts between 1 and 20, so the ship
// comes after 1000 - 20 = 980 steps at the earliest and 1000 - 1 = 999 at the latest.
TEST_F(GameSceneCameraTest, TheFirstAirshipComesAfter980To999FieldStepsAndCrossesIn301) {
    EXPECT_GE(game->airship_hassei_cnt, 1);
    EXPECT_LE(game->airship_hassei_cnt, 20);
    sd->airship1_lastTouchTime(0);
    sd->airship2_lastTouchTime(0);
    int steps = 0;
    while (!flying() && steps < 2000) {
        game->airshipSpawn_loop();
        ++steps;
    }
    EXPECT_GE(steps, 980);
    EXPECT_LE(steps, 999);
    // One unit of this time is 20 counts, so 40 to 90 means a wait of 800 to 1800 field steps.
    EXPECT_GE(game->airship_hassei_time, 40);
    EXPECT_LE(game->airship_hassei_time, 90);
    // Either kind may come, so the checks follow the one whose flag was set.
    const auto& ship = game->airship1StartFlg == 1 ? game->airship1 : game->airship2;
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->parent(), game->haikei.get());
    EXPECT_GT(game->haikei->getChildIndex(ship.get()), game->haikei->getChildIndex(game->myField.get()))
        << "the ship flies over the city";
    EXPECT_EQ(ship->x(), 1000);
    EXPECT_EQ(ship->y(), 300);
    int crossing = 0;
    while (flying() && crossing < 1000) {
        game->airship_loop();
        ++crossing;
    }
    EXPECT_EQ(crossing, 301);
    EXPECT_EQ(ship->x(), 1500) << "parked out of sight";
}

// The cool-down is 600000 ms: a tap 599000 ms ago still blocks its kind, one 601000 ms ago does
// not. The cases leave at most one kind ready, so the expected ship is certain.
TEST_F(GameSceneCameraTest, AKindInItsTenMinuteCoolDownDoesNotCome) {
    struct Case {
        const char* what;
        double ago1, ago2;  // ms since each kind's last tap
        int airship1, airship2;
    };
    const Case cases[] = {
        {"both cooling", 1000, 599000, 0, 0},
        {"only the second ready", 599000, 601000, 0, 1},
        {"only the first ready", 601000, 10, 1, 0},
    };
    for (const Case& t : cases) {
        sd->now = 1e12;
        sd->airship1_lastTouchTime(sd->now - t.ago1);
        sd->airship2_lastTouchTime(sd->now - t.ago2);
        game->airship1StartFlg = game->airship2StartFlg = 0;
        // One count below the threshold, so the single step that follows reaches it. With a time
        // of 50 this is 999, and the step makes it 1000.
        game->airship_hassei_cnt = game->airship_hassei_time * 20 - 1;
        game->airshipSpawn_loop();
        EXPECT_EQ(game->airship1StartFlg, t.airship1) << t.what;
        EXPECT_EQ(game->airship2StartFlg, t.airship2) << t.what;
        // The counter restarts even when both kinds are cooling, so a spawn that finds no ready
        // ship costs a whole new wait.
        EXPECT_EQ(game->airship_hassei_cnt, 0) << t.what;
    }
}

TEST_F(GameSceneCameraTest, ATappedShipPaysATicketOrAMinuteOfAutoTap) {
    game->toAirshipStart(1);
    ASSERT_TRUE(game->airship1);
    game->airship1->setX(320);  // into view
    frame();
    // The bounds are taken relative to the stage, after the ship has been moved into view, because
    // the tap below is aimed at their centre.
    const rt::Rectangle r = game->airship1->getBounds(stage_.get());
    const int gem = sd->gem();
    clearSounds();
    tap(r.x + r.width / 2, r.y + r.height / 2);
    frame();
    // The tap hides the ship and the field step of the same frame grants its reward.
    EXPECT_FALSE(game->airship1->visible());
    EXPECT_EQ(game->airship1StartFlg, 0);
    EXPECT_EQ(game->touchAirShipFlg, 0);
    EXPECT_EQ(sd->gem(), gem + 1);
    EXPECT_EQ(sd->getAirshipTapCount(1), 1);
    EXPECT_GT(sd->airship1_lastTouchTime(), 0);
    EXPECT_TRUE(played("firework"));
    EXPECT_TRUE(played("airship"));
    ASSERT_TRUE(game->orangeFirework);
    EXPECT_EQ(game->orangeFirework->parent(), game->haikei.get());

    // The second kind is rewarded by setting its touch flag and calling the reward step directly,
    // so no second ship has to fly. The fixed clock makes the stored tap time exact.
    sd->now = 2e12;
    game->missionCheckFlg = 0;
    game->touchAirShipFlg = 2;
    game->airshipReward();
    EXPECT_EQ(sd->gem(), gem + 1);
    EXPECT_EQ(sd->getAirshipTapCount(2), 1);
    EXPECT_DOUBLE_EQ(sd->airship2_lastTouchTime(), 2e12);
    EXPECT_EQ(game->missionCheckFlg, 1);
    EXPECT_EQ(game->autoTapFlg, 1);
    EXPECT_EQ(game->autoTapCount, 300) << "60 seconds, one tap every 4 frames";
    // With a tap worth 1 and no money at the start, the money equals the number of automatic taps.
    // 300 taps at 4 frames each need 1200 frames, and 1199 frames hold only 299 full groups of
    // four.
    game->TAP_VALUE = 1;
    sd->money(0);
    for (int i = 0; i < 1199; ++i) game->autoTap_loop();
    EXPECT_DOUBLE_EQ(sd->money(), 299);
    game->autoTap_loop();
    EXPECT_DOUBLE_EQ(sd->money(), 300) << "the last of 300 taps on the 1,200th frame";
}

// The last step is cut short at the target or at the limits 0.3 and 3, whichever comes first. From
// 2.95 a full step would give 3.025, so it ends at 3; from 0.4 the scale goes to 0.325 and then to
// 0.3 instead of 0.25.
TEST_F(GameSceneCameraTest, ButtonZoomStepsBy0075BetweenItsLimits) {
    struct Case {
        const char* what;
        double from, target;
        std::vector<double> steps;
    };
    const Case cases[] = {
        {"plus at 2.95 ends at 3", 2.95, 3.15, {3}},
        {"minus at 0.4 ends at 0.3", 0.4, 0.2, {0.325, 0.3}},
        {"a change of 0.2", 1, 1.2, {1.075, 1.15, 1.2}},
    };
    for (const Case& t : cases) {
        game->zoomHandler->setScale(t.from, t.from);
        game->toAutoZoom(t.target);
        std::vector<double> seen;
        while (game->autoZoomFlg == 1 && seen.size() < 10) {
            game->autoZoom_loop();
            seen.push_back(field->scaleX());
        }
        // The sizes must match before the next line uses positions of one list to index the other.
        ASSERT_EQ(seen.size(), t.steps.size()) << t.what;
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], t.steps[i], 1e-9) << t.what;
        EXPECT_DOUBLE_EQ(field->scaleY(), field->scaleX()) << t.what;
    }
}

// The direction decides the number of steps, not the distance alone: 80 px or more to the right or
// down takes 8, while even 300 px left and 400 px up takes 4. A negative offset starts the cell
// left of or above the goal.
TEST_F(GameSceneCameraTest, TheGlideBringsTheCellUnderTheMenuInEightOrFourSteps) {
    struct Case {
        const char* what;
        double offX, offY;  // where the cell starts, from the menu's point
        int moving;
    };
    const Case cases[] = {
        {"80 px or more to move right", -80, 0, 8},
        {"80 px or more to move down", 0, -200, 8},
        {"a long way up and left", 300, 400, 4},
        {"a short way right and down", -60, -40, 4},
    };
    const int c = sd->CENTER_CELL;
    const auto& view = field->getCellObject(c, c);
    const rt::Point goal =
        game->cell_menu ? rt::Point{game->cell_menu->x(), game->cell_menu->y() + 20} : rt::Point{320, 480};
    for (const Case& t : cases) {
        // The glide leaves the field at scale 1.3, so the next case must return to 1 before height
        // and position are measured.
        game->zoomHandler->setScale(1, 1);
        const double h = view->getBounds(game.get()).height;
        // Put the cell's origin at the case's offset from the menu point, less the glide's 0.44 h.
        rt::Point p = city::MyUtil::getGlobalPoint(*view);
        field->setX(field->x() + goal.x + t.offX - p.x);
        field->setY(field->y() + goal.y + 0.44 * h + t.offY - p.y);
        clearSounds();
        game->setMoveAssist(c, c, 1.3);
        EXPECT_TRUE(played("moveAssist")) << t.what;
        EXPECT_EQ(game->loop_num, t.moving) << t.what;
        int steps = 0;
        rt::Point last = city::MyUtil::getGlobalPoint(*view);
        while (game->moveAssistFlg == 1 && steps < 20) {
            game->moveAssist_loop();
            ++steps;
            p = city::MyUtil::getGlobalPoint(*view);
            // The closing step changes the flag to 2 and is left out here; only the moving steps
            // must shift the cell by exactly vx and vy.
            if (game->moveAssistFlg == 1) {
                EXPECT_NEAR(p.x - last.x, game->vx, 1e-6) << t.what;
                EXPECT_NEAR(p.y - last.y, game->vy, 1e-6) << t.what;
            }
            last = p;
        }
        EXPECT_EQ(steps, t.moving + 1) << "the moving steps and one closing step: " << t.what;
        EXPECT_EQ(game->moveAssistFlg, 2) << t.what;
        EXPECT_FALSE(game->assistLocal) << t.what;
        EXPECT_NEAR(last.x, goal.x, 1e-6) << t.what;
        EXPECT_NEAR(last.y, goal.y + 0.44 * h, 1e-6) << t.what;
        EXPECT_NEAR(field->scaleX(), 1.3, 1e-9) << t.what;
        game->moveAssistFlg = 0;
    }
}

// A running ticker in state 1 gives way at once, and its count of 200 must not carry over into the
// event line.
TEST_F(GameSceneCameraTest, AnEventLineReplacesTheTickerState) {
    game->newsViewFlg = 1;
    game->news_cnt = 200;
    game->toSpecialNews("新しい建物ができました");
    EXPECT_EQ(game->newsViewFlg, 2);
    EXPECT_EQ(game->news_cnt, 0);
}

}  // namespace
}  // namespace sceneedit
