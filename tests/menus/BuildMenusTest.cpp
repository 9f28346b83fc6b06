/*
 * Drives the build catalogue, the building menu and the placement confirmation through the game's
 * state, taps and frames, and reads the results from clip frames, texts and public flags. The
 * menus don't carry out requests themselves: a tap raises a flag, and the test plays the owner
 * that reads and clears it. Most expected texts are computed with the same rule objects the game
 * uses, so the tests check what is shown and not the balance figures. The shared fixture builds
 * real buildings in the grid and steps a menu frame by frame.
 */
#include <string>
#include <vector>

#include "app/MyUtil.h"
#include "field/BitmapDataMaster.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/Check_pop.h"
#include "menus/PopupTestSupport.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/RankupTimeMasta.h"
#include "runtime/Bitmap.h"
#include "runtime/ClipLibrary.h"

namespace popstest {
namespace {

using city::Pro;

/// The application's game state with a helper that builds committed buildings into the live grid.
class BuildMenusTest : public PopupTest {
protected:
    const Pro& pro() const { return *app->pro; }
    const city::FieldObjectMasta& masta(int categoly) const { return *pro().getFieldObjectMasta(categoly); }
    /// A committed building of the kind at (row, col) and level, then the derived data rebuilt.
    void put(int row, int col, int categoly, int pattern, int level = 1) {
        // Patterns from 5 up cover two by two cells, and each covered cell gets the same
        // properties. A pattern 5 put at (2, 2) fills (2, 2), (2, 3), (3, 2) and (3, 3), so leave
        // room to the right and below.
        const int n = pattern >= 5 ? 2 : 1;
        for (int i = row; i < row + n; ++i)
            for (int k = col; k < col + n; ++k) sd->FIELD_DB.at(i, k)->setProperties(categoly, pattern, level);
        sd->_save();
    }
    city::CellData& cell(int row, int col) { return *sd->FIELD_DB.at(row, col); }
    /// One frame and the menu's step, without the economy tick (the tests set the figures).
    template <class T>
    void tick(T& m, int n = 1) {
        for (int i = 0; i < n; ++i) {
            frame();
            m.play_loop();
        }
    }
    // Reads the red channel alone as the brightness: 1 is undimmed, and a dimmed clip gives a
    // smaller factor.
    static double bright(const rt::DisplayObject& o) { return o.colorTransform().redMultiplier; }
};

// --- build catalogue -----------------------------------------------------------------------------------

class CategolyMenuTest : public BuildMenusTest {
protected:
    void SetUp() override {
        BuildMenusTest::SetUp();
        menu = own(city::CategolyMenu::create());
        menu->setY(600);
    }
    std::shared_ptr<rt::MovieClip> btn(int i) const { return menu->patternButton(i); }
    std::string cost(int i) const { return text(*btn(i), "cost_txt"); }
    std::shared_ptr<rt::MovieClip> props() const { return menu->clip("propertiesMC"); }
    std::shared_ptr<city::CategolyMenu> menu;
};

TEST_F(CategolyMenuTest, HousesShowPricesLocksAndAffordability) {
    const auto& m = masta(1);
    // Exactly the price of pattern 1, the boundary at which it must still count as affordable.
    sd->money(m.getObjectCost(1));
    menu->_start(1);
    menu->enoughcheck(0, 0);
    tick(*menu);
    // Four cards make a page, so the twelve house patterns fill three; the spare cards 13 to 16
    // are checked as hidden below.
    EXPECT_EQ(menu->pageMax(), 3);
    EXPECT_EQ(text(*menu, "midashiMC.page_txt"), "1/3");
    EXPECT_EQ(menu->clip("midashiMC")->currentFrame(), 1);
    EXPECT_EQ(cost(1), pro().getMoneyString(m.getObjectCost(1)));
    EXPECT_TRUE(btn(1)->clip("moneyIcon")->visible());
    EXPECT_FALSE(btn(1)->clip("ticketMC")->visible());
    // The card's frame carries its state: 1 affordable, 2 too expensive, 3 locked.
    EXPECT_EQ(btn(1)->currentFrame(), 1);
    EXPECT_EQ(btn(2)->currentFrame(), 3) << "locked";
    EXPECT_EQ(cost(2), "-----");
    // The thumbnail is the first child of the card's container; the casts give null if the art is
    // built differently.
    auto thumb = [&](int i) {
        auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(btn(i)->child("imgContainer"));
        return std::dynamic_pointer_cast<rt::Bitmap>(box->getChildAt(0));
    };
    EXPECT_EQ(thumb(1)->bitmapData(), app->bitmapDataMaster->getObjThumbnail(1, 1)) << "shared, not copied";
    EXPECT_DOUBLE_EQ(thumb(2)->colorTransform().redMultiplier, 0.1);
    EXPECT_EQ(thumb(1)->colorTransform().redMultiplier, 1);
    for (int i = 13; i <= 16; ++i) {
        EXPECT_FALSE(btn(i)->visible()) << i;
        EXPECT_EQ(cost(i), "----") << i;
    }

    // Unlocking and money growth show only after the owner's reload and check.
    sd->money(m.getObjectCost(1) - 1);
    sd->setObjectKaihouFlg(1, 2, 1);
    tick(*menu, 2);
    EXPECT_EQ(btn(1)->currentFrame(), 1);
    menu->_reload();
    menu->enoughcheck(0, 0);
    EXPECT_EQ(btn(1)->currentFrame(), 2);
    EXPECT_EQ(btn(2)->currentFrame(), 2);
    EXPECT_EQ(cost(2), pro().getMoneyString(m.getObjectCost(2)));
    // The pending total is subtracted from the money held, so a negative one adds to it. Ten times
    // the price of pattern 2 is gained here, which makes that pattern affordable without touching
    // the saved money.
    menu->enoughcheck(-10 * m.getObjectCost(2), 0);
    EXPECT_EQ(menu->enoughOf(2), 1) << "pending totals are taken off what is held";
}

TEST_F(CategolyMenuTest, CardsNameTheirBuildingsLegiblyAndStayClearOfThePageArrows) {
    menu->_start(1);
    menu->enoughcheck(0, 0);
    tick(*menu);
    const rt::Rectangle screen(0, 0, 640, 960);
    auto bounds = [&](const rt::DisplayObject& o) { return o.getBounds(stage_.get()); };
    // Arrows and cards are all measured in stage coordinates, so their rectangles can be compared
    // directly.
    const rt::Rectangle prev = bounds(*menu->clip("prev_btn")), next = bounds(*menu->clip("next_btn"));
    for (const rt::Rectangle& arrow : {prev, next})
        EXPECT_TRUE(arrow.left() >= 0 && arrow.right() <= screen.right()) << "an arrow cut by the screen's edge";
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const rt::Rectangle card = bounds(*btn(i));
        EXPECT_FALSE(card.intersects(prev) || card.intersects(next));
        auto name = btn(i)->textField("name_txt");
        EXPECT_EQ(name->text(), masta(1).getObjectName(i));
        // A format without a size reads as 0 here and fails the check instead of slipping through.
        EXPECT_GE(name->getTextFormat().size.value_or(0), 16);
        // Dark on the card, and on the light plate of a locked card.
        EXPECT_EQ(name->getTextFormat().color.value_or(0), 0x3A2E1Fu);
    }
    // Confirms that a locked card was among the four, so the colour check above did cover the
    // light plate.
    EXPECT_EQ(btn(2)->currentFrame(), 3);
}

// Every kind's name stands on one line inside its card, in the card's own size when it fits and
// smaller (never below 11 px) when it is long (ショッピングモール, 超高層マンション).
TEST_F(CategolyMenuTest, EveryKindsNameFitsItsCard) {
    // Counts the names that had to be set smaller, so that the check on shrinking can't pass by
    // never running.
    int shrunk = 0;
    for (int categoly = 1; categoly <= 4; ++categoly) {
        menu->_start(categoly);
        tick(*menu);
        for (int i = 1; i <= masta(categoly).MAX_PATTERN; ++i) {
            auto name = btn(i)->textField("name_txt");
            SCOPED_TRACE(masta(categoly).getObjectName(i));
            ASSERT_EQ(name->text(), masta(categoly).getObjectName(i));
            const int size = name->getTextFormat().size.value_or(0);
            EXPECT_EQ(name->numLines(), 1);
            EXPECT_LE(name->textWidth(), name->boxWidth() - 4);
            // Both rectangles are in the card's own coordinates, which makes the border margin
            // independent of where the page stands.
            EXPECT_GE(size, 11);
            // The field stays clear of the card's border.
            const rt::Rectangle card = btn(i)->getBounds(btn(i).get()), box = name->getBounds(btn(i).get());
            EXPECT_GE(box.left(), card.left() + 4);
            EXPECT_LE(box.right(), card.right() - 4);
            // A shrunken name must have the largest size that fits: the next size up has to
            // overflow the box. A name set at 13, for instance, is tried again at 14 and must then
            // be wider than the box less 4.
            if (size < 16) {
                ++shrunk;
                rt::TextFormat larger;
                larger.size = size + 1;
                name->setTextFormat(larger);
                EXPECT_GT(name->textWidth(), name->boxWidth() - 4) << "set smaller than it needs";
            }
        }
        menu->_stop();
    }
    // The two long names given above are the least that must have gone through the shrinking
    // branch.
    EXPECT_GE(shrunk, 2);
}

TEST_F(CategolyMenuTest, PropertiesPanelDescribesTheSelection) {
    menu->_start(1);
    // With nothing selected the panel shows its first frame and a dashed placeholder for the name.
    EXPECT_EQ(props()->currentFrame(), 1);
    EXPECT_EQ(text(*props(), "name_txt"), "------");
    EXPECT_FALSE(props()->clip("sihyoMC")->visible());

    menu->setSentakuchu(1);
    EXPECT_EQ(text(*props(), "name_txt"), masta(1).getObjectName(1));
    const double gain = pro().calcObjectJinkouPerfomance(1, 1, 1, sd->MISSION_JINKOU_BONUS, 0);
    EXPECT_EQ(text(*props(), "spec_txt"), "5秒毎に+" + Pro::getAboutStringJP(gain) + "人");
    EXPECT_EQ(props()->clip("statusICON")->currentFrame(), 1);
    EXPECT_EQ(props()->clip("sihyoMC")->currentFrame(), 1);
    EXPECT_TRUE(btn(1)->clip("selectingMC")->visible());
    EXPECT_FALSE(btn(2)->clip("selectingMC")->visible());

    struct Case {
        int unlocked2, built2;
        std::string joken;
    };
    for (const Case& c : {Case{0, 0, "????"}, Case{1, 1, masta(1).getObjectName(2) + "を2つ建てる(1/2)"}}) {
        sd->setObjectKaihouFlg(1, 2, c.unlocked2);
        sd->setBuildCounts(1, 2, c.built2);
        // Going through 0 makes the second selection of 3 a real change, so the text has to be
        // drawn from the new counts.
        menu->setSentakuchu(0);
        menu->setSentakuchu(3);  // pattern 3 is locked either way
        EXPECT_EQ(props()->currentFrame(), 2);
        EXPECT_EQ(text(*props(), "joken_txt"), c.joken);
    }

    const std::string shopGain =
        pro().getMoneyString(pro().calcObjectPerformance(2, 1, 1, sd->MISSION_ZEISHU_BONUS, 0));
    const std::string publicGain = city::MyUtil::numberFormat(pro().calcObjectPopular(3, 1, 1, 0)) + "Pt";
    // The gain is money for categoly 2 and points for 3, and the status icon's frame equals the
    // categoly number.
    for (auto [categoly, gain] : {std::pair{2, shopGain}, {3, publicGain}}) {
        menu->_start(categoly);
        menu->setSentakuchu(1);
        EXPECT_EQ(props()->clip("statusICON")->currentFrame(), categoly);
        EXPECT_EQ(text(*props(), "spec_txt"), "5秒毎に+" + gain) << categoly;
    }
}

TEST_F(CategolyMenuTest, SpecialsArePaidInTicketsAndMarkedInUse) {
    sd->gem(100);
    menu->_start(4);
    // 30 tickets are pending, so 100 held leave 70: enough for pattern 4 at 60, too few for
    // pattern 5 at 80.
    menu->enoughcheck(0, 30);
    tick(*menu);
    EXPECT_EQ(menu->pageMax(), 4);
    EXPECT_EQ(text(*menu, "midashiMC.page_txt"), "1/4");
    // The comparison with 70 tickets means something only at these prices, so a changed price
    // table stops the test here.
    ASSERT_EQ(masta(4).getObjectCost(4), 60);
    ASSERT_EQ(masta(4).getObjectCost(5), 80);
    EXPECT_EQ(cost(5), "×80");
    EXPECT_EQ(btn(4)->currentFrame(), 1) << "70 tickets left";
    EXPECT_EQ(btn(5)->currentFrame(), 2);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_TRUE(btn(i)->visible()) << i;
        EXPECT_TRUE(btn(i)->clip("ticketMC")->visible()) << i;
        EXPECT_FALSE(btn(i)->clip("moneyIcon")->visible()) << i;
        EXPECT_NE(btn(i)->currentFrame(), 3) << "never locked";
    }
    // Seventeen entries let the pattern number 1 to 16 serve as the index; entry 0 stands for no
    // pattern.
    std::vector<int> inUse(17, 0);
    inUse[5] = 1;
    menu->updateSpUsing(inUse);
    EXPECT_FALSE(btn(5)->clip("usingMC")->visible()) << "redrawn on the next frame";
    tick(*menu);
    EXPECT_TRUE(btn(5)->clip("usingMC")->visible());
    EXPECT_FALSE(btn(4)->clip("usingMC")->visible());

