#pragma once
#include <optional>
#include <vector>

#include "rules/CellBonus.h"

namespace city {

/// One cell of the city grid: what stands on it, how it belongs to its building (leader or covered),
/// the building's times, pools and derived numbers, the special buildings whose area covers it, and
/// twins for an uncommitted placement. Only a leader's values count; covered cells point to it.
/// Records are never copied: other records and lists hold their addresses.
class CellData {
public:
    /// Cell types: empty, leader of a normal building, of a special building, of the mayor's house.
    static constexpr int TYPE_BLANK = 0;
    static constexpr int TYPE_NORMAL = 1;
    static constexpr int TYPE_SPECIAL = 2;
    static constexpr int TYPE_CHAIRMAN = 3;
    /// Roles within a building: its top-left leader cell, any other covered cell.
    static constexpr int RELATIVE_TYPE_LEADER = 1;
    static constexpr int RELATIVE_TYPE_SUB = 2;

    /// A record for (row, column); everything else at its start value.
    CellData(int row, int column) : cellx(column), celly(row) {}
    CellData(const CellData&) = delete;
    CellData& operator=(const CellData&) = delete;

    /// One of the TYPE constants.
    int Type() const { return OBJECT_TYPE; }
    /// Stores the type; BLANK and CHAIRMAN also reset the kind, shown yields, role and stamp (CHAIRMAN
    /// then sets 99, 99, level 1); `isActive`, the pools and `henkaFlg` stay.
    void setType(int type);
    /// Construction stamp in ms, 0 when finished.
    double TimeStamp() const { return _timeStamp; }
    /// Stores the stamp; the record is active exactly when it is 0.
    void setTimeStamp(double ms);
    /// `setTimeStamp`, then the remaining construction seconds.
    void setTimesProperties(double ms, int seconds);
    /// True while the construction stamp is 0.
    bool isActive() const { return _isActive; }
    /// Column index.
    int getCellX() const { return cellx; }
    /// Row index.
    int getCellY() const { return celly; }
    /// Money for the next rank-up after the cost-down.
    double getRankupCost() const { return RANKUP_COST; }
    /// Stores the money cost of the next rank-up.
    void setRANKUPCOST(double v) { RANKUP_COST = v; }
    /// Skip cost in tickets (nothing reads it).
    int getSkipTicketCost() const { return SKIP_TICKET_NUM; }
    /// Stores n, or 0 when n is negative.
    void setSkipTicketNum(int n) { SKIP_TICKET_NUM = n < 0 ? 0 : n; }
    /// Tickets for a special building's next rank-up.
    int getSpRankupCost() const { return _spRankupCost; }
    /// Stores the ticket cost of a special building's next rank-up.
    void setSpRankUpCost(int v) { _spRankupCost = v; }
    /// Category, pattern and level of what stands on the cell (0 for nothing).
    int categoly() const { return _categoly; }
    int pattern() const { return _pattern; }
    int level() const { return _level; }
    /// Never set.
    int rank() const { return _rank; }
    /// Remaining construction seconds (always 0).
    int getNokoriSec() const { return construct_nokori_sec; }
    /// A shop's current tax per resident.
    double product() const { return _product; }
    /// A house's current residents.
    double jinkou() const { return _jinkou; }
    /// A public building's current reputation.
    double chimeido() const { return _chimeido; }
    /// Stores the three current yields.
    void setFinalProducts(double product, double jinkou, double chimeido);
    /// A special building's effect value.
    double SP_VALUE() const { return sp_value; }
    /// Stores the special effect value.
    void setSpValue(double v) { sp_value = v; }
    /// Stores kind and level; raises `henkaFlg` unless all three are unchanged.
    void setProperties(int categoly, int pattern, int level);
    /// Start in ms of the current growth period.
    double GROW_START_TIME() const { return _growth_timestamp; }
    /// Stores the growth start.
    void setGrowStartTime(double ms) { _growth_timestamp = ms; }
    /// Progress toward the next rank-up, 0 to 1.
    double GROW_PERCENT() const { return _growth_percent; }
    /// Whole seconds left before the next rank-up.
    int GROW_NOKORI_SEC() const { return _growth_nokori_sec; }
    /// Stores progress and the seconds left, cut to a whole number (non-finite counts as 0).
    void setGrowParams(double fraction, double seconds);
    /// Highlight of a special's effect area.
    int redFlg() const { return _redFlg; }
    /// Stores the mark; also marks this cell's leader and its uncommitted leader.
    void redFlg(int v);
    /// Placement time in ms.
    double write_time() const { return _write_time; }
    /// Stores the placement time.
    void write_time(double ms) { _write_time = ms; }
    /// Next-level yields; nothing sets them.
    double next_product() const { return _next_product; }
    double next_jinkou() const { return _next_jinkou; }
    double next_chimeido() const { return _next_chimeido; }
    /// Stores the three next-level yields (nothing calls it).
    void setNextLvProduct(double product, double jinkou, double chimeido);
    /// The cached bonus record (absent on a fresh cell).
    const std::optional<CellBonus>& getCellBonus() const { return cell_bonus; }
    /// Stores the cached bonus record.
    void setCellBonus(const CellBonus& b) { cell_bonus = b; }
    /// Raises `henkaFlg` and appends `leader` unless it is listed already.
    void registBonusData(CellData* leader);
    /// Removes the first entry that is `leader` and raises `henkaFlg`; nothing when absent.
    void removeBonusData(CellData* leader);
    /// Empties the list and raises `henkaFlg`.
    void clearBonusData();
    /// Leader cells of the specials whose "AROUND" area covers this cell (the list itself).
    std::vector<CellData*>& getCellBonusElements() { return bonusElements; }
    /// Cell code of this record's category and pattern.
    int getCellData() const;
    /// Does nothing.
    void toAllClear() {}

