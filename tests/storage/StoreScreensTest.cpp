/*
 * Runs the storage error screens on a real sprite tree and checks where they sit in the child
 * order, what a click on them changes, and when they raise themselves. The fixture replaces the
 * recording host of its base with one that has a root sprite, so opening a damaged store puts the
 * game's own dialog on that root. Clicks and frames are events dispatched by hand to a single
 * object, so each test decides when a screen gets its frame and can look at the order before and
 * after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "storage/MfoAlertDialog.h"
#include "storage/MyFileObject.h"
#include "storage/OneSQLErrorScreen.h"
#include "storage/StoreFixture.h"

using city::MfoAlertDialog;
using city::MyFileObject;
using city::OneSQLErrorScreen;

namespace {

/// Stands for the in-house full-screen promotion, whose class name the dialog looks for.
class FakeZengamen : public rt::Sprite {};

// The event goes straight to the target with no search by position, so the coordinates 0, 0 play
// no part.
void click(const std::shared_ptr<rt::DisplayObject>& target) {
    rt::MouseEvent e(rt::MouseEvent::CLICK, 0, 0);
    target->dispatchEvent(e);
}

void frame(rt::DisplayObject& o) {
    rt::Event e(rt::Event::ENTER_FRAME);
    o.dispatchEvent(e);
}

/// A host whose screens are the game's own, on a root sprite.
class ScreenHost : public storagetest::TestHost {
public:
    rt::DisplayObjectContainer* root() override { return rootSprite.get(); }
    // Bypasses the recording dialog of TestHost, so `dialog` stays null and `dialogLog` stays
    // empty here; tests click the real buttons instead.
    std::shared_ptr<city::ResetDialogScreen> makeResetDialog() override { return StorageHost::makeResetDialog(); }
    bool paused() const override { return pausedFlag; }
    std::shared_ptr<rt::Sprite> rootSprite = std::make_shared<rt::Sprite>();
    bool pausedFlag = false;
};

}  // namespace

class StoreScreensTest : public storagetest::StoreTest {
protected:
    // The base constructor has already installed `host`; this replaces it before the test body
    // opens a store.
    StoreScreensTest() { city::StorageHost::install(&screens); }
    ~StoreScreensTest() override {
        // `screens` is destroyed before the base destructor runs, so the stores are reset and the
        // pointer to it is replaced here, while it still exists.
        MyFileObject::resetRun();
        city::StorageHost::install(&host);
    }
    ScreenHost screens;
};

TEST_F(StoreScreensTest, ResetDialogStaysOnTopAndResetsOnTheSecondClick) {
    auto scene = std::make_shared<rt::Sprite>(), overlay = std::make_shared<rt::Sprite>();
    screens.rootSprite->addChild(scene);
    screens.rootSprite->addChild(overlay);
    // A marker beside a one-byte primary copy, with no secondary copy, makes getLocal() ask for
    // the reset dialog.
    writeMarker("city");
    ASSERT_TRUE(rt::Files::writeBytes(file("city_prim"), std::vector<uint8_t>{0x42}));
    MyFileObject::getLocal("city");

    ASSERT_EQ(screens.rootSprite->numChildren(), 3);
    auto dialog = std::dynamic_pointer_cast<MfoAlertDialog>(screens.rootSprite->getChildAt(2));
    ASSERT_NE(dialog, nullptr) << "the dialog goes in on top";
    EXPECT_EQ(dialog->child("mc_dialog")->y(), 480);
    EXPECT_FALSE(dialog->child("mc_restartDialog")->visible());
    EXPECT_EQ(dialog->clip("mc_dialog")->currentFrame(), 1);

    // Screens that arrive later (scenes, the loading overlay) go below it at the next frame.
    auto later = std::make_shared<rt::Sprite>();
    // The new sprite takes index 3, above the dialog at 2, until the frame event lifts the dialog
    // to the last index.
    screens.rootSprite->addChild(later);
    frame(*dialog);
    EXPECT_EQ(screens.rootSprite->getChildAt(screens.rootSprite->numChildren() - 1), dialog);

    // The full-screen promotion is kept above the dialog.
    auto promo = std::make_shared<FakeZengamen>();
    // Added at the bottom on purpose: ending up last can then come only from the dialog's frame
    // handler, not from the order of adding.
    screens.rootSprite->addChildAt(promo, 0);
    frame(*dialog);
    EXPECT_EQ(screens.rootSprite->getChildAt(screens.rootSprite->numChildren() - 1), promo);

    // The first click turns to page 2 and the second does the reset. The flag goes from 2 to 3,
    // and the new primary copy holds nothing but the counter at 1.
    click(dialog->child("mc_dialog.init_btn"));
    EXPECT_EQ(dialog->clip("mc_dialog")->currentFrame(), 2);
    EXPECT_EQ(MyFileObject::RESET_DIALOG_FLG(), 2);
    click(dialog->child("mc_dialog.init_btn"));
    EXPECT_EQ(MyFileObject::RESET_DIALOG_FLG(), 3);
    EXPECT_TRUE(dialog->child("mc_restartDialog")->visible());
    EXPECT_FALSE(dialog->child("mc_dialog")->visible());
    EXPECT_EQ(primOnDisk("city"), rt::Value::object({{"savelastIterator", 1}}));
    // The restart notice stays in sight too.
    screens.rootSprite->removeChild(promo.get());
    // The promotion had to go first, since it would rightly stay above the dialog.
    screens.rootSprite->addChild(std::make_shared<rt::Sprite>());
    frame(*dialog);
    EXPECT_EQ(screens.rootSprite->getChildAt(screens.rootSprite->numChildren() - 1), dialog);
}

TEST_F(StoreScreensTest, SqlErrorScreenCoversTheRootAndStaysOnTop) {
    auto screen = std::make_shared<OneSQLErrorScreen>(screens.rootSprite.get());
    int pressed = 0;
    screen->show("SQLエラー<br>x", "バックアップデータを使う", [&] { ++pressed; });
    ASSERT_EQ(screens.rootSprite->numChildren(), 1);
    EXPECT_TRUE(screen->visible());
    EXPECT_EQ(screen->message().text(), "SQLエラー\rx");  // line breaks read back as carriage returns
    EXPECT_EQ(screen->message().x(), 50);
    EXPECT_EQ(screen->message().boxWidth(), 540);
    EXPECT_TRUE(screen->button().visible());
    EXPECT_EQ(screen->button().x(), 100);
    // The button follows the message box: its y is 50 plus the box height, so a longer text pushes
    // it down.
    EXPECT_EQ(screen->button().y(), 50 + screen->message().boxHeight());
    click(screen->getChildAt(2));
    EXPECT_EQ(pressed, 1);

    auto later = std::make_shared<rt::Sprite>();
    screens.rootSprite->addChild(later);
    screens.pausedFlag = true;
    frame(*screen);
    EXPECT_EQ(screens.rootSprite->getChildAt(1), later);  // not raised while paused
    screens.pausedFlag = false;
    frame(*screen);
    EXPECT_EQ(screens.rootSprite->getChildAt(1), screen);

    // An empty label hides the button, so no callback is needed. The count of 2 is this screen and
    // `later`: a second show() does not add the screen again.
    screen->show("復旧できませんでした。", "", nullptr);
    EXPECT_FALSE(screen->button().visible());
    EXPECT_EQ(screens.rootSprite->numChildren(), 2);
}