    menu->setSentakuchu(5);
    EXPECT_EQ(props()->clip("statusICON")->currentFrame(), 4);
    EXPECT_EQ(text(*props(), "name_txt"), masta(4).getObjectName(5));
    EXPECT_EQ(props()->clip("sihyoMC")->currentFrame(), 2);
    EXPECT_EQ(text(*props(), "spec_txt"), "");
}

TEST_F(CategolyMenuTest, PagesSlideAndReverseAndTheOwnerTakesOneTapAtATime) {
    menu->_start(1);
    tick(*menu);
    // Drops the sounds heard so far, so that what is found next comes from the tap.
    clearSounds();
    // On the first page there is nothing before: the tap gives the cancel sound and the arrow
    // stays on its second frame.
    tapOn(*menu->clip("prev_btn"));
    EXPECT_TRUE(played("sub_cancel"));
    EXPECT_EQ(menu->clip("prev_btn")->currentFrame(), 2);

    tapOn(*menu->clip("next_btn"));
    // Twelve steps are enough for a whole slide to the next page; the two steps further down leave
    // it unfinished.
    tick(*menu, 12);
    EXPECT_EQ(menu->page(), 2);
    EXPECT_EQ(text(*menu, "midashiMC.page_txt"), "2/3");
    EXPECT_EQ(menu->clip("prev_btn")->currentFrame(), 1);
    tapOn(*menu->clip("next_btn"));
    tick(*menu, 2);                  // part of the way to page 3
    tapOn(*menu->clip("prev_btn"));  // turns back
    tick(*menu, 20);
    // The slide was on its way from page 2 to 3. Turned back, it ends on page 1, one before the
    // page it had left, and not on page 2.
    EXPECT_EQ(menu->page(), 1);
    EXPECT_EQ(menu->currentFrame(), 1);

    clearSounds();
    tapOn(*btn(2));  // locked patterns are reported too
    // The flag holds one request. Until the owner sets it back to 0 a further tap doesn't
    // overwrite it, so the tap on card 1 is lost and has to be made again.
    EXPECT_EQ(menu->categolyPatternFlg, 2);
    EXPECT_TRUE(played("sub_click"));
    tapOn(*btn(1));
    EXPECT_EQ(menu->categolyPatternFlg, 2) << "the first tap waits for the owner";
    menu->categolyPatternFlg = 0;
    tapOn(*btn(1));
    EXPECT_EQ(menu->categolyPatternFlg, 1);

    // Leaves a selection and a turned page behind, to show that closing and opening again returns
    // to page 1 with nothing selected and no request waiting.
    menu->setSentakuchu(1);
    tapOn(*menu->clip("next_btn"));
    tick(*menu, 12);
    menu->_stop();
    menu->_start(1);
    tick(*menu);
    EXPECT_EQ(menu->page(), 1);
    EXPECT_EQ(menu->currentFrame(), 1);
    EXPECT_FALSE(btn(1)->clip("selectingMC")->visible());
    EXPECT_EQ(menu->categolyPatternFlg, 0);
}

