// A store whose two copies are both unreadable at start-up: the reset dialog must be what the player
// sees, above every screen the program builds after it, and its two taps must reset the saves.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/AppFixture.h"
#include "runtime/Files.h"
#include "runtime/Renderer.h"
#include "storage/MfoAlertDialog.h"

using city::MfoAlertDialog;
using city::MyFileObject;

namespace {

class StoreResetScreenTest : public testsupport::AppTest {
protected:
    ~StoreResetScreenTest() override {
        if (surface_) cairo_surface_destroy(surface_);
    }
    /// The game store of the current layout with a primary that cannot be decoded and no secondary.
    static void damageGameStore() {
        std::filesystem::create_directories(rt::Files::storageDir());
        ASSERT_TRUE(rt::Files::writeInt32(rt::Files::storageDir() / "game_city_master", 1));
        ASSERT_TRUE(rt::Files::writeBytes(rt::Files::storageDir() / "game_city_prim", std::vector<uint8_t>{0x42}));
    }
    std::shared_ptr<MfoAlertDialog> dialog() const {
        for (int i = 0; i < app->numChildren(); ++i)
            if (auto d = std::dynamic_pointer_cast<MfoAlertDialog>(app->getChildAt(i))) return d;
        return nullptr;
    }
    /// The stage as the window shows it, as 0xRRGGBB pixels. Drawn twice: the first drawing after a
    /// change may still draw shapes directly while their cached pictures are made.
    std::vector<uint32_t> screen() {
        if (!surface_) surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
        stage_->setWindowSize(640, 960);
        rt::Renderer::renderStage(*stage_, surface_);
        rt::Renderer::renderStage(*stage_, surface_);
        cairo_surface_flush(surface_);
        const unsigned char* d = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        std::vector<uint32_t> px(640 * 960);
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 640; ++x)
                px[y * 640 + x] = reinterpret_cast<const uint32_t*>(d + y * stride)[x] & 0xFFFFFF;
        return px;
    }
    /// Pixels of `r` (stage units, shrunk by `inset`) in which two screens differ.
    static int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const rt::Rectangle& r,
                         int inset) {
        int n = 0;
        for (int y = static_cast<int>(r.y) + inset; y < static_cast<int>(r.y + r.height) - inset; ++y)
            for (int x = static_cast<int>(r.x) + inset; x < static_cast<int>(r.x + r.width) - inset; ++x)
                if (x >= 0 && y >= 0 && x < 640 && y < 960 && a[y * 640 + x] != b[y * 640 + x]) ++n;
        return n;
    }
    void tapOn(const rt::DisplayObject& o) {
        const rt::Rectangle r = o.getBounds(stage_.get());
        tap(r.x + r.width / 2, r.y + r.height / 2);
        frames(2);
    }

    cairo_surface_t* surface_ = nullptr;
};

}  // namespace

TEST_F(StoreResetScreenTest, TheDialogCoversEveryLaterScreenAndItsTwoTapsReset) {
    damageGameStore();
    start();
    ASSERT_EQ(MyFileObject::ERROR_FLG(), 1);
    ASSERT_GT(runUntilStarted<city::TitleScene>(), 0);
    app->adManager->closeAllAdsAndJisha();  // the title's full-screen promotion may stand above it
    frames(20);
    const auto d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(app->getChildAt(app->numChildren() - 1), d) << "the dialog is the topmost screen";

    // On screen: where the page stands the player sees the page, whatever the scenes below draw.
    const rt::Rectangle page = d->child("mc_dialog")->getBounds(stage_.get());
    ASSERT_GT(page.width, 100);
    const auto shown = screen();
    std::vector<std::shared_ptr<rt::DisplayObject>> others;
    for (int i = 0; i < app->numChildren(); ++i)
        if (app->getChildAt(i) != d) others.push_back(app->getChildAt(i));
    for (auto& o : others) o->setVisible(false);
    const auto alone = screen();
    for (auto& o : others) o->setVisible(true);
    d->setVisible(false);
    const auto without = screen();
    d->setVisible(true);
    EXPECT_EQ(differing(shown, alone, page, 16), 0) << "nothing covers the page";
    EXPECT_GT(differing(shown, without, page, 16), 1000) << "the page is drawn over the title";

    // The player can reset: first page, confirmation, then every store starts afresh.
    tapOn(*d->child("mc_dialog.init_btn"));
    EXPECT_EQ(MyFileObject::RESET_DIALOG_FLG(), 2);
    tapOn(*d->child("mc_dialog.init_btn"));
    EXPECT_EQ(MyFileObject::RESET_DIALOG_FLG(), 3);
    EXPECT_TRUE(d->child("mc_restartDialog")->visible());
    stop();
    start();
    EXPECT_EQ(MyFileObject::ERROR_FLG(), 0);
    EXPECT_EQ(dialog(), nullptr);
    app->game_so->data["saved"] = 1;
    EXPECT_TRUE(app->game_so->flush()) << "the next start saves again";
}
