#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/AppFixture.h"
#include "field/CityField.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/Tweens.h"

namespace fieldtest {

/// The application started up to its title scene (so the game state and the master tables exist),
/// and a field view as the game scene places it: in a holder on the stage at (320, 1200), scale 1.
class FieldTest : public testsupport::AppTest {
protected:
    FieldTest() {
        start();
        EXPECT_GT(runUntilStarted<city::TitleScene>(), 0);
        holder = stage_->add(std::make_shared<rt::Sprite>());
        field = std::make_shared<city::CityField>();
        field->setX(320);
        field->setY(1200);
        field->setMouseEnabled(false);
        holder->addChild(field);
    }
    ~FieldTest() override {
        field->_remove();
        stage_->removeChild(holder.get());
        rt::tweens().clear();
    }
    city::Savedata& sd() { return *app->savedata; }
    city::CellData& cell(int row, int col) { return *sd().FIELD_DB.at(row, col); }
    /// Puts a committed building of the kind with its leader at (row, col) into the live grid.
    void put(int row, int col, int categoly, int pattern, double timeStamp = 0) {
        const int n = pattern >= 5 ? 2 : 1;
        for (int i = row; i < row + n; ++i)
            for (int k = col; k < col + n; ++k) {
                city::CellData& c = cell(i, k);
                c.setProperties(categoly, pattern, 1);
                c.relative =
                    (i == row && k == col) ? city::CellData::RELATIVE_TYPE_LEADER : city::CellData::RELATIVE_TYPE_SUB;
                c.MY_LEADER = &cell(row, col);
                c.setTimeStamp(timeStamp);
            }
    }
    /// The stage point of a cell's centre.
    rt::Point stagePoint(int row, int col) const { return field->localToGlobal(city::CityField::cellPoint(row, col)); }

    std::shared_ptr<rt::Sprite> holder;
    std::shared_ptr<city::CityField> field;
};

}  // namespace fieldtest