TEST_F(CategolyMenuTest, WrapperBuildsTheCatalogueAsItsInnerClip) {
    // The wrapper is created by its asset name below, so the art has to be registered first.
    city::CategolyMenu::registerArt();
    auto wrap = rt::ClipLibrary::current()->create(city::CategolyMenu::WRAPPER_ASSET);
    ASSERT_TRUE(wrap);
    // The cast shows that the inner clip is a real catalogue object and not a plain movie clip
    // with the same art.
    EXPECT_TRUE(std::dynamic_pointer_cast<city::CategolyMenu>(wrap->clip("_in")));
    EXPECT_GT(wrap->frameOfLabel("closeFrame"), wrap->frameOfLabel("openFrame"));
}

// --- building menu ------------------------------------------------------------------------------------

class CellMenuTest : public BuildMenusTest {
protected:
    void SetUp() override {
        BuildMenusTest::SetUp();
        menu = own(city::CellMenu::create());
        menu->setY(640);
    }
    std::shared_ptr<rt::MovieClip> normal() const { return menu->clip("normal"); }
    std::shared_ptr<rt::MovieClip> special() const { return menu->clip("special"); }
    /// A house at (3, 3) whose growth wait is over, with money for its rank-up.
    void readyHouse(int level = 1) {
        // The building must stand before its growth and price are read from the cell. The money is
        // then set to exactly the rank-up price, the lowest sum that is enough.
        put(3, 3, 1, 1, level);
        cell(3, 3).setGrowParams(1, 0);
        sd->money(cell(3, 3).getRankupCost());
    }
    std::shared_ptr<city::CellMenu> menu;
};

