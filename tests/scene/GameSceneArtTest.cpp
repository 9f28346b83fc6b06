/*
 * Holds the authored clips of the game screen to what the scene relies on: labels, stop frames,
 * child names, visibility and the free space between elements. Clips that must play or be measured
 * go through make(), which puts them on the stage so that frame() steps them and bounds come out
 * in stage units; clips that are merely searched come straight from the library. Several tests are
 * tables walked by one loop, with SCOPED_TRACE naming the row that failed. Loops that put a clip
 * on the stage for each row take it off again, so that rows do not disturb each other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Utility.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "scene/GameScene.h"
#include "support/StageFixture.h"
#include "support/TextInk.h"

namespace {

/// The game screen's clips from the shipped art, stepped on a stage.
class GameSceneArtTest : public testsupport::StageTest {
protected:
    // Runs before the test body, so the current library knows the scene's symbols by the time a
    // test asks for one.
    GameSceneArtTest() { city::GameScene::registerArt(); }
    std::shared_ptr<rt::MovieClip> make(const std::string& name) {
        auto lib = rt::ClipLibrary::current();
        // This is an EXPECT because a gtest ASSERT needs a function that returns void. The message
        // names the symbol that was not found.
        EXPECT_TRUE(lib->hasSymbol(name)) << name;
        auto clip = lib->create(name);
        stage_->addChild(clip);
        return clip;
    }
};

/// Played from a label (or frame 1), the clip ends stopped at `stopsAt`, shown or hidden.
struct Playback {
    const char* symbol;
    const char* label;  // nullptr: from frame 1
    bool shownBefore;
    int stopsAt;
    bool shownAfter;
};

TEST_F(GameSceneArtTest, OpenAndCloseClipsStopAndHideWhereTheSceneExpects) {
    // HudListBtn and HudTelBtn run the other way round from the rest: closing ends at frame 7,
    // opening at 14, and opening makes them visible by itself. HudSettiCancelBtn stays hidden
    // through its opening, so showing it is up to the caller. HudFesStandbyBtn stays visible even
    // after closing.
    const Playback runs[] = {
        {"TappingMC", nullptr, true, 30, false},
        {"CategolyMenuWrap", "openFrame", true, 7, true},
        {"CategolyMenuWrap", "closeFrame", true, 13, false},
        {"CategolyMenuWrap", "closeFrame", false, 13, false},
        {"HudFooter", "openFrame", true, 7, true},
        {"HudFooter", "closeFrame", true, 13, false},
        {"HudSpStatusMC", "openFrame", true, 6, true},
        {"HudSpStatusMC", "closeFrame", true, 12, false},
        {"HudStatusMC", "openFrame", true, 8, true},
        {"HudStatusMC", "closeFrame", true, 13, false},
        {"HudSettiBtn", "openFrame", true, 8, true},
        {"HudSettiBtn", "closeFrame", true, 13, false},
        {"HudSettiCancelBtn", "openFrame", false, 8, false},
        {"HudSettiCancelBtn", "closeFrame", true, 13, false},
        {"HudListBtn", "closeFrame", true, 7, false},
        {"HudListBtn", "openFrame", false, 14, true},
        {"HudTelBtn", "closeFrame", true, 7, false},
        {"HudTelBtn", "openFrame", false, 14, true},
        {"StatusUseMoney", nullptr, true, 18, false},
        {"ListUseTicket", nullptr, true, 11, false},
        {"HudFesBtn", "openFrame", true, 6, true},
        {"HudFesStandbyBtn", "openFrame", true, 6, true},
        {"HudFesStandbyBtn", "closeFrame", true, 12, true},
        {"NewsAppear", "closeFrame", true, 19, false},
    };
    for (const Playback& r : runs) {
        SCOPED_TRACE(std::string(r.symbol) + " " + (r.label ? r.label : "1"));
        auto clip = make(r.symbol);
        clip->setVisible(r.shownBefore);
        if (r.label) {
            ASSERT_GT(clip->frameOfLabel(r.label), 0) << "a missing label leaves its loop waiting";
            clip->gotoAndPlay(r.label);
        } else {
            clip->gotoAndPlay(1);
        }
        // The latest stop in the table is frame 30, so 35 frames let each clip finish and leave a
        // few over to show that it really rests.
        for (int i = 0; i < 35; ++i) frame();
        EXPECT_EQ(clip->currentFrame(), r.stopsAt);
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_EQ(clip->visible(), r.shownAfter);
        stage_->removeChild(clip.get());
    }
}

TEST_F(GameSceneArtTest, LabelsLieWithinTheirScriptedRanges) {
    struct Label {
        const char* symbol;
        const char* label;
        int first, last;
    };
    // Both ends of a range are included. HudFooter stops at 7 when opening and at 13 when closing,
    // so its closeFrame has to lie in 8 to 13; from frame 5, say, closing would halt at 7 and
    // leave the footer open. A range of 1 to 99 asks for little more than that the label exists.
    const Label labels[] = {
        {"CategolyMenuWrap", "openFrame", 1, 7},
        {"CategolyMenuWrap", "closeFrame", 8, 13},
        {"HudFooter", "openFrame", 1, 7},
        {"HudFooter", "closeFrame", 8, 13},
        {"HudSpStatusMC", "openFrame", 1, 6},
        {"HudSpStatusMC", "closeFrame", 7, 12},
        {"HudListBtn", "openFrame", 8, 8},
        {"HudListBtn", "closeFrame", 1, 7},
        {"HudTelBtn", "openFrame", 8, 8},
        {"HudTelBtn", "closeFrame", 1, 7},
        {"NewsAppear", "startFrame", 1, 8},
        {"NewsAppear", "closeFrame", 10, 19},
        {"NewsAnim", "onFrame", 1, 4},
        {"NewsAnim", "offFrame", 5, 8},
        {"NewsBase", "startFrame", 1, 6},
        {"NewsBase", "closeFrame", 7, 10},
        {"TelReceiver", "upFrame", 1, 99},
        {"TelReceiver", "downFrame", 1, 99},
        {"HaichiIn", "selectFrame", 1, 99},
        {"HaichiIn", "areaFrame", 1, 99},
        {"HaichiIn", "lockFrame", 1, 99},
        {"HaichiIn", "notEnoughFrame", 1, 99},
        {"HaichiIn", "notEnoughTicketFrame", 1, 99},
    };
    auto lib = rt::ClipLibrary::current();
    for (const Label& l : labels) {
        SCOPED_TRACE(std::string(l.symbol) + " " + l.label);
        auto clip = lib->create(l.symbol);
        const int at = clip->frameOfLabel(l.label);
        // A label that is absent has no positive frame, so a lower bound of 1 or more catches that
        // too.
        EXPECT_GE(at, l.first);
        EXPECT_LE(at, l.last);
    }
    auto bubble = lib->create("HudHelpFukidashi");
    ASSERT_FALSE(bubble->currentLabels().empty()) << "the help bubble's first label cues the navigation sound";
    EXPECT_GT(bubble->currentLabels()[0].frame, 2) << "after the frame the scene plays it from";
}

TEST_F(GameSceneArtTest, TheNewsChainShowsALineAndClosesItself) {
    auto news = make("NewsAppear");
    // The news is a nest of clips: the outer one, its _in, naiyouMC inside that, and tfMC with the
    // text innermost.
    auto naiyou = news->clip("_in.naiyouMC");
    auto tf = news->clip("_in.naiyouMC.tfMC");
    frame();                          // the scripts of the first frames have run
    city::Utility::toAllStop(*news);  // as the scene leaves it after construction
    ASSERT_TRUE(news->textField("_in.naiyouMC.tfMC.news_txt"));
    // Just the outermost clip is started. The inner ones were halted by toAllStop(), so the rest
    // frames 9, 4 and 6 checked below are reached because the clips start one another.
    news->gotoAndPlay("startFrame");
    // Hidden after the start, so that its return to view can be put down to the clips' own
    // scripts. The next frame must not bring it back too early.
    naiyou->setVisible(false);
    frame();
    EXPECT_FALSE(naiyou->visible());
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(news->currentFrame(), 9);
    EXPECT_EQ(news->clip("_in")->currentFrame(), 4);
    EXPECT_EQ(naiyou->currentFrame(), 6);
    EXPECT_TRUE(naiyou->visible());
    EXPECT_TRUE(tf->visible());

    // Closing starts from the inside: naiyouMC alone is told to close, and the clips around it
    // follow. The text goes first, _in ends at 8, and the outer clip ends at 19 and hides itself.
    naiyou->gotoAndPlay("closeFrame");
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FALSE(tf->visible()) << "the text goes at frame 10";
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_FALSE(naiyou->visible());
    EXPECT_EQ(news->clip("_in")->currentFrame(), 8);
    EXPECT_EQ(news->currentFrame(), 19);
    EXPECT_FALSE(news->visible());
}

TEST_F(GameSceneArtTest, AlignmentAndInvisibleClipsKeepOutOfSight) {
    auto rect = make("AlignRect450");
    auto guide = make("AlignGuide");
    auto placeholder = make("InvisiblePlaceholder");
    auto hit = make("InvisibleHitArea");
    // One frame is enough for the clips' first scripts to run. The guide can still be examined
    // after it has left the stage, because the local pointer keeps it alive.
    frame();
    EXPECT_FALSE(rect->visible());
    EXPECT_EQ(guide->parent(), nullptr) << "the guide removes itself";
    EXPECT_EQ(placeholder->alpha(), 0);
    EXPECT_FALSE(placeholder->mouseEnabled());
    // With both flags off, neither the placeholder nor anything inside it takes a press, whereas
    // the hit area stays pressable at the same alpha of 0.
    EXPECT_FALSE(placeholder->mouseChildren());
    EXPECT_EQ(hit->alpha(), 0);
    EXPECT_TRUE(hit->mouseEnabled()) << "the hit area still takes input";
    // Measured in the clip's own space, so the numbers are the size of the art whatever scale lies
    // above it.
    auto bounds = rect->getBounds(rect.get());
    EXPECT_EQ(bounds.width, 450);
    EXPECT_EQ(bounds.height, 375);
}

TEST_F(GameSceneArtTest, TheSceneArtHoldsEveryChildTheSceneBinds) {
    auto lib = rt::ClipLibrary::current();
    auto scene = lib->create("GameScene");
    // A dotted path names a child inside a child, so one entry also proves the clips on the way to
    // it.
    for (const char* name : {"haikei", "haikei.bg", "interfaces", "interface_over", "footer_dummy", "lvStatusMC",
                             "list_pop", "festivalLayer", "popContainer", "tapObjContainer"})
        EXPECT_TRUE(scene->findChild(name)) << name;
    auto hud = lib->create("GameSceneHud");
    for (const char* name : {"cell_menu",
                             "plus_btn",
                             "minus_btn",
                             "jisya_app_btn",
                             "percentageMC.per_txt",
                             "view_btn",
                             "douga_btn.ticket_txt",
                             "douga_btn._btn.nokori_txt",
                             "douga_btn.useTicketMC",
                             "spStatusMC._in.effective_txt",
                             "spStatusMC._in.cost_txt",
                             "statusMC._in.cost_txt",
                             "statusMC._in.spec_txt",
                             "setti_btn",
                             "setti_cancel_btn",
                             "haichiMC._in",
                             "fukidashiMC",
                             "help_fukidashiMC",
                             "categoly_menu._in",
                             "footer._in.categoly_btn1",
                             "footer._in.categoly_btn2",
                             "footer._in.categoly_btn3",
                             "footer._in.categoly_btn4",
                             "tel_btn._anim._in",
                             "list_btn._in",
                             "fes_btn",
                             "fes_standby_btn.skip_btn.nokori_txt",
                             "newsMC._in.naiyouMC.tfMC.news_txt"})
        EXPECT_TRUE(hud->findChild(name)) << name;
    // Here the authored wording counts as well as the field: this text must contain the letters
    // MM, and the next one SS.
    EXPECT_NE(hud->textField("douga_btn._btn.nokori_txt")->text().find("MM"), std::string::npos);
    EXPECT_NE(hud->textField("fes_standby_btn.skip_btn.nokori_txt")->text().find("SS"), std::string::npos);
    auto tap = lib->create("TappingMC");
    EXPECT_TRUE(tap->findChild("_in.in_txt"));
    EXPECT_TRUE(tap->findChild("_in.in2_txt"));
}

TEST_F(GameSceneArtTest, PlacementPanelsAndButtonsStayClearOfTheHudAndTheCatalogue) {
    auto hud = make("GameSceneHud");
    // The open/close clips at rest, open.
    for (const char* name : {"statusMC", "spStatusMC", "setti_btn", "setti_cancel_btn"}) {
        auto clip = hud->clip(name);
        clip->setVisible(true);
        // The frame before closeFrame is the last of the opening stretch. Jumping there gives the
        // open pose without playing any frames.
        clip->gotoAndStop(clip->frameOfLabel("closeFrame") - 1);
    }
    // Bounds are taken in stage coordinates, so children of different parents can be compared.
    // They are measured anew on each call and thus reflect the poses set above.
    auto bounds = [&](const char* name) { return hud->child(name)->getBounds(stage_.get()); };
    for (const char* panel : {"statusMC", "spStatusMC"})
        for (const char* other : {"douga_btn._btn", "douga_btn.ticket_txt", "plus_btn"})
            EXPECT_FALSE(bounds(panel).intersects(bounds(other))) << panel << " over " << other;
    // The catalogue rests with its top at this height (its wrapper's open frame).
    auto wrap = make("CategolyMenuWrap");
    // With closeFrame on frame 8 this picks frame 7, where the wrapper's opening comes to rest.
    wrap->gotoAndStop(wrap->frameOfLabel("closeFrame") - 1);
    // make() leaves the wrapper at the stage's origin, so this local y can be held against the
    // stage bounds below.
    const double catalogueTop = wrap->child("_in")->y();
    // Its sheet spans the widest visible area (720 units on a 4:3 screen) and reaches below the
    // tallest one (1035), so nothing behind it shows at its sides or under it.
    const rt::Rectangle sheet = wrap->clip("_in")->getChildAt(0)->getBounds(stage_.get());
    EXPECT_LE(sheet.left(), -40);
    EXPECT_GE(sheet.right(), 680);
    EXPECT_NEAR(sheet.top(), catalogueTop, 3);
    EXPECT_GE(sheet.bottom(), 1035);
    for (const char* button : {"setti_btn", "setti_cancel_btn"}) {
        EXPECT_LE(bounds(button).bottom(), catalogueTop) << button << " behind the catalogue";
        EXPECT_FALSE(bounds(button).intersects(bounds("haichiMC"))) << button << " over the placement guide";
    }
}

// The video button's face keeps its text in the middle of the button, in both faces.
TEST_F(GameSceneArtTest, TheVideoButtonCentresItsTextOnBothFaces) {
    auto button = make("ListDougaIn");
    // Taken before the loop, so both faces are held against the same centre and the text set on
    // the second face cannot shift it.
    const rt::Rectangle face = button->getBounds(stage_.get());
    for (int f : {1, 2}) {
        SCOPED_TRACE(f);
        button->gotoAndStop(f);
        // On face 1 the countdown is emptied and so skipped below, leaving the face's other
        // wording to be measured. On face 2 it gets a filled-in time.
        button->textField("nokori_txt")->setText(f == 2 ? "あと12分34秒" : "");
        // The starting values lie far outside the stage, so the first text found replaces both.
        // The lines are then treated as one block: ink from 10 to 30 and from 34 to 54 has its
        // middle at 32.
        double top = 1e9, bottom = -1e9;
        testsupport::forEachText(*button, [&](const rt::TextField& t) {
            if (t.text().empty()) return;
            const rt::Rectangle ink = testsupport::textInk(t);
            top = std::min(top, ink.top());
            bottom = std::max(bottom, ink.bottom());
        });
        EXPECT_NEAR((top + bottom) / 2, face.y + face.height / 2, 3);
    }
}

/// A short-lived notice that floats by a figure, and what it must leave readable.
struct FloatCase {
    const char* screen;
    const char* notice;
    std::vector<const char*> texts;    // every text under these stays clear of the notice
    std::vector<const char*> objects;  // and these objects' whole bounds
};

// The ticket notice of the video button (on the game screen and on the list) and the money notice
// of the status bar float clear of every text and button around them, on each of their frames.
TEST_F(GameSceneArtTest, SpendingNoticesFloatClearOfTheFiguresAndButtonsAroundThem) {
    const FloatCase cases[] = {
        {"GameSceneHud", "douga_btn.useTicketMC", {"douga_btn"}, {"plus_btn", "minus_btn"}},
        {"List_pop", "douga_btn.useTicketMC", {"douga_btn", "nagaoshiMC"}, {"field_btn", "tekkyo_btn"}},
        {"StatusIn", "useMoneyMC", {""}, {"mission_btn"}},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.notice);
        auto screen = make(c.screen);
        if (auto money = screen->textField("money_txt")) money->setText("999.999A");  // the widest amount
        auto notice = screen->clip(c.notice);
        notice->setVisible(true);
        // What the notice must avoid is gathered once, before the notice is stepped. The string
        // serves the failure message, the rectangle the check.
        std::vector<std::pair<std::string, rt::Rectangle>> keep;
        for (const char* path : c.texts) {
            // An empty path stands for the screen itself.
            auto root = *path ? screen->clip(path) : screen;
            testsupport::forEachText(*root, [&](const rt::TextField& t) {
                bool inNotice = false;
                // The notice can sit inside the very clip being searched, as douga_btn.useTicketMC
                // does in douga_btn. Walking up the parents leaves its own text out, which would
                // otherwise be reported as overlapping itself.
                for (auto* p = t.parent(); p; p = p->parent()) inNotice = inNotice || p == notice.get();
                if (!inNotice && !t.text().empty() && t.visible()) keep.emplace_back(t.text(), testsupport::textInk(t));
            });
        }
        for (const char* path : c.objects) keep.emplace_back(path, screen->child(path)->getBounds(stage_.get()));
        // The objects add one entry each, so a larger count proves that at least one text was
        // found. With two objects there must be three entries or more. Without this check, a
        // search that found no text would let the overlap tests pass with nothing to compare.
        ASSERT_GT(keep.size(), c.objects.size());
        // Covers frames 1 to totalFrames() - 1, so a notice of 11 frames is measured on 1 to 10.
        for (int f = 1; f < notice->totalFrames(); ++f) {
            notice->gotoAndStop(f);
            testsupport::forEachText(*notice, [&](const rt::TextField& t) {
                const rt::Rectangle ink = testsupport::textInk(t);
                // Avoiding the other items is not enough, since a notice that drifted off the
                // stage would do that too. Its text must also stay whole within the 640 x 960
                // area.
                EXPECT_TRUE(rt::Rectangle(0, 0, 640, 960).containsRect(ink)) << "frame " << f;
                for (const auto& [what, r] : keep) EXPECT_FALSE(ink.intersects(r)) << "frame " << f << " over " << what;
            });
        }
        stage_->removeChild(screen.get());
    }
}

// The building menu's countdown and gauge end before the rank-up button; the list's completion
// badge sits off the mission pictures' labels.
TEST_F(GameSceneArtTest, GaugesAndBadgesStayOffTheButtonsAndLabelsBesideThem) {
    auto menu = make("CellMenuNormal");
    const rt::Rectangle button = menu->child("rankup_btn")->getBounds(stage_.get());
    // Asks for a gap of 12 units and not just for no overlap: a gauge ending at 300 needs the
    // button to begin at 312 or later.
    EXPECT_LE(menu->child("maskMC")->getBounds(stage_.get()).right() + 12, button.left());
    // The long value is set before the ink is measured, so the check covers a countdown with four
    // digits of hours.
    menu->textField("nokoriMC.nokori_txt")->setText("あと 9999:59:59");
    EXPECT_FALSE(testsupport::textInk(*menu->textField("nokoriMC.nokori_txt")).intersects(button));

    for (int kind = 1; kind <= 7; ++kind) {
        SCOPED_TRACE(kind);
        auto holder = make("MissionIconHolder");
        // Created from the library and not by make(), because the icon belongs under the holder
        // and not directly on the stage.
        auto icon = rt::ClipLibrary::current()->create("MissionIcon_" + std::to_string(kind));
        icon->setX(-40);  // centred on the holder, as the row places the picture
        icon->setY(-40);
        // Index 0 puts the picture beneath the holder's other children, the badge among them. It
        // has to be attached before measuring, so that its label and the badge are compared at
        // their places on the stage.
        holder->addChildAt(icon, 0);
        const rt::Rectangle badge = holder->child("compMC")->getBounds(stage_.get());
        EXPECT_FALSE(badge.intersects(testsupport::textInk(*icon->textField("label_txt"))));
        stage_->removeChild(holder.get());
    }
}

}  // namespace
