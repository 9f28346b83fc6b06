#include <cairo.h>
#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "app/MyClickManager.h"
#include "field/CityField.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/Notice_pop.h"
#include "rules/Savedata.h"
#include "runtime/Renderer.h"

using city::GameScene;
using city::TitleScene;

namespace {

/// The game entered from the title, as a player does it.
class GameSceneFieldTest : public testsupport::AppTest {
protected:
    ~GameSceneFieldTest() override {
        if (surface_) cairo_surface_destroy(surface_);
    }
    std::shared_ptr<GameScene> enterGame() {
        start();
        EXPECT_GT(runUntilStarted<TitleScene>(), 0);
        app->savedata->setTutorialFlg(1);  // a city past its first run: no tutorial over the field
        frames(8);
        tap(320, 500);
        EXPECT_GT(runUntilStarted<GameScene>(), 0);
        frames(20);  // the overlay fades out
        auto game = std::static_pointer_cast<GameScene>(app->sceneController->getStartScene());
        // No notice of the first login day's mission over the field.
        if (game && game->notice_pop) game->notice_pop->_stop();
        frame();
        return game;
    }
    /// Renders the stage at its logical size (kept as game_field.png in the build tree for a look).
    uint32_t px(int x, int y) {
        if (!surface_) {
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
            stage_->setWindowSize(640, 960);
            rt::Renderer::renderStage(*stage_, surface_);
            cairo_surface_flush(surface_);
            cairo_surface_write_to_png(surface_, "game_field.png");
        }
        const unsigned char* d = cairo_image_surface_get_data(surface_);
        return reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(surface_))[x] & 0xFFFFFF;
    }
    cairo_surface_t* surface_ = nullptr;
};

constexpr uint32_t SKY = 0x9ED8F0, GRASS = 0xAED581, PANEL = 0xFFF7E6;

TEST_F(GameSceneFieldTest, TheFieldShowsTheMayorsHouseAtTheCentreAndADragPansIt) {
    auto game = enterGame();
    ASSERT_TRUE(game && game->myField && game->zoomHandler);
    EXPECT_EQ(game->myField->parent(), game->haikei.get());
    ASSERT_TRUE(game->shichoCell);
    // The mayor's house (centre cell 9, 9) stands at the screen's centre; open grass beside it, sky around.
    EXPECT_NEAR(game->shichoCell->localToGlobal({0, 0}).x, 320, 1);
    EXPECT_NE(px(320, 505), SKY);
    EXPECT_NE(px(320, 505), GRASS);
    EXPECT_EQ(px(320, 20), PANEL) << "the status bar stands at the top";
    EXPECT_EQ(px(20, 700), SKY) << "beside the field, below the clouds";
    EXPECT_EQ(px(320 + 4 * 62, 515 + 8), GRASS) << "an open cell right of the house";

    // A drag on the background moves the field with the finger once the frames replay it.
    const double x0 = game->myField->x(), y0 = game->myField->y();
    input_.touchDown(1, 300, 600);
    frame();
    for (int i = 1; i <= 5; ++i) {
        input_.touchMove(1, 300 + 10 * i, 600 + 6 * i);
        frame();
    }
    frames(3);
    EXPECT_GT(game->myField->x(), x0 + 20);
    EXPECT_GT(game->myField->y(), y0 + 10);
    input_.touchUp(1, 350, 630);
    frames(40);
    EXPECT_EQ(game->myField->touchX, 0) << "a drag is no tap";
}

TEST_F(GameSceneFieldTest, DeletingTheSceneReleasesTheFieldAndItsController) {
    auto game = enterGame();
    std::weak_ptr<city::CityField> field = game->myField;
    const size_t clicks = app->myClickManager->size();
    game->_remove();
    game->_delete();
    EXPECT_FALSE(game->zoomHandler);
    EXPECT_FALSE(game->myField);
    EXPECT_TRUE(field.expired()) << "nothing else holds the field view";
    EXPECT_LT(app->myClickManager->size(), clicks) << "the cells' tap registrations were dropped";
    frames(3);  // a late frame finds nothing to step
}

}  // namespace