TEST_F(CellMenuTest, NormalPanelShowsTheBuildingAndWhetherItCanRankUp) {
    readyHouse();
    menu->_start(3, 3);
    tick(*menu);
    EXPECT_TRUE(normal()->visible());
    EXPECT_FALSE(special()->visible());
    EXPECT_EQ(menu->viewMenuNo, city::CellMenu::MENU_NORMAL);
    EXPECT_EQ(normal()->currentFrame(), 1);
    EXPECT_EQ(text(*normal(), "name_txt"), masta(1).getObjectName(1));
    EXPECT_EQ(text(*normal(), "rank_txt"), "1");
    EXPECT_EQ(text(*normal(), "spec_txt"), Pro::getAboutStringJP(cell(3, 3).jinkou()) + "人");
    // The gain text for a given level, taken from the rules; the change line joins the texts for
    // levels 1 and 2 with an arrow.
    const auto at = [&](int lv) {
        return Pro::getAboutStringJP(pro().calcObjectJinkouPerfomance(1, 1, lv, sd->MISSION_JINKOU_BONUS, 0)) + "人";
    };
    EXPECT_EQ(text(*normal(), "henka_txt"), at(1) + " → " + at(2));
    EXPECT_EQ(text(*normal(), "rankup_btn.cost_txt"), pro().getMoneyString(cell(3, 3).getRankupCost()));
    EXPECT_EQ(menu->getRankupCost(), cell(3, 3).getRankupCost());
    EXPECT_FALSE(normal()->clip("nokoriMC")->visible());
    EXPECT_EQ(menu->enough(), 1);
    EXPECT_EQ(bright(*normal()->clip("rankup_btn")), 1);

    // One short of the price. The menu notices on its next step, after which the button is dimmed
    // and its tap raises no request.
    sd->money(cell(3, 3).getRankupCost() - 1);
    tick(*menu);
    EXPECT_EQ(menu->enough(), 2);
    EXPECT_DOUBLE_EQ(bright(*normal()->clip("rankup_btn")), 0.7);
    tapOn(*normal()->clip("rankup_btn"));
    EXPECT_EQ(menu->rankupFlg, 0);

    sd->money(cell(3, 3).getRankupCost());
    tick(*menu);
    tapOn(*normal()->clip("rankup_btn"));
    EXPECT_EQ(menu->rankupFlg, 1) << "a short tap asks once, on release";
    // No click sound belongs to this panel's rank-up, whereas the special panel's test expects
    // one.
    EXPECT_FALSE(played("click"));
}

