#include "app/DummySprite.h"
#include "menus/Base_pop.h"
#include "menus/PopupTestSupport.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Sprite.h"

namespace popstest {
namespace {

/// A bare pop-up over the offline dialog's art that exposes the synchronised background.
class BarePop : public city::Base_pop {
public:
    explicit BarePop(const rt::ClipInit& init) : Base_pop(init, "BarePop") {}
    void synchro(std::shared_ptr<rt::MovieClip> bg, std::shared_ptr<rt::MovieClip> target) {
        setSynchroBgAlpha(std::move(bg), std::move(target));
    }
};

using BasePopTest = PopupTest;

TEST_F(BasePopTest, ParksOffStageAndSwallowsTouchesWhileShown) {
    // A registered button under the pop-up, where the pop-up's own art has nothing.
    auto under = std::make_shared<rt::Sprite>();
    under->graphics().beginFill(0x00FF00);
    under->graphics().drawRect(0, 0, 60, 60);
    under->graphics().endFill();
    app->addChild(under);
    int taps = 0;
    app->myClickManager->addEventListener(under, [&](rt::MouseEvent&) { ++taps; });

    // A pop-up without art: only the touch-swallowing area can cover the button.
    auto pop = own(std::make_shared<BarePop>(rt::ClipInit{}));
    EXPECT_FALSE(pop->visible());
    EXPECT_FALSE(pop->isPlaying());
    EXPECT_EQ(pop->startFlg, 0);

    pop->setDummySprite();
    ASSERT_TRUE(pop->dummySprite());
    EXPECT_EQ(pop->getChildAt(0), pop->dummySprite());
    EXPECT_EQ(pop->hitArea(), pop->dummySprite());

    for (int round = 0; round < 2; ++round) {  // the same instance opens again
        pop->setX(55);
        pop->to_start();
        EXPECT_EQ(pop->startFlg, 1);
        EXPECT_EQ(pop->x(), 0);
        EXPECT_EQ(pop->y(), 0);
        EXPECT_TRUE(pop->visible());
        EXPECT_EQ(pop->currentFrame(), 1);
        tap(30, 30);
        EXPECT_EQ(taps, round) << "the pop-up covers the button";

        pop->to_stop();
        EXPECT_EQ(pop->startFlg, 0);
        EXPECT_EQ(pop->x(), city::Base_pop::PARK_X);
        EXPECT_FALSE(pop->visible());
        EXPECT_EQ(pop->parent(), app.get()) << "kept in the tree for the next opening";
        tap(30, 30);
        EXPECT_EQ(taps, round + 1);
    }

    auto area = pop->dummySprite();
    pop->_remove();
    EXPECT_EQ(area->parent(), nullptr);
    EXPECT_EQ(pop->hitArea(), nullptr);
    pop->_remove();  // a second teardown is harmless
}

TEST_F(BasePopTest, SynchronisedBackgroundFollowsItsTarget) {
    auto pop = own(rt::ClipLibrary::current()->make<BarePop>("Houchi_pop"));
    auto bg = std::make_shared<rt::MovieClip>();
    bg->setAlpha(0.8);
    auto target = pop->clip("_dialog");  // 12 frames
    pop->synchro(bg, target);
    pop->to_start();
    EXPECT_EQ(bg->alpha(), 0);
    target->gotoAndStop(6);
    pop->play_loop();
    EXPECT_DOUBLE_EQ(bg->alpha(), 0.8 * 6 / 12);
}

}  // namespace
}  // namespace popstest
