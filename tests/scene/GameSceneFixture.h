#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "field/CityField.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/Houchi_pop.h"
#include "menus/List_pop.h"
#include "menus/Mission_pop.h"
#include "menus/Notice_pop.h"
#include "menus/Reward_pop.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"

namespace scenetest {

/// Closes whatever opened by itself on the first frames (a mission notice for the first login
/// day), so that a test starts with an idle queue.
inline void closeOpenedPopups(city::GameScene& game) {
    const auto close = [](auto& pop) {
        if (pop && pop->startFlg == 1) pop->_stop();
    };
    close(game.notice_pop);
    close(game.mission_pop);
    close(game.houchi_pop);
    close(game.reward_pop);
    for (int i = 0; i < 5 && game.pop_loop(); ++i) {
    }
    game.autoMissionViewFlg = game.missionCheckFlg = 0;
}

/// The game scene entered from the title with the tutorial done, its frame callback removed so that a
/// test drives the scene's loops itself between frames of the stage.
class GameSceneTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        start();
        ASSERT_GT(runUntilStarted<city::TitleScene>(), 0);
        sd = app->savedata.get();
        ASSERT_TRUE(sd);
        sd->setTutorialFlg(1);
        frames(8);
        tap(320, 500);
        ASSERT_GT(runUntilStarted<city::GameScene>(), 0);
        frames(20);  // the overlay fades out
        game = std::static_pointer_cast<city::GameScene>(app->sceneController->getStartScene());
        ASSERT_TRUE(game && game->myField);
        game->_taiki();
        ASSERT_TRUE(game->FIELD_DB && game->cell_menu && game->categolyMenu && game->list_pop);
        closeOpenedPopups(*game);
        clearSounds();
    }
    /// Puts a finished building of (categoly, pattern) on the grid with its leader at (row, column).
    void build(int row, int column, int categoly, int pattern, double stamp = 0) {
        const auto* table = app->pro->getFieldObjectMasta(categoly);
        ASSERT_TRUE(table);
        city::CellData* leader = game->FIELD_DB->at(row, column);
        for (int r = 0; r < table->getObjectSizeY(pattern); ++r)
            for (int c = 0; c < table->getObjectSizeX(pattern); ++c) {
                city::CellData* cell = game->FIELD_DB->at(row + r, column + c);
                cell->setProperties(categoly, pattern, 1);
                cell->setTimeStamp(stamp);
                cell->relative =
                    cell == leader ? city::CellData::RELATIVE_TYPE_LEADER : city::CellData::RELATIVE_TYPE_SUB;
                cell->MY_LEADER = leader;
            }
        game->myField->reloadViewFieldData(true);
    }
    /// The tap that the field publishes for a cell.
    void touch(int row, int column) {
        game->myField->touchY = row;
        game->myField->touchX = column;
    }
    /// One field step and the frame after it, with the frame loop's latch reset.
    bool fieldStep() {
        const bool busy = game->MODE_FIELD_LOOP();
        game->myField->touchX = game->myField->touchY = 0;
        game->categolyMenuFlg = game->telTapFlg = 0;
        frame();
        return busy;
    }
    void clearSounds() { app->soundMaster->sm->stopSEAll(); }
    bool played(const std::string& se) const { return app->soundMaster->sm->inCache(se); }

    city::Savedata* sd = nullptr;
    std::shared_ptr<city::GameScene> game;
};

}  // namespace scenetest