TEST_F(CellMenuTest, GrowthTimerAndTopLevel) {
    readyHouse();
    // The wait is 3,600,000 seconds, or 1000 hours, and the display stops at 999:00:00. The growth
    // of 0.456 puts the mask on frame 45, the fraction being cut off and not rounded.
    cell(3, 3).setGrowParams(0.456, 3600000);
    menu->_start(3, 3);
    // Read before any step, so _start() itself must have drawn the timer.
    EXPECT_TRUE(normal()->clip("nokoriMC")->visible());
    EXPECT_EQ(text(*normal(), "nokoriMC.nokori_txt"), "あと 999:00:00");
    EXPECT_EQ(normal()->clip("maskMC")->currentFrame(), 45);
    tick(*menu);
    EXPECT_EQ(menu->enough(), 2) << "money alone does not do while the wait runs";

    menu->_stop();
    const int top = pro().getRankupTimeMasta(1)->getRankLimit();
    readyHouse(top);
    cell(3, 3).setGrowParams(0, 0);
    // Replaces the sum set by readyHouse() with far more, so that the refusal below comes from the
    // top level and not from a lack of money.
    sd->money(1e80);
    menu->_start(3, 3);
    tick(*menu);
    EXPECT_EQ(normal()->clip("rankup_btn")->currentFrame(), 2);
    EXPECT_EQ(text(*normal(), "rankup_btn.cost_txt"), "-----");
    // There is no next level, so the right side of the change line is dashes.
    EXPECT_NE(text(*normal(), "henka_txt").find("→ ----"), std::string::npos);
    EXPECT_FALSE(normal()->clip("nokoriMC")->visible());
    EXPECT_EQ(normal()->clip("maskMC")->currentFrame(), 1);
    EXPECT_EQ(menu->enough(), 2);
}

