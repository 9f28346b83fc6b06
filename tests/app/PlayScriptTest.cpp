// The headless program plays a first game from a script on a fresh storage folder; the saved game
// state, read back through the game's own stores, holds what the player did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "rules/CellData.h"
#include "rules/Pro.h"
#include "rules/RulesTestSupport.h"
#include "rules/Savedata.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "storage/MyFileObject.h"
#include "storage/StoreFixture.h"

namespace {

namespace fs = std::filesystem;

class PlayScriptTest : public storagetest::StoreTest {
protected:
    /// Runs the program headless on the storage folder with the script; true when it ended by the
    /// script's quit with exit status 0.
    void play(const std::string& script, int frames) {
        const fs::path storage = rt::Files::storageDir();
        const std::string cmd =
            "cd '" + dir().string() + "' && POLKAMORE_DOMAIN=127.0.0.1:9 '" POLKAMORE_PROGRAM "' --headless --frames " +
            std::to_string(frames) + " --storage '" + storage.string() + "' --input '" + script + "' > run.log 2>&1";
        const int status = std::system(cmd.c_str());
        const auto log = rt::Files::readBytes(dir() / "run.log").value;
        const std::string text(log.begin(), log.end());
        ASSERT_EQ(status, 0) << cmd << "\n" << text;
        ASSERT_NE(text.find("exitCallback()"), std::string::npos) << "the script's quit ended the run\n" << text;
    }

    /// The game state as the next start of the game builds it from the stores. The clock stands
    /// before the last save, so no time away is credited.
    std::unique_ptr<city::Savedata> saved() {
        game = city::MyFileObject::getLocal("game_city");
        archive = city::MyFileObject::getLocal("archive_city");
        system = city::MyFileObject::getLocal("system_city");
        city::Savedata::Env env;
        env.game_so = game.get();
        env.archive_so = archive.get();
        env.system_so = system.get();
        env.pro = pro.get();
        return std::make_unique<city::Savedata>(env);
    }

    rt::FakeClock clock{0};
    rt::ScopedClock scoped{clock};
    std::unique_ptr<city::Pro> pro = rulestest::loadPro(std::string(POLKAMORE_DATA_DIR) + "/textfile");
    std::shared_ptr<city::MyFileObject> game, archive, system;
};

TEST_F(PlayScriptTest, AFirstGameFromTheTutorialToTheFirstFestivalIsSaved) {
    play(POLKAMORE_TEST_DIR "/app/first_city.input", 2400);
    if (HasFatalFailure()) return;
    const auto sd = saved();

    EXPECT_EQ(sd->getTutorialFlg(), 1) << "the tutorial was played to its end";
    EXPECT_EQ(sd->tapCount(), 10);
    EXPECT_EQ(sd->getArchiveTapCount(), 10);

    // The one house stands in the cell at the top corner of the mayor's house, completed and ranked
    // up once.
    int houses = 0;
    for (int y = 1; y <= sd->LIM_Y; ++y)
        for (int x = 1; x <= sd->LIM_X; ++x)
            if (sd->FIELD_DB.at(y, x)->categoly() == city::Pro::CATEGOLY_HOUSE) ++houses;
    EXPECT_EQ(houses, 1);
    const city::CellData& house = *sd->FIELD_DB.at(11, 11);
    EXPECT_EQ(house.categoly(), city::Pro::CATEGOLY_HOUSE);
    EXPECT_EQ(house.pattern(), 1);
    EXPECT_EQ(house.level(), 2);
    EXPECT_EQ(house.TimeStamp(), 0) << "completed";
    EXPECT_EQ(sd->getBuildCounts(city::Pro::CATEGOLY_HOUSE, 1), 1);

    EXPECT_EQ(sd->fesCount(), 1);
    EXPECT_NE(sd->getFestaUseTimeStamp(), 0) << "the cool-down runs from the festival's end";
    // 50 to start, ten taps of 10, the house 20 and its rank-up 8. A city of houses has no income,
    // so the festival pays (score + festivals held) x 0.
    EXPECT_EQ(sd->money(), 122);
}

}  // namespace
