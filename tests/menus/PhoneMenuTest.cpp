/*
 * Drives the menu pop-ups on the headless stage the way a player would: a test adds a pop-up to
 * the application, starts it, taps the centres of its buttons and steps it frame by frame. Results
 * are read back as public flags, field texts, visibility, sounds and stored keys. The phone menu's
 * nested dialogs are never stepped by the tests; they are opened by taps and advance while the
 * menu itself is stepped. Step counts matter, because taps made before one step compete for that
 * step and an animation needs several steps before its buttons or final flags are ready.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "menus/Archive_pop.h"
#include "menus/History_pop.h"
#include "menus/Howto_pop.h"
#include "menus/Kakunin_pop.h"
#include "menus/LinePop.h"
#include "menus/PopupTestSupport.h"
#include "menus/Result_pop.h"
#include "menus/Review_yudo_pop.h"
#include "menus/Setting_pop.h"
#include "menus/TelMenu_pop.h"
#include "menus/hisMC.h"
#include "storage/BaseSharedObject.h"

namespace popstest {
namespace {

/// The phone menu opened on the game screen, with its nested dialogs.
class PhoneMenuTest : public PopupTest {
protected:
    void SetUp() override {
        // Runs first because it starts the application and sets `sd`; `own` needs a running
        // application to add the menu to.
        PopupTest::SetUp();
        menu = own(city::TelMenu_pop::create());
        // A fatal failure in SetUp keeps the test body from running, and the bodies dereference
        // these three dialogs without checking.
        ASSERT_TRUE(menu->setting() && menu->archive() && menu->history());
        menu->_start();
        step(*menu, 10);
    }
    std::shared_ptr<rt::MovieClip> menuBtn(const std::string& name) const {
        return menu->dialog()->clip("_in." + name);
    }
    std::shared_ptr<rt::MovieClip> settingPart(const std::string& path) const {
        return menu->setting()->clip("_dialog." + path);
    }
    /// Opens the settings dialog from the menu and lets it finish its opening.
    void openSettings() {
        tapOn(*menuBtn("setting_btn"));
        step(*menu, 14);
        // A failed ASSERT here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_EQ(menu->setting()->startFlg, 1);
    }
    // Reads the shared store directly, so a test can tell a value that was written from one that
    // is merely displayed.
    int systemKey(const char* key) const { return app->system_so->data.get(key).toInt(); }

    std::shared_ptr<city::TelMenu_pop> menu;
};

TEST_F(PhoneMenuTest, SettingsTogglesAreStoredUnderTheirKeys) {
    openSettings();
    auto sound = settingPart("sounds.sound_btn");
    EXPECT_EQ(sound->currentFrameLabel(), "onFrame");

    // No menu step follows the toggles in this test, so the stored key and the button's frame must
    // both change through the tap alone. The key is a negative flag: 1 goes with "offFrame" and 0
    // with "onFrame".
    tapOn(*sound);
    EXPECT_EQ(systemKey("soundNg"), 1);
    EXPECT_EQ(sound->currentFrameLabel(), "offFrame");
    tapOn(*sound);
    EXPECT_EQ(systemKey("soundNg"), 0);
    EXPECT_EQ(sound->currentFrameLabel(), "onFrame");

    // The desktop build offers the push switch; it drives Main's property and the store key.
    ASSERT_TRUE(menu->setting()->pushOffered());
    auto push = settingPart("pushMC.push_btn");
    tapOn(*push);
    EXPECT_EQ(app->pushNg(), 1);
    EXPECT_EQ(systemKey("pushNg"), 1);
    EXPECT_EQ(push->currentFrameLabel(), "offFrame");
    tapOn(*push);
    EXPECT_EQ(systemKey("pushNg"), 0);
    EXPECT_EQ(push->currentFrameLabel(), "onFrame");

    // The music number runs 1, 2, 3, 4 and back to 1.
    EXPECT_EQ(text(*menu->setting(), "_dialog.bgms.bgmNo_txt"), "BGM 1");
    for (int want : {2, 3, 4, 1}) {
        tapOn(*settingPart("bgms.bgm_btn"));
        EXPECT_EQ(systemKey("bgmNo"), want);
        EXPECT_EQ(text(*menu->setting(), "_dialog.bgms.bgmNo_txt"), "BGM " + std::to_string(want));
    }
}

TEST_F(PhoneMenuTest, StoredMusicAboveFourShowsAsItIsAndWrapsToOne) {
    // Set before the dialog opens, so the label checked below is the one the opening takes from
    // the store. The tap then gives 1, not 8.
    sd->setBgm(7);
    openSettings();
    EXPECT_EQ(text(*menu->setting(), "_dialog.bgms.bgmNo_txt"), "BGM 7");
    tapOn(*settingPart("bgms.bgm_btn"));
    EXPECT_EQ(systemKey("bgmNo"), 1);
}

TEST_F(PhoneMenuTest, SettingsCloseBringsTheMenuBackAndKeepsItOpen) {
    openSettings();
    // The menu counts as busy for as long as a nested dialog is open, and is released only once
    // that dialog has closed.
    EXPECT_TRUE(menu->busy());
    tapOn(*settingPart("close_btn"));
    // One step is enough for the menu's inner dialog to start coming back, while the settings may
    // still be closing; the ten further steps let both finish.
    step(*menu, 1);
    EXPECT_EQ(menu->dialog()->currentFrameLabel(), "openFrame") << "inner dialog returns as the settings close";
    step(*menu, 10);
    EXPECT_EQ(menu->setting()->startFlg, 0);
    EXPECT_EQ(menu->startFlg, 1);
    EXPECT_FALSE(menu->busy());
}

TEST_F(PhoneMenuTest, FirstRequestOfAFrameWinsAndReviewButtonWritesItsKey) {
    // Two taps before one step: the demolish request wins, the how-to tap is dropped.
    tapOn(*menuBtn("destroy_btn"));
    tapOn(*menuBtn("howto_btn"));
    // A single step handles the requests of both taps. The menu then stays busy although no nested
    // dialog has opened, because the demolish flag is still standing.
    step(*menu);
    EXPECT_EQ(menu->destroy_kakuninFlg, 1);
    EXPECT_EQ(menu->howtoCallFlg, 0);
    EXPECT_TRUE(menu->busy());
    // Twenty steps are more than the menu needed to open, so a menu still started after them is
    // being held open and not just slow to close.
    tapOn(*menuBtn("close_btn"));
    step(*menu, 20);
    EXPECT_EQ(menu->startFlg, 1) << "waits for the scene while a demolish request stands";

    // The review button acts at once, also while busy, and the menu stays open.
    opened.clear();
    tapOn(*menuBtn("review_btn"));
    tapOn(*menuBtn("review_btn"));
    // Both taps open a page, yet the key stays at 1: it records that the button was used, not how
    // often.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(systemKey("review"), 1);
    EXPECT_EQ(menu->startFlg, 1);

    // Lowers the flag by hand in the scene's place. No step follows `_stop`, so the call itself
    // has to raise `endFlg`.
    menu->destroy_kakuninFlg = 0;
    menu->_stop();
    EXPECT_EQ(menu->endFlg, 1);
}

// The play record is a table: a label column and a value column whose rows stand side by side,
// spaced over the panel between the title bar and the close button.
TEST_F(PhoneMenuTest, PlayRecordFillsItsTemplateInLabelAndValueColumns) {
    // One recorded tap gives the mayor's house row a value of 1, which sets it apart from the zero
    // rows. It has to come before the record is opened and filled.
    sd->setArchiveTapCount();
    tapOn(*menuBtn("archive_btn"));
    step(*menu, 2);
    ASSERT_EQ(menu->archive()->startFlg, 1);
    auto dialog = menu->archive()->clip("_dialog");
    auto labels = dialog->textField("label_txt"), values = dialog->textField("param_txt");
    // Splits a field's text at carriage returns and drops empty lines. The added "\r" closes the
    // last line, so "a\r\rb" becomes "a\r\rb\r" and yields "a" and "b". Row indexes therefore
    // count filled lines only.
    auto rows = [](const rt::TextField& f) {
        std::vector<std::string> out;
        std::string t = f.text() + "\r";
        for (size_t from = 0, to; (to = t.find('\r', from)) != std::string::npos; from = to + 1)
            if (to > from) out.push_back(t.substr(from, to - from));
        return out;
    };
    const std::vector<std::string> labelRows = rows(*labels), valueRows = rows(*values);
    ASSERT_EQ(labelRows.size(), 10u);
    ASSERT_EQ(valueRows.size(), 10u);
    // Eight of the ten rows are checked by value. The other two are covered only by the row counts
    // above.
    const std::pair<const char*, const char*> expected[] = {
        {"プレイ時間", "00:00:00"}, {"最大人口", "0人"},     {"最高評判", "0Pt"}, {"累計収入", "0.000A"},
        {"市長の家タップ", "1回"},  {"ログイン日数", "0日"}, {"動画視聴", "0回"}, {"お祭り", "0回"}};
    for (const auto& [label, value] : expected) {
        // Looks the label up instead of fixing its position, so rows may be reordered as long as
        // both columns move together.
        const auto at = std::find(labelRows.begin(), labelRows.end(), label);
        // Must be fatal: with a missing label the index below would run past the end of
        // `valueRows`.
        ASSERT_NE(at, labelRows.end()) << label;
        EXPECT_EQ(valueRows[static_cast<size_t>(at - labelRows.begin())], value) << label;
    }
    // The colour lives in the markup only, so the plain text could not show it.
    EXPECT_NE(values->htmlText().find("#DF4D60"), std::string::npos);
    // Rows side by side: the same lines at the same height; the columns apart.
    EXPECT_EQ(labels->numLines(), values->numLines());
    EXPECT_DOUBLE_EQ(labels->y(), values->y());
    EXPECT_DOUBLE_EQ(labels->textHeight(), values->textHeight());
    // Takes labels to start 2 inside their field's left edge and values to end 2 inside their
    // field's right edge. Between the widest label and the widest value more than 20 must stay
    // free: labels at x 40 with a text width of 200 need the values to begin beyond 262.
    EXPECT_LT(labels->x() + 2 + labels->textWidth() + 20, values->x() + values->boxWidth() - 2 - values->textWidth());
    // Spread over the panel: from under the title bar to near the close button.
    const rt::Rectangle close = dialog->clip("close_btn")->getBounds(dialog.get());
    // The button's bounds are taken in the dialog's own coordinates, so they compare directly with
    // the field's y. With the button's top at 700, the text has to end between 620 and 700.
    EXPECT_GT(values->y() + values->textHeight(), close.top() - 80);
    EXPECT_LT(values->y() + values->textHeight(), close.top());
}

TEST_F(PhoneMenuTest, HistoryShowsOneBlockPerRankWithoutPopulationAtRankOne) {
    tapOn(*menuBtn("history_btn"));
    step(*menu, 2);
    // The reference is kept across closing and reopening, so the test relies on the menu reusing
    // one history dialog.
    auto& history = *menu->history();
    ASSERT_EQ(history.startFlg, 1);
    ASSERT_EQ(history.blocks().size(), 1u);
    EXPECT_FALSE(history.blocks()[0]->title()->clip("jinkou_icon")->visible());
    EXPECT_TRUE(history.blocks()[0]->rows().empty());
    EXPECT_FALSE(history.dialog()->clip("signMC")->visible()) << "everything fits in the mask";

    // Reopened after a rank-up: one more block, with the population line, laid out from the top.
    const double top = history.dialog()->clip("_container")->y();
    tapOn(*history.dialog()->clip("close_btn"));
    step(*menu, 12);
    ASSERT_EQ(history.startFlg, 0);
    // The rank changes while the dialog is closed; the second block can only come from the next
    // opening.
    sd->CITY_LV = 2;
    tapOn(*menuBtn("history_btn"));
    step(*menu, 2);
    ASSERT_EQ(history.blocks().size(), 2u);
    EXPECT_TRUE(history.blocks()[1]->title()->clip("jinkou_icon")->visible());
    EXPECT_NE(history.blocks()[1]->title()->textField("title_txt")->text().find("突破。"), std::string::npos);
    EXPECT_GT(history.blocks()[1]->y(), history.blocks()[0]->y());
    EXPECT_EQ(history.dialog()->clip("_container")->y(), top);
}

// Does not call `PopupTest::SetUp`, which would start the application with the default device
// profile. The start on the iOS profile, the run to the title scene and the `sd` assignment are
// therefore repeated here.
class PhoneMenuIosTest : public PopupTest {
protected:
    void SetUp() override {
        start(rt::DeviceProfile::ios());
        ASSERT_GT(runUntilStarted<city::TitleScene>(), 0);
        sd = app->savedata.get();
    }
};

TEST_F(PhoneMenuIosTest, NoPushSwitchOnIos) {
    // The menu is never started: whether the push switch is offered is already settled once the
    // menu has been created.
    auto menu = own(city::TelMenu_pop::create());
    EXPECT_FALSE(menu->setting()->pushOffered());
    EXPECT_FALSE(menu->setting()->clip("_dialog.pushMC")->visible());
}

using KakuninPopTest = PopupTest;

// Checks the confirmation chain in two passes over one instance: a No at step 2 closes it with no
// flag raised, and the next start must not resume at step 2.
TEST_F(KakuninPopTest, ThreeYesesRaiseTheFlagOnceAndACancelStartsOver) {
    auto pop = own(city::Kakunin_pop::create());
    auto yes = [&](int n) { return pop->stepDialog(n)->clip("_in.yes_btn"); };

    pop->_start();
    step(*pop, 12);
    EXPECT_TRUE(pop->stepDialog(1)->visible());
    tapOn(*yes(1));
    step(*pop, 12);
    EXPECT_TRUE(pop->stepDialog(2)->visible());
    EXPECT_FALSE(pop->stepDialog(1)->visible());
    tapOn(*pop->stepDialog(2)->clip("_in.no_btn"));
    step(*pop);
    EXPECT_EQ(pop->startFlg, 0);
    EXPECT_EQ(pop->destroyFlg, 0);

    pop->_start();
    step(*pop, 12);
    EXPECT_TRUE(pop->stepDialog(1)->visible()) << "starts again at step 1";
    for (int n = 1; n <= 3; ++n) {
        // Cleared in each round, so the warning has to come from this Yes and not from an earlier
        // one.
        clearSounds();
        tapOn(*yes(n));
        // The first two answers get twelve steps to bring up the next dialog. The third gets just
        // one, which pins the flag and the closing to the same step.
        step(*pop, n < 3 ? 12 : 1);
        if (n < 3) {
            EXPECT_TRUE(played("warning"));
        }
    }
    EXPECT_EQ(pop->destroyFlg, 1);
    EXPECT_EQ(pop->startFlg, 0) << "closes in the step that raises the flag";
    EXPECT_EQ(pop->endFlg, 1);
}

using ReviewPopTest = PopupTest;

TEST_F(ReviewPopTest, EitherAnswerEndsTheCycleAndOnlyReviewOpensThePage) {
    struct Case {
        const char* button;
        int review;
        size_t pages;
    };
    for (const Case c : {Case{"deny_btn", 0, 0}, Case{"review_btn", 1, 1}}) {
        SCOPED_TRACE(c.button);
        // Both keys are put back in each round, or the first case's answer would already satisfy
        // the checks of the second.
        app->system_so->data["review"] = 0;
        app->system_so->data["rev_yudoFlg"] = 0;
        opened.clear();
        auto pop = own(city::Review_yudo_pop::create());
        pop->_start();
        step(*pop, 12);
        tapOn(*pop->clip("_dialog." + std::string(c.button)));
        // A repeated tap must not count: the review case expects one page, unlike the menu's
        // review button, which opens a page for each tap.
        tapOn(*pop->clip("_dialog." + std::string(c.button)));
        step(*pop);
        EXPECT_EQ(pop->startFlg, 0);
        EXPECT_EQ(app->system_so->data.get("rev_yudoFlg").toInt(), 1);
        EXPECT_EQ(app->system_so->data.get("review").toInt(), c.review);
        EXPECT_EQ(opened.size(), c.pages);
        EXPECT_FALSE(sd->willReviewYudo());
        pop->_remove();
    }
}

}  // namespace
}  // namespace popstest

namespace popstest {
namespace {

class ResultPopTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        pop = own(city::Result_pop::create());
    }
    /// Steps until the total is written (at most `limit` frames), counting the coin sounds.
    int runFormula(int limit = 120) {
        int coins = 0;
        // Stops at status 3 or at the limit. On a timeout the count so far is returned, and it is
        // the caller's own status check that fails.
        for (int i = 0; i < limit && pop->status() < 3; ++i) {
            // Emptying the record before each step makes this a count of frames with a coin sound;
            // two coins in one frame count once.
            clearSounds();
            step(*pop);
            if (played("coin")) ++coins;
        }
        return coins;
    }
    std::string sheet(const std::string& path) const { return text(*pop->dialog(), "shousaiMC." + path); }
    std::shared_ptr<city::Result_pop> pop;
};

TEST_F(ResultPopTest, ShowsTheFactorsAndTheTotalWithACoinPerFigure) {
    struct Case {
        int bonus;
        int coins;
        bool bonusLine;
    };
    // Bonus 0 and 1 behave alike, with four coins and no bonus line. Bonus 2 adds the line "2倍"
    // and a fifth coin.
    for (const Case c : {Case{0, 4, false}, Case{1, 4, false}, Case{2, 5, true}}) {
        SCOPED_TRACE(c.bonus);
        // The fifth argument is the finished total: 990000 is shown as "990.000B" for every bonus,
        // and it is not the product of the other figures. All texts are filled by `_start` itself,
        // since no step comes before the checks.
        pop->_start(12345, 3, 1500, 20, 990000, c.bonus);
        EXPECT_EQ(sheet("pt_txt1"), "12,345");
        EXPECT_EQ(sheet("pt_txt2"), "12,345");
        EXPECT_EQ(sheet("siki1.tf.zeishu_txt"), "1.500B");
        EXPECT_EQ(sheet("siki2.tf1.pt_txt1"), "12345");
        EXPECT_EQ(sheet("siki2.tf2.kaisu_txt"), "3");
        EXPECT_EQ(sheet("siki3.byou.bai_txt1"), "20秒");
        EXPECT_EQ(sheet("siki3._in.bairitsu_txt"), "×（1＋20/1000）");
        EXPECT_EQ(sheet("kekka.kekka.result_txt"), "＝990.000B");
        EXPECT_EQ(pop->shareText(), "マネーポイント12,345達成！\n合計990.000Bをゲットしました！");
        EXPECT_FALSE(pop->dialog()->clip("ok_btn")->visible());

        tapOn(*pop->dialog()->clip("tw_btn"));  // sharing during the animation changes nothing
        EXPECT_EQ(runFormula(), c.coins);
        EXPECT_EQ(pop->status(), 3);
        EXPECT_EQ(pop->dialog()->clip("shousaiMC.specialMC")->visible(), c.bonusLine);
        if (c.bonusLine) {
            EXPECT_EQ(sheet("specialMC.tf.bai_txt1"), "2倍");
        }
        EXPECT_TRUE(pop->dialog()->clip("ok_btn")->visible());
        // Raised by the time the total is written and lowered again once OK has closed the pop-up.
        EXPECT_EQ(pop->adFlg, 1);

        tapOn(*pop->dialog()->clip("ok_btn"));
        step(*pop, 8);
        EXPECT_EQ(pop->adFlg, 0);
        EXPECT_EQ(pop->startFlg, 0);
        EXPECT_EQ(pop->endFlg, 1);
        // The same instance serves the next case, where a leftover 1 would satisfy the `endFlg`
        // check without a closing.
        pop->endFlg = 0;
    }
}

TEST_F(ResultPopTest, OkIsRefusedUntilTheTotalIsWritten) {
    pop->_start(10, 1, 1, 0, 11, 0);
    step(*pop, 12);
    ASSERT_EQ(pop->status(), 2);
    // Calls the handler directly, because the button is hidden until the total is written. The
    // later steps would expose a press that was remembered and acted on late.
    pop->_okBtn();
    runFormula();
    step(*pop, 10);
    EXPECT_EQ(pop->startFlg, 1) << "the early OK was dropped";
}

}  // namespace
}  // namespace popstest

namespace popstest {
namespace {

using HowtoPopTest = PopupTest;

TEST_F(HowtoPopTest, PageButtonTurnsThenClosesAndReopensOnPageOne) {
    auto pop = own(city::Howto_pop::create());
    auto btn = pop->clip("_dialog.kirikae_btn");
    // The second round proves that a start resets both the page and the button's frame after a
    // close from page 2.
    for (int round = 0; round < 2; ++round) {
        pop->_start();
        step(*pop, 12);
        EXPECT_EQ(pop->page(), 1);
        EXPECT_EQ(btn->currentFrame(), 1);
        tapOn(*btn);
        step(*pop);
        EXPECT_EQ(pop->page(), 2);
        EXPECT_EQ(pop->clip("_dialog")->currentFrame(), 2);
        EXPECT_EQ(pop->willCloseFlg, 0);
        tapOn(*btn);
        step(*pop);
        EXPECT_EQ(pop->willCloseFlg, 1);
        // The test lowers the flag itself before the closing steps; the pop-up must still close
        // without it.
        pop->willCloseFlg = 0;
        step(*pop, 8);
        EXPECT_EQ(pop->startFlg, 0);
    }
}

}  // namespace
}  // namespace popstest

namespace popstest {
namespace {

using LinePopTest = PopupTest;

// This pop-up is driven by plain frames instead of `step`, so its opening runs on the stage's
// frames with no loop call of its own.
TEST_F(LinePopTest, ButtonsWaitForTheOpeningAndBackCloses) {
    auto pop = own(city::LinePop::create("click", "cancel"));
    auto add = pop->clip("dialogMC.addBtn");
    auto back = pop->clip("dialogMC.backBtn");
    pop->popOpen();
    EXPECT_TRUE(pop->isStat());
    opened.clear();
    frame();
    tapOn(*add);
    EXPECT_TRUE(opened.empty()) << "ignored during the opening";
    clearSounds();
    pop->popOpen();
    EXPECT_FALSE(played("click")) << "a second open does nothing";

    frames(10);
    tapOn(*add);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(pop->isStat());
    tapOn(*back);
    EXPECT_FALSE(pop->isStat());
    // No frame passes after the Back tap, so closing and hiding have to happen at once.
    EXPECT_FALSE(pop->visible());
    pop->popRemove();
}

}  // namespace
}  // namespace popstest
