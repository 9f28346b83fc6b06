#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "field/CellMC.h"
#include "runtime/Lifetime.h"
#include "runtime/Point.h"
#include "runtime/Sprite.h"
#include "runtime/Tween.h"

namespace city {

class CellData;
class FieldGrid;
class Main;
class PreRenderEffectMC;
class PreRenderMC;
class Savedata;

/// The isometric view of the city grid: 17 x 17 cell views mirroring the game state's `FIELD_DB`,
/// one effect player per cell above them, three fireworks, the placement ghost and the move copy.
/// Cell (row i, column k) stands at x = (k - i) x 62, y = -(i + k - 2) x 42.833. A short press on a
/// cell becomes a tap published for one frame in `touchY`/`touchX`. Everything happens inside calls
/// of the game scene; the view never moves or scales itself.
class CityField : public rt::Sprite {
public:
    /// What `animationType` of a cell's effect player says it plays.
    static constexpr int TYPE_BLANK = 0;
    static constexpr int TYPE_EXPLOSION = 1;
    static constexpr int TYPE_CONSTRUCT_START_BEGIN = 2;
    static constexpr int TYPE_CONSTRUCT_START_END = 3;
    /// Cell pitch in view units.
    static constexpr double CELL_W = 62;
    static constexpr double CELL_H = 42.833;
    /// Cell code of the mayor's house.
    static constexpr int SHICHO_CODE = 99 * 10000 + 99 * 100;

    /// Builds all 17 x 17 cells over the application's game state and field-level table.
    CityField();
    ~CityField() override;

    /// The point of cell (celly, cellx) in the view's units.
    static rt::Point cellPoint(int celly, int cellx);
    /// First and last open row (or column) at a row (or column) limit of a grid of `size`.
    static std::pair<int, int> openRange(int limit, int size = 17);

    /// Opens the window of field level `lv` and takes the mayor's house frames of it.
    void setFieldLv(int lv);
    /// Redraws every cell whose drawn state differs from the grid.
    void reloadViewFieldData(bool skipStartAnimation = false);
    /// Publishes a latched tap in `touchY` and `touchX`.
    void field_touch_check_loop();
    /// The per-frame step; `isMoving` pauses the building sprites.
    void play_loop(bool isMoving);
    /// The cell view of (celly, cellx), 1..17.
    const std::shared_ptr<CellMC>& getCellObject(int celly, int cellx) const;
    /// Shows (with `defaultCell`: x column, y row), prepares hidden (without) or hides (category 0) the ghost.
    void setPutTempObject(int categolyNo, int pattern, int lv, std::optional<rt::Point> defaultCell = std::nullopt);
    /// Shows the half-dark copy of the building led at (celly, cellx) and marks its footprint invisible.
    void setIdouTargetObject(int celly, int cellx);
    /// Clears every move mark and hides the copy and the ghost.
    void stopIdouTargetObject();
    /// True while a move copy is shown.
    bool isIdouStandby() const { return idouObjFlg == 1; }
    /// The completion fanfare at a cell: its balloon and the three fireworks.
    void playBalloon(int celly, int cellx);
    /// The demolition effect of a building `size` cells high at its leader cell.
    void playExplosion(int celly, int cellx, int size);
    /// Stops the red pulse of every cell.
    void stopAllRED();
    /// Dims the built-on cells; undims everything.
    void toExistDark();
    void toExistLight();
    /// Moves the cells of the row and column that level `nextLv` opens up by 500 units, one after another.
    void playExtendCell(int nextLv);
    /// Gives every cell ground picture `no`.
    void setTileColor(int no);
    /// Releases the view.
    void _remove();

    /// The effect player of a cell (tests and the game scene's effects).
    const std::shared_ptr<PreRenderMC>& renderMC(int celly, int cellx) const;
    /// The effect layer (above every cell).
    const std::shared_ptr<rt::Sprite>& renderContainer() const { return renderContainer_; }
    /// The three fireworks.
    const std::array<std::shared_ptr<PreRenderEffectMC>, 3>& fireworkMC() const { return fireworkMC_; }
    /// The placement ghost and the move copy (null before first use).
    const std::shared_ptr<CellMC>& putObject() const { return putObject_; }
    const std::shared_ptr<CellMC>& idouObj() const { return idouObj_; }

    /// The cell view of the mayor's house (set by the redraw).
    std::shared_ptr<CellMC> shichoCell;
    /// Column and row of the tap published this frame (0: none).
    int touchX = 0, touchY = 0;
    /// 1 after the view completed a construction by itself.
    int updateFlg = 0;
    /// First and last open column and row at the current field level.
    int FIELD_UNDER_LIM_X = 0, FIELD_UNDER_LIM_Y = 0, FIELD_OVER_LIM_X = 0, FIELD_OVER_LIM_Y = 0;
    /// 0 idle, 1 while the field-extension tween plays, 2 once it has ended.
    int extendPlayFlg = 0;
    /// 1 while dimmed.
    int darkFlg = 0;
    /// The field level applied (0 before the first).
    int applyFieldLv = 0;
    /// 1 while a move copy is shown.
    int idouObjFlg = 0;

private:
    static constexpr int N = 17;
    struct Draw;
    Draw decide(const CellData& c) const;
    void checkConstructCell(CellData& cell, int celly, int cellx, int size);
    void restack();
    void onDown(const std::shared_ptr<CellMC>& cell, double stageX, double stageY);
    void onUp(double stageX, double stageY);
    int footprintRows(int categoly, int pattern) const;
    int footprintCols(int categoly, int pattern) const;
    CellData& cellAt(int celly, int cellx) const;

    Main* main_ = nullptr;
    Savedata* savedata_ = nullptr;
    FieldGrid* FIELD_DB_ = nullptr;
    int limY_ = N, limX_ = N;
    std::vector<std::vector<std::shared_ptr<CellMC>>> myCells;         // [row][col], 1..17
    std::vector<std::vector<std::shared_ptr<PreRenderMC>>> renderMCs;  // [row][col], 1..17
    std::array<std::array<int, N + 1>, N + 1> viewArray{};             // cell code drawn
    std::array<std::array<double, N + 1>, N + 1> viewTimeArray{};      // time stamp drawn
    std::vector<std::shared_ptr<rt::DisplayObject>> objects;           // cells in creation order
    std::shared_ptr<rt::Sprite> renderContainer_;
    std::array<std::shared_ptr<PreRenderEffectMC>, 3> fireworkMC_;
    std::shared_ptr<CellMC> putObject_, idouObj_;
    /// Pixels a unit of the mayor's house pictures.
    int shichoDetail() const;
    FieldTile::Frames shichoFrames_;
    int shichoDetail_ = 1;
    int sichoBdHenkaFlg = 0;
    bool _touchOK = false;
    int downX = 0, downY = 0;
    int64_t down_ts = 0;
    rt::Point downPoint_;
    rt::Tween::Ptr extendTween_;
    rt::Lifetime life_;
};

}  // namespace city
