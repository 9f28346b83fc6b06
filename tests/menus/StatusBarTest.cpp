/*
 * Checks the level status bar by giving it figures through `setData` or through the shared game
 * state followed by `_reload`, then reading its text fields and clips. The tests cover number
 * formats, rewriting of changed texts only, the goal sign's visibility and the money animation.
 * State changed directly in the savedata or the mission is followed by `_reload` before the bar is
 * read.
 */
#include <gtest/gtest.h>

#include "menus/LvStatusMC.h"
#include "menus/NoticeFixture.h"
#include "rules/BasicMission.h"
#include "runtime/TextField.h"

namespace {

class StatusBarTest : public menutest::NoticeTest {
protected:
    StatusBarTest() { bar = place(city::LvStatusMC::create(app.get(), app->savedata.get())); }
    // The derived destructor runs before the base fixture's, so the bar is removed while the
    // application still exists.
    ~StatusBarTest() override { bar->_remove(); }
    std::string text(const std::string& path) { return bar->_in->textField(path)->text(); }

    std::shared_ptr<city::LvStatusMC> bar;
};

TEST_F(StatusBarTest, ShowsTheFiguresInTheRulesFormats) {
    // Population drops everything below 万, so the last four digits 6789 vanish; 1234.5 becomes
    // "1.234B", with its fourth decimal gone.
    bar->setData(123456789, 2, 1234.5, 1234567);
    EXPECT_EQ(text("jinkou_txt"), "1億2345万人");
    EXPECT_EQ(text("cityLv_txt"), pro().capitalRankMasta.getName(2));
    EXPECT_FALSE(text("cityLv_txt").empty());
    EXPECT_EQ(bar->_in->textField("cityLv_txt")->getTextFormat().letterSpacing.value_or(0), -3);
    EXPECT_EQ(text("hitori_txt"), "1.234B");
    EXPECT_EQ(text("hyouka_txt"), "1,234,567Pt");

    // This figure is not an argument of `setData`; the bar picks it up from the savedata on
    // `_reload`.
    sd().ADD_MONEY_PERSEC = 2500;
    bar->_reload();
    EXPECT_EQ(text("zeishu_in.zeishu_txt"), "+2.500B/秒");
}

TEST_F(StatusBarTest, RewritesOnlyTheTextsWhoseValueChanged) {
    bar->setData(0, 1, 0, 0);  // the first call writes every text, zeros included
    EXPECT_EQ(text("jinkou_txt"), "0人");
    EXPECT_EQ(text("hitori_txt"), "0.000A");
    EXPECT_EQ(text("hyouka_txt"), "0Pt");
    EXPECT_EQ(text("cityLv_txt"), pro().capitalRankMasta.getName(1));

    // The marker is written behind the bar's back, so an "x" that survives proves the field was
    // not written again.
    for (const char* f : {"jinkou_txt", "hitori_txt", "hyouka_txt", "cityLv_txt"}) bar->_in->textField(f)->setText("x");
    bar->setData(0, 1, 0, 0);
    for (const char* f : {"jinkou_txt", "hitori_txt", "hyouka_txt", "cityLv_txt"}) EXPECT_EQ(text(f), "x") << f;

    bar->setData(0, 1, 0, 7);
    EXPECT_EQ(text("hyouka_txt"), "7Pt");
    EXPECT_EQ(text("jinkou_txt"), "x");
}

TEST_F(StatusBarTest, GoalShowsTheNextRanksPopulationUntilAllRanksAreClaimed) {
    city::BasicMission& jinkou = *pro().JinkouMission;
    jinkou.MISSION_STATUS = city::MissionData::Status_NOTENOUGH;
    jinkou.VIEW_MISSIONLV = 3;
    bar->_reload();
    auto goal = bar->_in->clip("mokuhyoMC");
    EXPECT_TRUE(goal->visible());
    const std::string shown = goal->textField("mokuhyo_txt")->text();
    // Searches within the text because the amount stands inside a longer template, whose
    // placeholder must be gone.
    EXPECT_NE(shown.find(city::Pro::getAboutStringJP(jinkou.getJoken(3))), std::string::npos) << shown;
    EXPECT_EQ(shown.find("MOKUHYO"), std::string::npos);

    jinkou.MISSION_STATUS = city::MissionData::Status_ALLCOMPLETE;
    bar->_reload();
    EXPECT_FALSE(goal->visible());
    // Leaving the all-complete state has to bring the sign back, so hiding it is not final.
    jinkou.MISSION_STATUS = city::MissionData::Status_CLEARED;
    bar->_reload();
    EXPECT_TRUE(goal->visible());
}

TEST_F(StatusBarTest, MoneySpentAnimationPlaysFromItsFirstFrameWhenAsked) {
    auto anim = bar->_in->clip("useMoneyMC");
    EXPECT_FALSE(anim->visible());
    frames(3);
    EXPECT_EQ(anim->currentFrame(), 1) << "idle: stopped";
    bar->playUSEMONEYMC();
    EXPECT_TRUE(anim->visible());
    frames(3);
    // Playback starts on frame 1, so three frames lead to 4. Asking again midway rewinds at once,
    // before another frame passes.
    EXPECT_EQ(anim->currentFrame(), 4);
    bar->playUSEMONEYMC();
    EXPECT_EQ(anim->currentFrame(), 1);
}

}  // namespace
