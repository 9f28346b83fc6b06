#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/Check_pop.h"
#include "runtime/Renderer.h"
#include "runtime/TextField.h"
#include "scene/GameScene.h"
#include "scene/GameSceneFixture.h"
#include "support/ImageDiff.h"

namespace {

/// The game scene with a city on the field, drawn frame after frame into one surface as the program
/// draws its window, while the field is panned as a drag moves it.
class GameScenePanTest : public scenetest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        if (HasFatalFailure()) return;
        for (int row = 6; row <= 11; ++row)
            for (int column = 6; column <= 11; ++column)
                if (game->FIELD_DB->at(row, column)->categoly() == 0) build(row, column, 1 + (row + column) % 3, 1);
        frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
        whole_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
        for (int i = 0; i < 4; ++i) step();
    }
    void TearDown() override {
        if (frame_) cairo_surface_destroy(frame_);
        if (whole_) cairo_surface_destroy(whole_);
        GameSceneTest::TearDown();
    }
    /// One frame of the loop and its drawing by damage.
    void step() {
        frame();
        rt::Renderer::renderStageIfChanged(*stage_, frame_, state_);
    }
    /// The largest difference between the frame drawn by damage and the same frame drawn whole.
    int againstWhole() {
        rt::Renderer::redrawStage(*stage_, whole_);
        return testsupport::compareImages(frame_, whole_).maxChannel;
    }
    void pan(double dx, double dy) {
        game->myField->setX(game->myField->x() + dx);
        game->myField->setY(game->myField->y() + dy);
    }
    /// A text of the interface drawn over the field.
    rt::TextField* hudText() {
        std::function<rt::TextField*(rt::DisplayObject&)> find = [&](rt::DisplayObject& o) -> rt::TextField* {
            if (auto* t = dynamic_cast<rt::TextField*>(&o); t && o.visible()) return t;
            if (auto* c = o.asContainer())
                for (const auto& k : c->children())
                    if (k->visible())
                        if (rt::TextField* t = find(*k)) return t;
            return nullptr;
        };
        return game->statusMC ? find(*game->statusMC) : nullptr;
    }

    cairo_surface_t* frame_ = nullptr;
    cairo_surface_t* whole_ = nullptr;
    rt::Renderer::FrameState state_;
};

// A pan by whole pixels moves the field's last pixels and repaints only the strip it uncovers and
// what lies over it; every such frame equals the frame drawn whole, in each direction, and so does a
// pan by a fraction of a pixel, which moves nothing.
TEST_F(GameScenePanTest, PannedFramesEqualThemDrawnWhole) {
    struct Case {
        double dx, dy;
        bool scrolls;
    };
    const std::vector<Case> cases = {{1, 0, true},  {-1, 0, true}, {0, 1, true},    {0, -1, true},
                                     {3, -2, true}, {-7, 5, true}, {0.5, 0, false}, {0.25, -0.75, false}};
    for (const Case& c : cases) {
        const std::string what = "pan " + std::to_string(c.dx) + ", " + std::to_string(c.dy);
        for (int i = 0; i < 3; ++i) {
            pan(c.dx, c.dy);
            step();
            EXPECT_EQ(!state_.scrolled.isEmpty(), c.scrolls) << what;
            if (c.scrolls) {
                EXPECT_LT(state_.repaintedPixels, 0.6 * 640 * 960) << what;
            }
            EXPECT_EQ(againstWhole(), 0) << what << ", frame " << i;
        }
    }
}

// While the field pans, what changes inside it (a building's colour, a building hidden and shown,
// the field's own animations) and over it (a text of the interface, a menu opened over part of the
// field) is drawn where it is now, never where the moved pixels put it.
TEST_F(GameScenePanTest, PannedFramesWithChangesInsideAndOverTheFieldEqualThemDrawnWhole) {
    const auto tile = game->myField->getCellObject(8, 8);
    ASSERT_TRUE(tile);
    rt::TextField* text = hudText();
    ASSERT_TRUE(text);
    const std::vector<std::pair<std::string, std::function<void(int)>>> changes = {
        {"a building flashes", [&](int i) { tile->setColorTransform(rt::ColorTransform(1, 1, 1, 1, 30.0 * i, 0, 0)); }},
        {"a building hidden and shown", [&](int i) { tile->setVisible(i % 2 == 0); }},
        {"a text over the field", [&](int i) { text->setText(std::to_string(1000 + 37 * i)); }},
        {"the build menu slides in over the field",
         [&](int i) {
             if (i == 1) game->openCategolyMenu(4);
         }},
        {"a dialog opens over part of the field",
         [&](int i) {
             if (i == 1) game->callCheckPop(250, 0, 4, 0, 30);
         }},
    };
    for (const auto& [what, change] : changes) {
        for (int i = 0; i < 5; ++i) {
            change(i);
            pan(i % 2 ? -2 : 3, i % 3 == 0 ? 1 : 0);
            step();
            EXPECT_FALSE(state_.scrolled.isEmpty()) << what;
            EXPECT_EQ(againstWhole(), 0) << what << ", frame " << i;
        }
    }
    EXPECT_TRUE(game->categoly_menu->visible()) << "the menu is shown over the field";
    ASSERT_TRUE(game->check_pop);
    EXPECT_EQ(game->check_pop->startFlg, 1) << "the dialog is shown over the field";
}

}  // namespace