TEST_F(CellMenuTest, HoldingRankUpRepeatsEveryFourthFrameUntilLetGo) {
    readyHouse();
    menu->_start(3, 3);
    tick(*menu);
    const rt::Rectangle r = normal()->clip("rankup_btn")->getBounds(stage_.get());
    // The centre of the button, because the press and the release are sent to the input directly
    // instead of through a tap helper.
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    int requests = 0;
    // Steps the menu and answers as the owner would: each request is counted and the flag cleared,
    // as a flag left at 1 could not show the next one.
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            tick(*menu);
            if (menu->rankupFlg == 1) {
                ++requests;
                menu->rankupFlg = 0;
            }
        }
    };
    input_.mouseDown(x, y);
    advance(2);
    run(12);
    // One request in every four steps, so twelve steps give three.
    EXPECT_EQ(requests, 3);
    input_.mouseUp(x, y);
    advance(2);
    EXPECT_EQ(menu->rankupFlg, 1) << "one more on release";
    menu->rankupFlg = 0;
    requests = 0;
    // Two full repeat periods without a request show that the release ended the hold.
    run(8);
    EXPECT_EQ(requests, 0);

    input_.mouseDown(x, y);
    advance(2);
    // Two steps are fewer than the four a repeat needs, so nothing has been asked for when the
    // pointer leaves. Unlike a release, leaving must not add a request of its own.
    run(2);
    input_.pointerLeft();
    advance(2);
    run(8);
    EXPECT_EQ(requests, 0) << "the stage was left while holding";
}

