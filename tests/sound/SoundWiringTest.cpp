/*
 * Runs the whole application object on a temporary storage directory and checks that a stored
 * setting reaches the sound engine, that the static sound shortcuts act on that same engine, and
 * that a pause holds playback. A test writes what it needs to storage first, then calls start()
 * and works through the returned object and its sound master. Shared objects and the mixer are
 * process-wide, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Main.h"
#include "app/MainShori.h"
#include "runtime/Files.h"
#include "runtime/Mixer.h"
#include "runtime/SharedObject.h"
#include "sound/SoundDG.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"
#include "storage/MyFileObject.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

namespace {

using city::Main;
using city::SoundDG;
using city::SoundMaster;

// Closed by name in the teardown: an open store is handed out again by getLocal(), so one left
// open would reach the next test.
const char* const kStores[] = {"city", "system_city", "game_city", "archive_city"};

/// The application object on a fresh storage directory, started by `start()`.
class SoundWiringTest : public testsupport::StageTest {
protected:
    SoundWiringTest() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "polkamore-sound-XXXXXX").string();
        // mkdtemp() replaces the X's in place, so it needs the string's writable buffer.
        dir_ = ::mkdtemp(tmpl.data());
        rt::Files::setStorageDir(dir_ / "storage");
        rt::SharedObject::closeAll();
        rt::Mixer::instance().closeDevice();
    }
    ~SoundWiringTest() override {
        rt::Mixer::instance().stopAll();
        // The application is let go before its stores close and the directory goes, so whatever it
        // does while ending still finds them.
        stage_->removeChildren();
        main_.reset();
        for (const char* n : kStores) city::MyFileObject::close(n);
        rt::SharedObject::closeAll();
        rt::Files::setStorageDir({});
        std::filesystem::remove_all(dir_);
    }
    Main& start() {
        main_ = Main::create(*stage_);
        return *main_;
    }
    testsupport::LogCapture log_;
    std::filesystem::path dir_;
    std::shared_ptr<Main> main_;
};

TEST_F(SoundWiringTest, StartUpAppliesTheStoredSettings) {
    {
        auto system = city::MyFileObject::getLocal("system_city");
        system->data["soundNg"] = 1;
        system->flush();
        // Closing drops the open instance, so start() has to load soundNg from disk.
        city::MyFileObject::close("system_city");
    }
    Main& app = start();
    SoundMaster& s = *app.soundMaster;
    EXPECT_EQ(app.so->data.get("masterVolIni").toInt(), 1);
    EXPECT_EQ(app.so->data.get("bgmVol").toNumber(), 1.0);
    EXPECT_TRUE(s.sm->bgm(SoundMaster::BGM_TITLE)->isVolumeOff());
    EXPECT_TRUE(s.sm->se(SoundMaster::SE_JUMP)->isVolumeOff());
    // Muting is kept apart from the volume: the sound is off, yet its ratio still reads 0.7.
    EXPECT_DOUBLE_EQ(s.getSeCurrentVolPer(SoundMaster::SE_JUMP), 0.7);

    // The static shortcuts reach the same engine.
    ASSERT_EQ(SoundDG::registered(), &app);
    SoundDG::addSE("extra", "ClickSound");
    SoundDG::addBGM("extra_bgm", "TitleSound");
    EXPECT_DOUBLE_EQ(s.getSeDefaultVolPer("extra"), 0.8);
    EXPECT_DOUBLE_EQ(s.getBgmDefaultVolPer("extra_bgm"), 0.3);
    SoundDG::setLoopFade(SoundMaster::BGM_2);
    EXPECT_TRUE(s.sm->bgm(SoundMaster::BGM_2)->isLoop());
    SoundDG::playFadeBGM(SoundMaster::BGM_3);
    EXPECT_EQ(s.sm->currentBGM(), SoundMaster::BGM_3);

    // Once the application object has ended, the shortcuts reach nothing.
    stage_->removeChildren();
    main_.reset();
    EXPECT_EQ(SoundDG::registered(), nullptr);
    // Nothing is asserted for these two calls; they pass by returning normally with no application
    // registered.
    SoundDG::playSE(SoundMaster::SE_CLICK);
    SoundDG::stopBGM();
}

TEST_F(SoundWiringTest, PauseSuspendsRefusesAndResumesAtThePosition) {
    Main& app = start();
    SoundMaster& s = *app.soundMaster;
    s.playGameBGM(2);
    clock_.advance(4000);
    app.mainShori->deactivate();
    EXPECT_EQ(app.chudanFlg, 1);
    const city::MySound* bgm = s.sm->bgm(SoundMaster::BGM_2);
    EXPECT_TRUE(bgm->isChudan());
    s.playSE(SoundMaster::SE_CLICK);
    SoundDG::playBGM(SoundMaster::BGM_TITLE);
    EXPECT_FALSE(s.sm->se(SoundMaster::SE_CLICK)->isPlay());
    EXPECT_EQ(s.sm->currentBGM(), SoundMaster::BGM_2);
    // Time spent paused must not count: the position is still 4000 after the resume, not 64000.
    clock_.advance(60000);
    app.mainShori->activate();
    EXPECT_EQ(app.chudanFlg, 0);
    ASSERT_TRUE(bgm->isPlay());
    EXPECT_DOUBLE_EQ(bgm->soundChannel()->position(), 4000.0);
}

}  // namespace
