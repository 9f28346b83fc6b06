/*
 * Checks the game's sound registry on top of the sound manager: registered settings and assets,
 * start-up volumes, the sound-off setting, the choice of game music and the stopping of the
 * looping ring. Each test fills the two stores if it needs to and then calls make(), because the
 * start-up calls in there read them. After that it acts through SoundMaster and inspects the
 * records through its `sm` manager. Time moves only when a test advances the fake clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/Mixer.h"
#include "runtime/Sound.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"
#include "support/FakeClockFixture.h"

namespace {

using city::SoundMaster;

// Lives in memory only; a flush reports success and writes nothing.
class Store : public city::BaseSharedObject {
public:
    Store() { data = rt::Value::object(); }
    bool flush() override { return true; }
};

/// The game's registry over the generated placeholder sounds.
class SoundMasterTest : public testsupport::FakeClockTest {
protected:
    SoundMasterTest() { rt::Mixer::instance().closeDevice(); }
    // The mixer is shared by the whole process, so channels left playing would reach the next
    // test. This body runs before the members are destroyed, so `master` still exists while its
    // sounds stop.
    ~SoundMasterTest() override { rt::Mixer::instance().stopAll(); }
    SoundMaster& make() {
        // The lambda reads chudanFlg at each query, so a test can pause and resume after
        // construction. On a repeated call the new master is built before the old one is
        // destroyed.
        master = std::make_unique<SoundMaster>(
            so, system_so, [this] { return chudanFlg == 1; }, 20);
        master->muteSet();
        master->initMasterVolume();
        return *master;
    }
    std::shared_ptr<Store> so = std::make_shared<Store>(), system_so = std::make_shared<Store>();
    int chudanFlg = 0;
    std::unique_ptr<SoundMaster> master;
};

TEST_F(SoundMasterTest, RegistersEverySoundWithItsSettingsAndAsset) {
    // masterVolIni marks the volumes as already initialised, so the stored 0.5 is kept instead of
    // being replaced by the first-start default.
    so->data = rt::Value::object({{"masterVolIni", 1}, {"bgmVol", 0.5}, {"seVol", 1}});
    SoundMaster& s = make();
    struct Row {
        const char* name;
        bool music;
        double startTime;
        int loops;
        double currentVol;
    };
    // The last column is the sound's own volume times its category volume: BGM_4 has 0.8 x 0.5 =
    // 0.4, while effects keep theirs because seVol is 1.
    const Row rows[] = {
        {SoundMaster::SE_CLICK, false, 0, 1, 1.0},       {SoundMaster::SE_JUMP, false, 0, 1, 0.7},
        {SoundMaster::SE_ONE_CALL, false, 0, 1, 1.0},    {SoundMaster::SE_CALLING, false, 0, 100000, 1.0},
        {SoundMaster::JINGLE_LEVELUP, false, 0, 1, 1.0}, {SoundMaster::SE_E9, false, 0, 1, 1.0},
        {SoundMaster::BGM_TITLE, true, 0, 100000, 0.25}, {SoundMaster::BGM_TUTORIAL, true, 90, 100000, 0.25},
        {SoundMaster::BGM_4, true, 0, 100000, 0.4},      {SoundMaster::BGM_FESTA, true, 0, 100000, 0.4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const city::MySound* rec = r.music ? s.sm->bgm(r.name) : s.sm->se(r.name);
        // Stops the test here, as the checks below dereference the record.
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->startTime(), r.startTime);
        EXPECT_EQ(rec->loops(), r.loops);
        EXPECT_DOUBLE_EQ(rec->currentVol(), r.currentVol);
    }
    // Every one of the 36 effects and 7 musics has a decodable placeholder of a fitting length.
    const char* effects[] = {"click",   "sub_click",    "paper",
                             "stamp",   "casher",       "coin",
                             "cancel",  "sub_cancel",   "break1",
                             "break2",  "constructing", "putobject",
                             "present", "notice",       "moveAssist",
                             "tab",     "receive",      "clap",
                             "kansei",  "firework",     "warning",
                             "jump",    "onecall",      "navi",
                             "airship", "news",         "jingle_levelup",
                             "e2",      "e3",           "e4",
                             "e5",      "e6",           "e7",
                             "e8",      "e9",           "call"};
    const char* musics[] = {"bgm_title", "bgm_1", "bgm_2", "bgm_3", "bgm_4", "bgm_lvup", "bgm_festa"};
    for (const char* e : effects) {
        s.sm->startVolSE(e, 1);  // decodes
        EXPECT_TRUE(s.sm->se(e)->isLoaded()) << e;
        // Lengths are counted in steps of 100 ms, so 100 stands for 10 s.
        EXPECT_LT(s.sm->se(e)->soundLen(), 100) << e;  // under 10 s
    }
    for (const char* m : musics) {
        s.sm->startVolBGM(m, 1);
        EXPECT_TRUE(s.sm->bgm(m)->isLoaded()) << m;
        EXPECT_GE(s.sm->bgm(m)->soundLen(), 100) << m;  // 10 s or more
    }
}

TEST_F(SoundMasterTest, FirstStartAndTheSoundOffSetting) {
    // Only the number 1 among these switches the sound off; a missing value, 0 and text that is no
    // number leave it on.
    const std::pair<rt::Value, bool> cases[] = {
        {rt::Value(), false}, {rt::Value(0), false}, {rt::Value("x"), false}, {rt::Value(1), true}};
    for (const auto& [soundNg, off] : cases) {
        SCOPED_TRACE(soundNg.toString());
        // Emptied on each pass because make() writes the volume keys into it; otherwise only the
        // first pass would be a first start.
        so->data = rt::Value::object();
        system_so->data = rt::Value::object({{"soundNg", soundNg}});
        SoundMaster& s = make();
        EXPECT_EQ(so->data["masterVolIni"].toInt(), 1);
        // The sound-off setting does not touch this figure: it stays 0.8 in the last case too, and
        // only the channel is silenced.
        EXPECT_DOUBLE_EQ(s.getBgmCurrentVolPer(SoundMaster::BGM_2), 0.8);
        EXPECT_EQ(s.sm->bgm(SoundMaster::BGM_TITLE)->isVolumeOff(), off);
        EXPECT_EQ(s.sm->se(SoundMaster::SE_CLICK)->isVolumeOff(), off);
        s.playBGM(SoundMaster::BGM_TITLE);  // plays, silently when off
        EXPECT_TRUE(s.sm->bgm(SoundMaster::BGM_TITLE)->isPlay());
        EXPECT_DOUBLE_EQ(s.sm->bgm(SoundMaster::BGM_TITLE)->soundChannel()->soundTransform().volume, off ? 0.0 : 0.5);
    }
}

TEST_F(SoundMasterTest, GameMusicNumbersAndTheTutorialsMusic) {
    SoundMaster& s = make();
    // 2, 3 and 4 select their own music; every other number tried here falls back to "bgm_1".
    const std::pair<int, const char*> cases[] = {{0, "bgm_1"}, {1, "bgm_1"}, {2, "bgm_2"}, {3, "bgm_3"},
                                                 {4, "bgm_4"}, {5, "bgm_1"}, {-1, "bgm_1"}};
    for (auto [no, name] : cases) {
        s.playGameBGM(no);
        EXPECT_EQ(s.sm->currentBGM(), name) << no;
        EXPECT_TRUE(s.sm->bgm(name)->isPlay()) << no;
    }
    // The clock stood still during the loop, so "bgm_1", started again by case 5, is still at its
    // 90 ms offset. Three seconds later it must be at 3090; a restart would put it back to 90.
    clock_.advance(3000);
    s.playBGM(SoundMaster::BGM_TUTORIAL);  // "bgm_1" is current: no restart
    EXPECT_DOUBLE_EQ(s.sm->bgm("bgm_1")->soundChannel()->position(), 3090.0);

    // While paused the request is refused and the current music keeps its place.
    chudanFlg = 1;
    s.playGameBGM(2);
    EXPECT_EQ(s.sm->currentBGM(), "bgm_1");
}

TEST_F(SoundMasterTest, StopLoopSeStopsOnlyTheRing) {
    SoundMaster& s = make();
    // This one repeats 100000 times and the next plays once. No time passes before the checks, so
    // neither can end by itself and a silent one must have been stopped.
    s.playSE(SoundMaster::SE_CALLING);
    s.playSE(SoundMaster::SE_ONE_CALL);
    s.stopLoopSE();
    EXPECT_FALSE(s.sm->se("call")->isPlay());
    EXPECT_TRUE(s.sm->se("onecall")->isPlay());
}

}  // namespace