TEST_F(CellMenuTest, SpecialPanelShowsEffectValuesAndTicketPrice) {
    // At level 2 that makes 2 × 0.1 = 20％ now and 30％ after the rank-up, the two figures expected
    // below.
    put(4, 4, 4, 4, 2);  // the bank: cost-down 0 + 0.1 per level
    // One ticket short of the price of 10, so the first tap must do nothing; the tenth ticket
    // further down makes the same tap count.
    sd->gem(9);
    menu->_start(4, 4);
    tick(*menu);
    EXPECT_TRUE(special()->visible());
    EXPECT_FALSE(normal()->visible());
    EXPECT_EQ(text(*special(), "henka_txt"), "20％ → 30％");
    EXPECT_EQ(text(*special(), "rankup_btn.cost_txt"), "×10");
    EXPECT_EQ(menu->enough(), 2);
    tapOn(*special()->clip("rankup_btn"));
    tick(*menu);
    EXPECT_EQ(menu->rankupFlg, 0);
    sd->gem(10);
    tick(*menu);
    clearSounds();
    tapOn(*special()->clip("rankup_btn"));
    EXPECT_EQ(menu->rankupFlg, 1);
    EXPECT_TRUE(played("click"));
}

TEST_F(CellMenuTest, ArrowsWrapAroundTheBuildingList) {
    put(2, 2, 1, 1);
    put(2, 6, 2, 1);
    put(9, 3, 3, 1);
    // The wrap-around cases rely on a list of exactly these three buildings.
    ASSERT_EQ(sd->allLeadersList.size(), 3u);
    struct Case {
        int row, col;
        const char* btn;
        int nextY, nextX;
    };
    // The list runs (2, 2), (2, 6), (9, 3). Next from the last one gives the first, previous from
    // the first gives the last, and next from the first gives its plain neighbour.
    for (const Case& c : {Case{9, 3, "normal.next_btn", 2, 2}, Case{2, 2, "normal.prev_btn", 9, 3},
                          Case{2, 2, "normal.next_btn", 2, 6}}) {
        menu->_stop();
        menu->_start(c.row, c.col);
        tick(*menu);
        tapOn(*menu->clip(c.btn));
        tick(*menu);
        // The Y member is the row and the X member the column, the reverse of the order in which
        // coordinates are usually written.
        EXPECT_EQ(menu->nextY, c.nextY) << c.row << "," << c.col << " " << c.btn;
        EXPECT_EQ(menu->nextX, c.nextX) << c.row << "," << c.col << " " << c.btn;
        // Cleared so that a case can't pass on the target left by the one before.
        menu->nextX = menu->nextY = 0;
    }
}

TEST_F(CellMenuTest, DemolishConfirmationCancelClosesAndOkRequests) {
    readyHouse();
    menu->_start(3, 3);
    tick(*menu);
    clearSounds();
    tapOn(*normal()->clip("dust_btn"));
    EXPECT_TRUE(menu->isViewDestructMenu());
    tick(*menu);
    EXPECT_TRUE(played("warning"));
    EXPECT_TRUE(menu->PUSHED_DESTRUCT_BUTTON);
    EXPECT_TRUE(menu->clip("destructMC")->visible());
    EXPECT_FALSE(normal()->visible());
    // The flag is still up after the step, so the test takes it down in the owner's place.
    menu->PUSHED_DESTRUCT_BUTTON = false;

    menu->_start(3, 3);  // the same building: nothing changes
    EXPECT_TRUE(menu->clip("destructMC")->visible());

    tick(*menu);
    tapOn(*menu->clip("destructMC.cancel_btn"));
    tick(*menu);
    // Cancel only asks for closing, with no demolition requested; the menu disappears when the
    // owner calls _stop().
    EXPECT_EQ(menu->closeFlg, 1);
    EXPECT_EQ(menu->trushFlg, 0);
    menu->_stop();
    EXPECT_FALSE(menu->visible());

    menu->_start(3, 3);
    tick(*menu);
    tapOn(*normal()->clip("dust_btn"));
    tick(*menu, 2);
    tapOn(*menu->clip("destructMC.ok_btn"));
    EXPECT_EQ(menu->trushFlg, 1);
    EXPECT_EQ(cell(3, 3).categoly(), 1) << "the owner demolishes";

    menu->_stop();
    menu->_start(7, 7);  // an empty cell
    // There is no building to show, so _start() asks to be closed at once, without a step.
    EXPECT_EQ(menu->closeFlg, 1);
}

