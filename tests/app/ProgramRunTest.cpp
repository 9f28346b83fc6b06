/*
 * Runs the whole program inside the test process on a virtual clock and judges it by its log
 * lines, the scene it reaches and its exit code. Each test starts a player, creates the program on
 * the player's stage and then iterates until the player reports the end. The log capture is set up
 * before the program is created, so its start messages are caught too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "app/Main.h"
#include "app/MainShori.h"
#include "app/ProgramFixture.h"
#include "app/SceneController.h"
#include "app/TitleScene.h"
#include "frameloft/utility/Device.h"
#include "runtime/DeviceProfile.h"
#include "runtime/NativeApplication.h"
#include "runtime/Player.h"
#include "scene/GameScene.h"
#include "services/SysUtil.h"
#include "storage/MyFileObject.h"
#include "support/LogCapture.h"
#include "support/TempDirFixture.h"

namespace {

/// The program as `polkamore --headless` runs it: the player's virtual clock and scripted input.
class ProgramRunTest : public apptest::ProgramTest {};

}  // namespace

TEST_F(ProgramRunTest, TitleTapGamePauseAndARebootAfterFifteenMinutes) {
    const std::string script = (dir() / "run.txt").string();
    // Each line starts with the tick it runs at. The advance of 900000 ms, 15 minutes, falls
    // between pause and resume, so the program sees a long absence and reboots when activated.
    std::ofstream(script) << "60 tap 320 500\n"
                             "100 deactivate\n"
                             "101 advance 900000\n"
                             "102 activate\n"
                             "160 quit\n";
    rt::ProgramOptions options;
    options.headless = true;
    // Well beyond the quit at tick 160, so the script ends the run and not this limit.
    options.frames = 400;
    options.inputScript = script;
    rt::Player player(options);
    ASSERT_TRUE(player.start()) << player.error();
    city::Device::reset();
    testsupport::LogCapture log;
    const std::shared_ptr<city::Main> app = city::Main::create(player.stage());
    // Updated after each step until tick 100, so it ends up with the scene reached between the tap
    // at 60 and the pause.
    const city::SceneClass* seenAt100 = nullptr;
    while (player.tick() < 100 && player.iterate()) seenAt100 = app->sceneController->getStartClass();
    EXPECT_EQ(seenAt100, city::SceneClass::of<city::GameScene>()) << "the start tap led to the game";
    while (player.iterate()) {
    }
    EXPECT_TRUE(log.has("[Main] deactivateCallback() @ アプリ中断。"));
    EXPECT_TRUE(log.has("[Main] rebootCallback() @ ゲーム再起動。"));
    EXPECT_EQ(app->sceneController->getStartClass(), city::SceneClass::of<city::TitleScene>());
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "[Main] appStartCallback() @ アプリ起動。"), 1)
        << "the reboot keeps the game state";
    EXPECT_TRUE(log.has("[Main] exitCallback() @ アプリ終了。"));
    EXPECT_EQ(rt::NativeApplication::instance().exitCode(), 0);
    player.stage().removeChild(app.get());
}

TEST_F(ProgramRunTest, AHangUpPausesSavesAndExitsLikeATerminate) {
    // A closed terminal or a logout: the game must pause (which saves) and exit, not die mid-play.
    rt::ProgramOptions options;
    options.headless = true;
    // Far more than the test runs, so that only the signal can end the program in time.
    options.frames = 100000;
    rt::Player player(options);
    ASSERT_TRUE(player.start()) << player.error();
    city::Device::reset();
    testsupport::LogCapture log;
    const std::shared_ptr<city::Main> app = city::Main::create(player.stage());
    while (player.tick() < 40 && player.iterate()) {
    }
    // The signal's default action would kill the test process itself, so the started player must
    // already be handling it.
    ASSERT_EQ(std::raise(SIGHUP), 0);
    int ticks = 0;
    // The cap makes an ignored signal fail the check below after 1000 ticks instead of running on
    // to the frame limit.
    while (player.iterate() && ++ticks < 1000) {
    }
    EXPECT_LT(ticks, 1000) << "the program ended soon after the signal";
    EXPECT_TRUE(log.has("[Main] deactivateCallback() @ アプリ中断。"));
    EXPECT_TRUE(log.has("[Main] exitCallback() @ アプリ終了。"));
    EXPECT_GT(app->so->data["System.LastLaunch"].toNumber(), 0) << "the pause stored its time";
    EXPECT_EQ(rt::NativeApplication::instance().exitCode(), 0);
    player.stage().removeChild(app.get());
}
