#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/Mixer.h"
#include "sound/MySoundManager.h"
#include "sound/SoundFixture.h"
#include "storage/BaseSharedObject.h"
#include "storage/MySqlLite.h"
#include "storage/SqlFixture.h"
#include "support/LogCapture.h"

namespace {

using city::MySound;
using city::MySoundManager;

/// A store that counts its flushes.
class CountingStore : public city::BaseSharedObject {
public:
    CountingStore() { data = rt::Value::object(); }
    bool flush() override {
        ++flushes;
        return true;
    }
    int flushes = 0;
};

class SoundManagerTest : public soundtest::SoundFixture {
protected:
    SoundManagerTest() {
        writeSound("Music", 60000);  // 600 steps
        writeSound("Short", 2000);
        writeSound("Fx", 1000);
    }
    /// A manager over `store` with a save delay of 20 frames; registers the fixture sounds.
    MySoundManager& make() {
        mgr = std::make_unique<MySoundManager>(
            store, [this] { return paused == 1; }, 20);
        mgr->addBGM("m", "Music", 90, 100000, 0.5);
        mgr->addBGM("m2", "Music", 0, 100000, 0.8);
        mgr->addBGM("once", "Short", 0, 1, 1.0);
        for (const char* fx : {"fx1", "fx2", "fx3", "fx4", "fx5", "fx6"}) mgr->addSE(fx, "Fx");
        mgr->changeMasterVol();
        return *mgr;
    }
    static double level(const MySound* s) { return s->soundChannel()->soundTransform().volume; }

    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    int paused = 0;
    std::unique_ptr<MySoundManager> mgr;
};

TEST_F(SoundManagerTest, VolumesAreInitialisedTruncatedAndFlushedAfterTheLastWrite) {
    MySoundManager& sm = make();
    EXPECT_EQ(store->flushes, 1);  // first run: the keys are written at once
    EXPECT_EQ(store->data["masterVolIni"].toInt(), 1);
    EXPECT_EQ(store->data["bgmVol"].toNumber(), 1.0);
    EXPECT_EQ(store->data["seVol"].toNumber(), 1.0);

    const std::pair<double, double> writes[] = {{0.257, 0.25}, {1.2, 1.0}, {-0.3, 0.0}, {0.5, 0.5}};
    for (auto [in, out] : writes) {
        sm.setBgmVol(in);
        EXPECT_DOUBLE_EQ(sm.bgmVol(), out) << in;
        EXPECT_DOUBLE_EQ(store->data["bgmVol"].toNumber(), out) << in;
    }
    EXPECT_DOUBLE_EQ(sm.getBgmCurrentVolPer("m2"), 0.4);  // 0.8 x 0.5
    EXPECT_DOUBLE_EQ(sm.getSeCurrentVolPer("fx1"), 1.0);

    sm.setBgmVol(0.2);
    sm.setSeVol(0.6);
    EXPECT_DOUBLE_EQ(sm.masterVol(), 0.4);
    EXPECT_DOUBLE_EQ(sm.seVol(), 0.4);
    EXPECT_DOUBLE_EQ(store->data["seVol"].toNumber(), 0.4);

    // One flush, 20 frames after the last of a run of writes; a write restarts the count, also while paused.
    frames(10);
    paused = 1;
    sm.setSeVol(0.7);
    frames(19);
    EXPECT_EQ(store->flushes, 1);
    frame();
    EXPECT_EQ(store->flushes, 2);
    frames(40);
    EXPECT_EQ(store->flushes, 2);
}

TEST_F(SoundManagerTest, DamagedStoredVolumesReadAsDefaultsAndClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<rt::Value, double> cases[] = {
        {rt::Value(), 1.0},      {rt::Value(nullptr), 1.0}, {rt::Value("abc"), 1.0}, {rt::Value(nan), 1.0},
        {rt::Value(1.5), 1.0},   {rt::Value(-2), 0.0},      {rt::Value(0.3), 0.3},   {rt::Value(true), 1.0},
        {rt::Value("0.3"), 0.3}, {rt::Value("2"), 1.0},     {rt::Value(" "), 1.0},   {rt::Value("NaN"), 1.0},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toString());
        store->data = rt::Value::object({{"masterVolIni", 1}, {"bgmVol", stored}, {"seVol", stored}});
        MySoundManager& sm = make();
        EXPECT_DOUBLE_EQ(sm.bgmVol(), expected);
        EXPECT_DOUBLE_EQ(sm.seVol(), expected);
        EXPECT_DOUBLE_EQ(sm.getBgmCurrentVolPer("m"), std::trunc(0.5 * expected * 1000) / 1000);
    }
    EXPECT_EQ(store->flushes, 0);
}