// --- placement confirmation ---------------------------------------------------------------------------

class CheckPopTest : public BuildMenusTest {
protected:
    void SetUp() override {
        BuildMenusTest::SetUp();
        pop = own(city::Check_pop::create());
    }
    std::shared_ptr<rt::MovieClip> dialog() const { return pop->dialog(); }
    std::shared_ptr<city::Check_pop> pop;
};

TEST_F(CheckPopTest, TicketSheetAcceptsWhateverTheMoneyAndStampsBeforeClosing) {
    sd->money(0);
    // The arguments are price, tax, population, popularity and tickets. The kind of gain picks the
    // sheet: frame 1 for population, 2 for tax, 3 for popularity, and 4 for a ticket price.
    pop->_start(0, 0, 0, 0, 1200);
    EXPECT_EQ(dialog()->currentFrame(), 4);
    EXPECT_EQ(text(*dialog(), "cost_txt"), "×1,200");
    EXPECT_EQ(text(*dialog(), "total_txt"), "");
    tapOn(*dialog()->clip("yes_btn"));
    EXPECT_EQ(pop->yesFlg, 0) << "ignored while opening";
    // Nine steps bring the dialog past its opening, after which the same tap is accepted.
    step(*pop, 9);
    clearSounds();
    tapOn(*dialog()->clip("yes_btn"));
    EXPECT_EQ(pop->yesFlg, 1);
    EXPECT_TRUE(played("click"));
    std::vector<std::string> order;
    // Sounds are cleared before each step, so the list records the order in which they came. The
    // limit of 40 steps ends the loop if the dialog never reports its end.
    for (int i = 0; i < 40 && pop->endFlg == 0; ++i) {
        clearSounds();
        step(*pop);
        for (const char* se : {"stamp", "paper"})
            if (played(se)) order.push_back(se);
    }
    EXPECT_EQ(pop->endFlg, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"stamp", "paper"}));
    EXPECT_EQ(pop->startFlg, 0);
}

TEST_F(CheckPopTest, MoneySheetShowsTheGainAndNeedsTheMoney) {
    const double price = 12345, tax = 3.5;
    // One below the price: yes must be ignored without a sound, while no still closes the dialog.
    sd->money(price - 1);
    pop->_start(price, tax, 0, 0, 0);
    EXPECT_EQ(dialog()->currentFrame(), 2);
    EXPECT_EQ(text(*dialog(), "cost_txt"), pro().getMoneyString(price));
    EXPECT_EQ(text(*dialog(), "total_txt"), "+" + pro().getMoneyString(tax) + "/5秒");
    step(*pop, 9);
    clearSounds();
    tapOn(*dialog()->clip("yes_btn"));
    EXPECT_EQ(pop->yesFlg, 0);
    EXPECT_FALSE(played("click"));
    tapOn(*dialog()->clip("no_btn"));
    EXPECT_TRUE(played("cancel"));
    step(*pop, 10);
    EXPECT_EQ(pop->endFlg, 1);
    EXPECT_EQ(pop->yesFlg, 0);

    // Takes the end report down by hand before the dialog is opened again.
    pop->endFlg = 0;
    struct Case {
        double jinkou, hyouban;
        int frame;
        std::string total;
    };
    // Large head counts are split at 万, which is 10,000: 23456 is 2 × 10,000 + 3456 and so reads
    // 2万3456. Points get a thousands comma instead.
    for (const Case& c : {Case{23456, 0, 1, "+2万3456人/5秒"}, Case{0, 1234, 3, "+1,234Pt/5秒"}}) {
        pop->_start(price, 0, c.jinkou, c.hyouban, 0);
        EXPECT_EQ(dialog()->currentFrame(), c.frame);
        EXPECT_EQ(text(*dialog(), "total_txt"), c.total);
        EXPECT_EQ(pop->yesFlg, 0);
        pop->_stop();
    }
}

}  // namespace
}  // namespace popstest