    // Plain fields written by the game state, the field view and the game scene.
    int relative = 0;                 ///< 0, RELATIVE_TYPE_LEADER or RELATIVE_TYPE_SUB
    int tempRelative = 0;             ///< the same for an uncommitted placement
    int income_bonus = 0;             ///< unused
    int jinkou_bonus = 0;             ///< unused
    int tempCategoly = 0;             ///< uncommitted placement's category (0 none)
    int tempPattern = 0;              ///< uncommitted placement's pattern
    int tempLv = 0;                   ///< uncommitted placement's level
    CellData* MY_LEADER = nullptr;    ///< leader of the covering building (itself on the leader)
    CellData* TEMP_LEADER = nullptr;  ///< leader of the covering uncommitted placement
    bool invisible = false;           ///< drawn empty while its building is being moved
    double pool_income = 0;           ///< tax per resident accumulated by a shop
    double pool_human = 0;            ///< residents accumulated by a house
    double pool_hyouban = 0;          ///< reputation accumulated by a public building
    double tempWriteTime = 0;         ///< placement time of an uncommitted placement
    int henkaFlg = 0;                 ///< 1 when the cached bonus must be recomputed

private:
    int OBJECT_TYPE = TYPE_BLANK;
    double _timeStamp = 0;
    int cellx;
    int celly;
    double RANKUP_COST = 0;
    int SKIP_TICKET_NUM = 0;
    int _spRankupCost = 0;
    int _categoly = 0;
    int _pattern = 0;
    int _level = 0;
    int _rank = 0;
    int construct_nokori_sec = 0;
    double _product = 0;
    double _jinkou = 0;
    double _chimeido = 0;
    double sp_value = 0;
    bool _isActive = true;
    int _redFlg = 0;
    double _next_product = 0;
    double _next_jinkou = 0;
    double _next_chimeido = 0;
    double _growth_timestamp = 0;
    double _growth_percent = 0;
    int _growth_nokori_sec = 0;
    std::optional<CellBonus> cell_bonus;
    double _write_time = 0;
    std::vector<CellData*> bonusElements;
};

}  // namespace city