class SqlSoundVolumes : public storagetest::SqlStoreTest {};

TEST_F(SqlSoundVolumes, VolumesSurviveARestartOnTheSqlStore) {
    {
        MySoundManager sm(
            city::MySqlLite::getLocal("city"), [] { return false; }, 1);
        sm.setBgmVol(0.3);
        sm.setSeVol(0.75);
        rt::DisplayObject::broadcastEnterFrame();  // the delayed save
    }
    restart();
    auto so = city::MySqlLite::getLocal("city");
    ASSERT_TRUE(so->data.get("bgmVol").isText());  // the store hands numbers back as text
    MySoundManager sm(
        so, [] { return false; }, 1);
    EXPECT_DOUBLE_EQ(sm.bgmVol(), 0.3);
    EXPECT_DOUBLE_EQ(sm.seVol(), 0.75);
}

TEST_F(SoundManagerTest, FadesTakeOneStepPer100Ms) {
    MySoundManager& sm = make();
    MySound* m = sm.bgm("m2");
    // Fade-in over 1000 ms: level 0, then 0.1 .. 0.9 of 0.8 on steps 1 to 9, full level on step 10.
    sm.playFadeBGM("m2", 1000);
    EXPECT_DOUBLE_EQ(level(m), 0.0);
    std::vector<double> seen;
    for (int i = 0; i < 40 && m->isFade(); ++i) {
        frame();
        if (seen.empty() || seen.back() != level(m)) seen.push_back(level(m));
    }
    ASSERT_EQ(seen.size(), 10u);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(seen[static_cast<size_t>(i)], 0.08 * (i + 1), 1e-9);
    EXPECT_DOUBLE_EQ(seen.back(), 0.8);
    EXPECT_EQ(m->fadeCnt(), 10);

    // Fade-out over 1000 ms: 0.9 .. 0.1 on steps 1 to 9, stopped on step 10; then there is no current music.
    sm.stopFadeBGM(1000);
    int steps = 0;
    double last = level(m);
    while (m->isPlay() && steps < 100) {
        frame();
        if (m->soundChannel() && level(m) != last) last = level(m), ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_NEAR(last, 0.08, 1e-9);
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(sm.currentBGM(), "");

    // Shorter than one step: applied at once.
    sm.playFadeBGM("m2", 50);
    EXPECT_FALSE(m->isFade());
    EXPECT_DOUBLE_EQ(level(m), 0.8);
    sm.stopFadeBGM(50);
    EXPECT_FALSE(m->isPlay());
    EXPECT_EQ(sm.currentBGM(), "");

    // A current music without a channel fades out at once.
    sm.playBGM("once");
    frames(41);
    ASSERT_EQ(sm.currentBGM(), "once");
    ASSERT_EQ(sm.bgm("once")->soundChannel(), nullptr);
    sm.stopFadeBGM(1000);
    EXPECT_EQ(sm.currentBGM(), "");
}

TEST_F(SoundManagerTest, LoopFadeEnvelopeOn600Steps) {
    MySoundManager& sm = make();
    sm.addBGM("full", "Music", 0, 3, 0.5);
    sm.changeBgmVol();
    MySound* m = sm.bgm("full");
    sm.setLoopFedeBGM("full", 1000);
    ASSERT_EQ(m->soundLen(), 600);
    EXPECT_EQ(m->posArr(), (std::vector<int>{0, 10, 590, 600}));
    const std::pair<int, double> table[] = {{0, 0.0},   {5, 0.25},   {10, 0.5}, {300, 0.5},
                                            {590, 0.5}, {595, 0.25}, {600, 0.0}};
    for (auto [step, v] : table) EXPECT_NEAR(m->volumeArr()[static_cast<size_t>(step)], v, 1e-9) << step;
    EXPECT_TRUE(m->isLoop());

    sm.setBgmVol(0.5);  // levels are also scaled by the category volume
    sm.playBGM("full");
    EXPECT_DOUBLE_EQ(level(m), 0.0);
    frames(10);  // 500 ms
    EXPECT_NEAR(level(m), 0.125, 1e-9);
    frames(1180);  // 59.5 s: falling
    EXPECT_NEAR(level(m), 0.125, 1e-9);
    frames(11);  // the second repetition rises from silence again
    EXPECT_LT(level(m), 0.05);
    EXPECT_TRUE(m->isPlay());
}

TEST_F(SoundManagerTest, TheSixthEffectEvictsTheLeastRecentlyStarted) {
    MySoundManager& sm = make();
    for (const char* fx : {"fx5", "fx4", "fx3", "fx2", "fx1"}) sm.playSE(fx);  // all in the same millisecond
    frame();
    sm.playSE("fx5");  // cached: evicts nothing and becomes the most recent
    EXPECT_EQ(sm.cacheSize(), 5u);
    sm.playSE("fx6");
    EXPECT_EQ(sm.cacheSize(), 5u);
    MySound* fx4 = sm.se("fx4");
    EXPECT_FALSE(sm.inCache("fx4"));
    EXPECT_FALSE(fx4->isPlay());  // stopped although still sounding
    EXPECT_FALSE(fx4->isLoaded());
    for (const char* fx : {"fx1", "fx2", "fx3", "fx5", "fx6"}) {
        EXPECT_TRUE(sm.inCache(fx)) << fx;
        EXPECT_TRUE(sm.se(fx)->isPlay()) << fx;
    }
    // Ended effects stay decoded while cached; a scene change releases them and empties the cache.
    frames(25);
    EXPECT_TRUE(sm.se("fx6")->isLoaded());
    sm.no_play_del_all();
    EXPECT_EQ(sm.cacheSize(), 0u);
    EXPECT_FALSE(sm.se("fx6")->isLoaded());
}

TEST_F(SoundManagerTest, RefusesWhilePausedButSuspendsMutesAndSaves) {
    MySoundManager& sm = make();
    sm.playBGM("m");
    sm.playSE("fx1");
    frames(4);
    paused = 1;
    const std::function<void()> refused[] = {
        [&] { sm.playBGM("m2"); },       [&] { sm.stopBGM(); },     [&] { sm.stopFadeBGM(1000); },
        [&] { sm.playSE("fx2"); },       [&] { sm.stopSE("fx1"); }, [&] { sm.stopSEAll(); },
        [&] { sm.volOffBGM(); },         [&] { sm.volOffSE(); },    [&] { sm.no_play_del_all(); },
        [&] { sm.setLoopFedeBGM("m"); },
    };
    for (const auto& op : refused) op();
    EXPECT_EQ(sm.currentBGM(), "m");
    EXPECT_TRUE(sm.bgm("m")->isPlay());
    EXPECT_FALSE(sm.bgm("m")->isFade());
    EXPECT_FALSE(sm.bgm("m")->isName());
    EXPECT_FALSE(sm.bgm("m")->isVolumeOff());
    EXPECT_TRUE(sm.se("fx1")->isPlay());
    EXPECT_FALSE(sm.se("fx2")->isPlay());
    EXPECT_TRUE(sm.bgm("m2")->soundChannel() == nullptr);

    sm.mute(true);
    EXPECT_DOUBLE_EQ(level(sm.bgm("m")), 0.0);
    sm.unMute(true);
    EXPECT_DOUBLE_EQ(level(sm.bgm("m")), 0.5);
    sm.chudanBGM(true);
    sm.chudanSEAll(true);
    EXPECT_TRUE(sm.bgm("m")->isChudan());
    EXPECT_TRUE(sm.se("fx1")->isChudan());
    sm.rePlaySEAll(true);  // refused after clearing its source
    EXPECT_TRUE(sm.se("fx1")->isChudan());
    sm.rePlayBGM(true);  // acts
    EXPECT_TRUE(sm.bgm("m")->isPlay());
    paused = 0;
    sm.rePlaySEAll(true);
    EXPECT_TRUE(sm.se("fx1")->isPlay());
}

TEST_F(SoundManagerTest, SuspendAndResumeKeepThePosition) {
    MySoundManager& sm = make();
    MySound* m = sm.bgm("m");
    sm.playBGM("m");
    sm.playSE("fx1");
    frames(10);  // the effect is halfway
    sm.chudanSEAll(true);
    frame(11755);  // the music is 12,345 ms into its sound (offset 90)
    EXPECT_DOUBLE_EQ(m->soundChannel()->position(), 12345.0);
    sm.chudanBGM(true);
    sm.chudanBGM();  // the game's own source as well
    EXPECT_TRUE(m->isChudan());
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(m->chudanPosition(), 12345);
    frame(5000);
    sm.rePlayBGM(true);
    EXPECT_TRUE(m->isChudan());  // the game source still holds it
    sm.rePlayBGM();
    ASSERT_TRUE(m->isPlay());
    EXPECT_DOUBLE_EQ(m->soundChannel()->position(), 12345.0);
    frame(60000 - 12345);  // the rest of the interrupted play, then a repetition from the offset
    ASSERT_TRUE(m->soundChannel());
    EXPECT_DOUBLE_EQ(m->soundChannel()->position(), 90.0);

    MySound* fx = sm.se("fx1");
    EXPECT_FALSE(sm.inCache("fx1"));
    sm.rePlaySEAll(true);
    EXPECT_FALSE(sm.inCache("fx1"));  // resumed effects do not rejoin the cache
    frames(9);
    EXPECT_TRUE(fx->isPlay());
    frame();
    EXPECT_FALSE(fx->isPlay());  // the remaining half has played
}

TEST_F(SoundManagerTest, PlayBgmOfTheCurrentNameRestartsOnlyASilentMusic) {
    MySoundManager& sm = make();
    MySound* once = sm.bgm("once");
    sm.playBGM("once");
    frames(10);
    sm.playBGM("once");  // playing: goes on
    EXPECT_DOUBLE_EQ(once->soundChannel()->position(), 500.0);
    sm.chudanBGM();
    sm.playBGM("once");  // suspended: waits for its resume
    EXPECT_TRUE(once->isChudan());
    sm.rePlayBGM();
    frames(40);  // ended by itself
    EXPECT_FALSE(once->isPlay());
    sm.playBGM("once");
    ASSERT_TRUE(once->isPlay());
    EXPECT_DOUBLE_EQ(once->soundChannel()->position(), 0.0);

    // Released at a scene change, it stays current and restarts too.
    frames(41);
    sm.no_play_del_all();
    EXPECT_EQ(sm.currentBGM(), "once");
    EXPECT_FALSE(once->isLoaded());
    sm.playBGM("once");
    EXPECT_TRUE(once->isPlay());
}

TEST_F(SoundManagerTest, AVolumeChangeRebuildsAFadeAndASuspendedFadeGoesOn) {
    MySoundManager& sm = make();
    MySound* m = sm.bgm("m2");
    sm.playFadeBGM("m2", 1000);
    frames(6);  // step 3 of 10
    ASSERT_EQ(m->fadeCnt(), 3);
    EXPECT_NEAR(level(m), 0.24, 1e-9);
    sm.setBgmVol(0.5);  // the table follows the new current volume 0.4 at once
    EXPECT_NEAR(level(m), 0.12, 1e-9);

    sm.chudanBGM();
    frame(5000);
    sm.rePlayBGM();
    EXPECT_TRUE(m->isFade());
    EXPECT_NEAR(level(m), 0.12, 1e-9);
    frames(12);  // steps 4 to 9 from the resumed position
    EXPECT_NEAR(level(m), 0.36, 1e-9);
    frame();
    EXPECT_FALSE(m->isFade());
    EXPECT_DOUBLE_EQ(level(m), 0.4);
}

TEST_F(SoundManagerTest, AFadeOutCutByAPauseLeavesTheNextPlayingAlone) {
    MySoundManager& sm = make();
    MySound* m = sm.bgm("m2");
    sm.playBGM("m2");
    frames(4);
    sm.stopFadeBGM(1000);
    frames(4);  // halfway through the fade-out
    paused = 1;
    sm.chudanBGM(true);  // the suspension stops the record: the fade's completion ends the current music
    ASSERT_EQ(sm.currentBGM(), "");
    paused = 0;
    sm.rePlayBGM(true);
    sm.playBGM("m2");
    EXPECT_FALSE(m->isFade());
    EXPECT_FALSE(m->isChudan());
    EXPECT_DOUBLE_EQ(level(m), 0.8);
    frames(60);  // three seconds
    EXPECT_TRUE(m->isPlay());
    EXPECT_EQ(sm.currentBGM(), "m2");
    sm.chudanBGM();  // a later pause suspends it as usual
    EXPECT_TRUE(m->isChudan());
}

TEST_F(SoundManagerTest, ReleasingCancelsSuspensionsAndResetDropsTheEnvelope) {
    MySoundManager& sm = make();
    sm.playBGM("m");
    sm.playSE("fx1");
    frames(4);
    sm.chudanBGM();
    sm.chudanSEAll();
    sm.no_play_del_all();  // a scene change: suspended sounds are released and will not resume
    sm.rePlayBGM();
    sm.rePlaySEAll();
    EXPECT_FALSE(sm.bgm("m")->isPlay());
    EXPECT_FALSE(sm.se("fx1")->isPlay());
    EXPECT_EQ(sm.currentBGM(), "m");

    sm.playBGM("m");  // current but silent: starts again
    sm.clearBGM("m");
    EXPECT_EQ(sm.currentBGM(), "");
    EXPECT_FALSE(sm.bgm("m")->isLoaded());
    sm.playSE("fx1");
    sm.clearSE("fx1");
    EXPECT_FALSE(sm.inCache("fx1"));
    EXPECT_EQ(sm.se("fx1")->soundLen(), 0);

    // A reset stops a fading music without its completion: it stays current.
    sm.setLoopFedeBGM("m2");
    sm.playBGM("m2");
    sm.stopFadeBGM(1000);
    sm.resetBGM("m2");
    MySound* m2 = sm.bgm("m2");
    EXPECT_FALSE(m2->isName());
    EXPECT_FALSE(m2->isLoop());
    EXPECT_TRUE(m2->posArr().empty());
    EXPECT_FALSE(m2->isPlay());
    EXPECT_FALSE(m2->isLoaded());
    EXPECT_EQ(sm.currentBGM(), "m2");
}

TEST_F(SoundManagerTest, ARefusedRestartLeavesNoChannelAndNothingCrashes) {
    MySoundManager& sm = make();
    sm.setLoopFedeBGM("m2", 1000);
    sm.playBGM("m2");
    MySound* m = sm.bgm("m2");
    // Fill the mixer; when the music completes, a listener ahead of the engine's takes the freed slot.
    rt::Sound filler("Music");
    std::vector<std::shared_ptr<rt::SoundChannel>> held;
    while (auto ch = filler.play(0, 100)) held.push_back(ch);
    ASSERT_EQ(rt::Mixer::instance().activeChannels(), rt::Mixer::kMaxChannels);
    m->soundChannel()->addEventListener(
        rt::Event::COMPLETE, [&](rt::Event&) { held.push_back(filler.play(0, 100)); }, 1);
    frame(60000);
    ASSERT_TRUE(m->isPlay());
    ASSERT_EQ(m->soundChannel(), nullptr);

    frames(5);  // per-frame steps skip it
    sm.setBgmVol(0.3);
    sm.volOffBGM();
    sm.volOnBGM();
    sm.mute();
    sm.unMute();
    sm.chudanBGM();
    sm.rePlayBGM();  // refused again: still no channel
    sm.stopFadeBGM(1000);
    EXPECT_EQ(sm.currentBGM(), "");
    EXPECT_FALSE(m->isPlay());

    for (auto& ch : held) ch->stop();
    sm.playBGM("m2");
    EXPECT_TRUE(m->soundChannel());
}

TEST_F(SoundManagerTest, SwitchedOffPlaysSilentlyAndMuteSourcesAreSeparate) {
    MySoundManager& sm = make();
    MySound* m = sm.bgm("m2");
    sm.volOffBGM();
    sm.playBGM("m2");
    EXPECT_DOUBLE_EQ(level(m), 0.0);
    frames(20);
    EXPECT_DOUBLE_EQ(m->soundChannel()->position(), 1000.0);
    sm.volOnBGM();
    EXPECT_DOUBLE_EQ(level(m), 0.8);

    sm.mute();
    sm.mute(true);
    EXPECT_TRUE(sm.isMuted());
    EXPECT_DOUBLE_EQ(level(m), 0.0);
    sm.playSE("fx1");
    EXPECT_DOUBLE_EQ(level(sm.se("fx1")), 0.0);  // starts muted
    sm.unMute(true);                             // unmutes everything; the game source still counts
    EXPECT_TRUE(sm.isMuted());
    EXPECT_FALSE(sm.isMutedFromSystem());
    EXPECT_DOUBLE_EQ(level(m), 0.8);
    EXPECT_DOUBLE_EQ(level(sm.se("fx1")), 1.0);
}

TEST_F(SoundManagerTest, RegistrationKeepsTheFirstAndCapsTheVolume) {
    MySoundManager& sm = make();
    sm.addSE("fx1", "Music", 0, 1, 0.1);
    sm.addSE("", "Fx");
    sm.addSE("loud", "Fx", 0, 0, 3.0);
    EXPECT_DOUBLE_EQ(sm.getSeDefaultVolPer("fx1"), 1.0);
    EXPECT_EQ(sm.se(""), nullptr);
    EXPECT_DOUBLE_EQ(sm.getSeDefaultVolPer("loud"), 2.5);
    EXPECT_EQ(sm.se("loud")->loops(), 1);
    EXPECT_DOUBLE_EQ(sm.getSeCurrentVolPer("nothing"), 0.0);
    sm.playSE("nothing");
    EXPECT_EQ(sm.cacheSize(), 0u);
    // A missing asset plays nothing and breaks nothing.
    testsupport::LogCapture log;
    sm.addSE("ghost", "NoSuchSound");
    sm.playSE("ghost");
    frames(2);
    EXPECT_FALSE(sm.se("ghost")->isPlay());
    EXPECT_TRUE(log.has("NoSuchSound"));
}

}  // namespace
