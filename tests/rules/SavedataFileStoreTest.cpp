// The game state over the two-copy file stores: a city survives a restart of the program.
#include <gtest/gtest.h>

#include "rules/RulesTestSupport.h"
#include "rules/Savedata.h"
#include "runtime/Clock.h"
#include "storage/MyFileObject.h"
#include "storage/StoreFixture.h"

namespace {

class SavedataFileStoreTest : public storagetest::StoreTest {
protected:
    // Savedata gets raw pointers to the stores, so the fixture members own them and must outlive
    // the returned object. A second call replaces the members, so the earlier Savedata has to be
    // gone by then.
    std::unique_ptr<city::Savedata> open() {
        city::Savedata::Env env;
        game = city::MyFileObject::getLocal("game_city");
        archive = city::MyFileObject::getLocal("archive_city");
        system = city::MyFileObject::getLocal("system_city");
        env.game_so = game.get();
        env.archive_so = archive.get();
        env.system_so = system.get();
        env.pro = pro.get();
        return std::make_unique<city::Savedata>(env);
    }
    rt::FakeClock clock;
    // Declared after the clock it refers to, so it is destroyed first.
    rt::ScopedClock scoped{clock};
    std::unique_ptr<city::Pro> pro = rulestest::loadPro(std::string(POLKAMORE_DATA_DIR) + "/textfile");
    std::shared_ptr<city::MyFileObject> game, archive, system;
};

TEST_F(SavedataFileStoreTest, CitySurvivesARestart) {
    {
        auto sd = open();
        sd->money(777);
        sd->gem(42);
        sd->FIELD_DB.at(3, 4)->setProperties(2, 1, 5);
        sd->FIELD_DB.at(3, 4)->pool_income = 12.5;
        sd->_save();
        // Comes after _save() with no later save call in the test, so the check for 3 below does
        // not rest on that save.
        sd->setBgm(3);
    }
    // Safe to drop only once the block above has destroyed the Savedata pointing at these stores.
    game.reset();
    archive.reset();
    system.reset();
    restart();
    clock.advance(10 * 60 * 1000);  // ten minutes away, with nothing that earns
    auto sd = open();
    EXPECT_EQ(sd->money(), 777);
    EXPECT_EQ(sd->gem(), 42);
    EXPECT_EQ(sd->FIELD_DB.at(3, 4)->categoly(), 2);
    EXPECT_EQ(sd->FIELD_DB.at(3, 4)->level(), 5);
    // The absence is credited on open: 600 s at one yield per 5 s gives 120 yields on top of the
    // stored 12.5. They land in the building's pool, which is why money still reads 777.
    EXPECT_EQ(sd->FIELD_DB.at(3, 4)->pool_income, 12.5 + 120 * pro->calcObjectPerformance(2, 1, 5, 1, 1));
    EXPECT_EQ(sd->getBgmNo(), 3);
    EXPECT_EQ(sd->getRecordMoney(), 777);
}

}  // namespace
