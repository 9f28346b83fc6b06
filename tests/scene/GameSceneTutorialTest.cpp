#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "rules/Savedata.h"
#include "scene/GameScene.h"
#include "scene/TutorialLayer.h"
#include "scene/TutorialMovie.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"

using city::GameScene;
using city::TitleScene;

namespace {

/// A first run on a fresh storage folder, entered from the title as a player does it.
class GameSceneTutorialTest : public testsupport::AppTest {
protected:
    std::shared_ptr<GameScene> enterGame() {
        start();
        EXPECT_GT(runUntilStarted<TitleScene>(), 0);
        app->system_so->data.set("bgmNo", 3);  // the player's music, told apart from the tutorial's
        frames(8);
        tap(320, 500);
        EXPECT_GT(runUntilStarted<GameScene>(), 0);
        frames(20);
        return std::static_pointer_cast<GameScene>(app->sceneController->getStartScene());
    }
};

TEST_F(GameSceneTutorialTest, ANewGameRunsTheTutorialAndItsEndRecordsItAsDone) {
    auto game = enterGame();
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->tutorialLayer) << "a game state without the tutorial done makes the layer";
    EXPECT_EQ(game->tutorialFlg, 1);
    EXPECT_EQ(game->getChildIndex(game->tutorialLayer.get()), game->numChildren() - 1) << "on top of the scene";
    EXPECT_EQ(game->tutorialLayer->startFlg, 1) << "started by the scene's start";
    EXPECT_EQ(app->soundMaster->sm->currentBGM(), "bgm_1");

    // The scene's own step is held; the test runs the queue's tutorial entry after each frame.
    game->_taiki();
    auto layer = game->tutorialLayer;
    auto movie = layer->movie();
    int taps = 0;
    for (int i = 0; i < 3000 && game->tutorialFlg == 1; ++i) {
        frame();
        const bool held = game->tutorial_loop();
        EXPECT_EQ(held, layer->startFlg == 1);
        if (layer->startFlg == 1 && !movie->isPlaying()) {
            const rt::Rectangle r = movie->getBounds(stage_.get());
            tap(r.x + r.width / 2, r.y + r.height / 2);
            ++taps;
        }
    }
    EXPECT_EQ(taps, 16);
    EXPECT_EQ(game->tutorialFlg, 0);
    EXPECT_EQ(layer->endFlg, 0) << "the scene took the end";
    EXPECT_EQ(movie->currentFrame(), city::TutorialMovie::LAST_FRAME);
    EXPECT_EQ(app->savedata->getTutorialFlg(), 1);
    EXPECT_EQ(app->soundMaster->sm->currentBGM(), "bgm_3") << "the player's music again";
    EXPECT_FALSE(game->tutorial_loop()) << "nothing more to step";

    // Saved: the next run shows no tutorial.
    game.reset();  // the scene and its layer go with the run
    layer.reset();
    movie.reset();
    stop();
    auto again = enterGame();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->tutorialLayer);
    EXPECT_EQ(again->tutorialFlg, 0);
    EXPECT_EQ(app->savedata->getTutorialFlg(), 1);
}

TEST_F(GameSceneTutorialTest, LeavingInTheMiddleRunsTheTutorialAgainNextTime) {
    auto game = enterGame();
    ASSERT_TRUE(game && game->tutorialLayer);
    game->_chudan();  // the pause saves the game state with the tutorial not done
    game.reset();
    stop();
    auto again = enterGame();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->tutorialLayer);
    EXPECT_EQ(again->tutorialFlg, 1);
}

}  // namespace
