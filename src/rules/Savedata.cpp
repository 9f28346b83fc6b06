/*
 * Keeps the running game state between the saved stores and the live grid. The constructor
 * completes missing keys, copies the game and archive stores into myData_ and myArchive_, and
 * decodes the grid arrays into the cells of FIELD_DB. From then on the accessors work on those
 * copies, while buildings with their times and pools live in the cells. _save takes the way back:
 * cells into myData_, both copies into the stores, then a flush of each. Buildings that the master
 * data cannot place wait in kept_ and are laid over the grid again at each save.
 */
#include "rules/Savedata.h"

#include <algorithm>
#include <cmath>

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyGameEvent.h"
#include "app/MyUtil.h"
#include "app/TextColor.h"
#include "frameloft/core/Log.h"
#include "rules/MoneyMission.h"
#include "rules/Pro.h"
#include "runtime/Clock.h"
#include "runtime/StoredNumber.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {

/// Grid keys of the game store, each (LIM_Y + 1) x (LIM_X + 1) numbers, 0 by default.
constexpr const char* GRID_KEYS[] = {"fieldDataArray", "fieldBuildLvArray", "fieldKanseiArray", "grow_start_time",
                                     "pool_income",    "pool_human",        "pool_hyouban",     "write_time"};

/// Completes `slot` from `tmpl`: an array template makes `slot` an array (replacing anything that is
/// not one) and completes each templated element; a scalar template fills a slot that is absent, null
/// or, for a number, not a finite number. Stored values that fit are kept; extra elements stay.
void complete(rt::Value& slot, const rt::Value& tmpl) {
    // A stored [7, null] against the template [0, 0, 0] ends as [7, 0, 0]: the 7 fits, the null is
    // replaced and the absent third element is added.
    if (tmpl.isArray()) {
        if (!slot.isArray()) slot = rt::Value::array();
        tmpl.forEachElement([&](uint32_t i, const rt::Value& t) { complete(slot[i], t); });
        return;
    }
    if (slot.isNullish() || (tmpl.isNumber() && !std::isfinite(slot.toNumber()))) slot = tmpl;
}

/// An array whose indices `from`..`to` hold `fill` (lower indices are holes).
rt::Value filled(uint32_t from, uint32_t to, const rt::Value& fill) {
    rt::Value a = rt::Value::array();
    for (uint32_t i = from; i <= to; ++i) a[i] = fill;
    return a;
}

/// Fills `key` of `store` from `tmpl` (see `complete`).
void fillKey(rt::Value& store, std::string_view key, const rt::Value& tmpl) {
    complete(store[key], tmpl);
}

}  // namespace

namespace {

/// The application's ad facade as the game state's narrow view of it.
class AdManagerAds : public Savedata::Ads {
public:
    explicit AdManagerAds(AdManager& ads) : ads_(ads) {}
    void setHouchiOn(bool on) override { ads_.setHouchiOn(on); }
    void setChudanFukkiOn(bool on) override { ads_.setChudanFukkiOn(on); }
    bool sinsaCheck() override { return ads_.sinsaCheck(); }
    void playRewardedAd(const std::string& eventName, std::function<void(const std::string&)> done) override {
        ads_.playRewardedAd(eventName, std::move(done));
    }

private:
    // Only a reference is held, so the AdManager must outlive this adapter.
    AdManager& ads_;
};

// The store and rules pointers stay owned by `main`, so `main` must outlive a Savedata built from
// this Env.
Savedata::Env envOf(Main& main) {
    Savedata::Env env;
    env.game_so = main.game_so.get();
    env.archive_so = main.archive_so.get();
    env.system_so = main.system_so.get();
    env.pro = main.pro.get();
    if (main.adManager) {
        // Shared ownership keeps the adapter alive in each copy of the Env, so the raw `ads`
        // pointer taken from it stays valid after this function returns.
        env.ownedAds = std::make_shared<AdManagerAds>(*main.adManager);
        env.ads = env.ownedAds.get();
    }
    env.TEST_MONEY_MAX = Main::TEST_MONEY_MAX;
    env.TEST_BAIRITSU = Main::TEST_BAIRITSU;
    return env;
}

}  // namespace

Savedata::Savedata(Main& main) : Savedata(envOf(main)) {}

// `env.pro` must be set and its tables already parsed: the grid limits come from fieldLvMasta, and
// defaultFill sizes the reward array by missionList.
Savedata::Savedata(const Env& env) : FIELD_DB(env.pro->fieldLvMasta), env_(env), pro_(*env.pro) {
    // 1. Limits of the grid at the largest field level.
    LIM_X = FIELD_DB.LIM_X();
    LIM_Y = FIELD_DB.LIM_Y();
    CENTER_CELL = (LIM_X + 1) / 2;
    // 2.-3. Defaults, the test switch, then the working copies.
    defaultFill();
    // These values go into the store, not the working copy, so this has to stand between
    // defaultFill, which makes sure that the data is an object, and load, which copies it.
    if (env_.TEST_MONEY_MAX) {
        env_.game_so->data.set("money", NUMBER_MAX);
        env_.game_so->data.set("gem", 999);
    }
    load();
    // 5. The interstitials of a finished tutorial.
    if (getTutorialFlg() == 1) switchOnInterstitials();
    // 6. Mission status from the loaded state.
    calcMissionCheck();
    // 8.-9. The mayor's house, then the live grid.
    placeMayorHouse();
    // Decodes the codes that placeMayorHouse has just written into myData_; in the reverse order
    // the live cells would miss the house.
    loadDATABASE();
    // 10.-13.
    now = static_cast<double>(rt::wallTimeMs());
    calcFieldSpec();
    // Needs the decoded grid, since a cell counts as unplaceable when its stored code is set but
    // its live category is 0. It must also precede the first save, which would otherwise write 0
    // over those codes.
    keepUnplaced();
    applyHouchiTime();
    // Cleared after the set-up steps, so that growth they may have flagged raises no notice at the
    // start.
    pro_.fieldLvupEffectFlg = 0;
    cityLvupFlg = 0;
}

Savedata::~Savedata() = default;

// Works on the stores themselves and therefore runs before load. Values that fit are left alone,
// so an existing save only gains the keys and elements it lacks.
void Savedata::defaultFill() {
    rt::Value& g = env_.game_so->data;
    if (!g.isObject()) g = rt::Value::object();
    const rt::Value zero(0);
    const double wall = static_cast<double>(rt::wallTimeMs());
    fillKey(g, "money", rt::Value(50));
    fillKey(g, "gem", rt::Value(20));
    for (const char* k : {"airship1_lastTouchTime", "airship2_lastTouchTime", "cm_timestamp_gem", "festa_usedTime",
                          "festa_skipUsedTime", "experienceBaisokuMaxLv", "tapCount", "fesCount", "keika_year_millsec"})
        fillKey(g, k, zero);
    fillKey(g, "shichoHouseLv", rt::Value(1));
    // A first start takes the present as its last save time; 0 would read as decades of absence
    // since the epoch.
    fillKey(g, "lastTime", rt::Value(wall));
    fillKey(g, "tapMissionLv", rt::Value(1));
    fillKey(g, "paramRecords", filled(1, 5, zero));
    // Starting at index 1 lets category and pattern serve directly as indices, without an offset.
    fillKey(g, "buildCounts", filled(1, 4, filled(1, 16, zero)));
    rt::Value kaihou = filled(0, 4, filled(0, 16, zero));
    // Pattern 1 of each category has its flag set in the template only; a save that already holds
    // a number there, even 0, keeps it.
    for (uint32_t c = 0; c <= 4; ++c) kaihou[c][1] = 1;
    fillKey(g, "buildKaihouArray", kaihou);
    fillKey(g, "airshipCount", filled(0, 2, zero));
    // A save with a smaller grid gains zero cells up to the present limits, and rows or columns
    // beyond them stay stored.
    const rt::Value grid = filled(0, static_cast<uint32_t>(LIM_Y), filled(0, static_cast<uint32_t>(LIM_X), zero));
    for (const char* k : GRID_KEYS) fillKey(g, k, grid);
    // The size is unsigned, so the floor of 1 stops an empty list from wrapping round when 1 is
    // subtracted; ten ladders give indices 0 to 9.
    fillKey(g, "gotMissionRewardArray",
            filled(0, static_cast<uint32_t>(std::max<size_t>(pro_.missionList.size(), 1) - 1), zero));
    fillKey(g, "missionClearsArray", filled(0, 19, rt::Value::array()));
    fillKey(g, "cityLvKeikaYearArray", filled(0, 19, zero));

    rt::Value& a = env_.archive_so->data;
    if (!a.isObject()) a = rt::Value::object();
    for (const char* k : {"play_millsec", "maxJinkou", "totalMoney", "maxMoney", "maxZeishu", "maxHyouka",
                          "play_videoCount", "total_product", "tapCount"})
        fillKey(a, k, zero);
    fillKey(a, "objMaxLv", filled(1, 5, filled(1, 10, zero)));

    fillKey(g, "testCount", zero);
}

void Savedata::load() {
    // Value copies are deep: the working copies share no array with the stores.
    myData_ = rt::Value::object();
    env_.game_so->data.forEachMember([&](std::string_view k, const rt::Value& v) { myData_.set(k, v); });
    myArchive_ = rt::Value::object();
    env_.archive_so->data.forEachMember([&](std::string_view k, const rt::Value& v) { myArchive_.set(k, v); });
}

// The counterpart of load. Members are set one at a time, so a store key that the working copy
// lacks survives. Nothing is flushed here; _save does that next.
void Savedata::write() {
    myData_.forEachMember([&](std::string_view k, const rt::Value& v) { env_.game_so->data.set(k, v); });
    myArchive_.forEachMember([&](std::string_view k, const rt::Value& v) { env_.archive_so->data.set(k, v); });
}

// Forces the house onto the block around the centre whatever was stored there, and changes only
// the codes in myData_, so it has to run before loadDATABASE.
void Savedata::placeMayorHouse() {
    const int code = Pro::createCellData(99, 99);
    const int cy = (LIM_Y + 1) / 2;
    const int cx = CENTER_CELL;
    rt::Value& grid = myData_["fieldDataArray"];
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            rt::Value& cell = grid[i][k];
            // With both limits at 20, `cy` and `cx` are 10, and rows and columns 9 to 11 take the
            // code 99 x 10000 + 99 x 100 = 999900. The tests against 0 keep the house out of row
            // and column 0 on a very small grid.
            const bool central = std::abs(i - cy) <= 1 && std::abs(k - cx) <= 1 && i > 0 && k > 0;
            if (central)
                cell = code;
            else if (flag(cell) == code)
                cell = 0;  // a mayor's code anywhere else would break the house's footprint
        }
    }
}

// Code 20300 gives category 2, pattern 3, and is accepted only if that category's table reaches
// pattern 3. A code the tables do not know answers 0 and 0, the kind of an empty cell, which is
// how keepUnplaced later recognises it.
void Savedata::decodeKind(int code, int& categoly, int& pattern) const {
    const Pro::CellKind kind = Pro::readCellData(code);
    categoly = 0;
    pattern = 0;
    if (kind.categoly == 99 && kind.pattern == 99) {
        categoly = pattern = 99;
        return;
    }
    const FieldObjectMasta* m = pro_.getFieldObjectMasta(kind.categoly);
    if (!m || kind.pattern < 1 || kind.pattern > m->MAX_PATTERN) return;
    categoly = kind.categoly;
    pattern = kind.pattern;
}

// Fills each live cell from the eight grid arrays, reading every number within its permitted
// range. A cell with an undecodable kind gets level 0 but still receives its stored times and
// pools, which writeFieldData has to allow for.
void Savedata::loadDATABASE() {
    const rt::Value& codes = myData_.get("fieldDataArray");
    const rt::Value& lvs = myData_.get("fieldBuildLvArray");
    const rt::Value& kansei = myData_.get("fieldKanseiArray");
    const rt::Value& grow = myData_.get("grow_start_time");
    const rt::Value& pIncome = myData_.get("pool_income");
    const rt::Value& pHuman = myData_.get("pool_human");
    const rt::Value& pHyouban = myData_.get("pool_hyouban");
    const rt::Value& wtime = myData_.get("write_time");
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            CellData& c = *FIELD_DB.at(i, k);
            int cat = 0;
            int pat = 0;
            decodeKind(flag(codes[i][k]), cat, pat);
            // A building's level outside its kind's range would make the next rank-up free and instant.
            int lv = cat == 0 ? 0 : flag(lvs[i][k]);
            // With a limit of 10, a stored 0 becomes 1 and a stored 12 becomes 10. The inner max
            // covers a limit of 0, because std::clamp is undefined when its upper bound lies below
            // the lower one. The mayor's house, category 99, keeps its stored level.
            if (cat >= 1 && cat <= Pro::CATEGOLY_SPECIAL)
                lv = std::clamp(lv, 1, std::max(1, pro_.getLevelLimit(cat, pat)));
            c.setProperties(cat, pat, lv);
            c.setTimeStamp(rt::storedNumber(kansei[i][k], 0, rt::kTimeMaxMs));
            // Skips move growth starts back, so they may lie before the epoch.
            c.setGrowStartTime(rt::storedNumber(grow[i][k], -rt::kTimeMaxMs, rt::kTimeMaxMs));
            c.pool_income = rt::storedNumber(pIncome[i][k], 0, NUMBER_MAX);
            c.pool_human = rt::storedNumber(pHuman[i][k], 0, JINKOU_LIMIT);
            c.pool_hyouban = rt::storedNumber(pHyouban[i][k], 0, HYOUBAN_LIMIT);
            c.write_time(rt::storedNumber(wtime[i][k], 0, rt::kTimeMaxMs));
        }
    }
}

// Groups the cells by a flood fill: each unplaced cell not yet taken starts a building, which
// grows over its four neighbours as long as code and level agree. Equal buildings that touch
// therefore form one group and are later kept or dropped together.
void Savedata::keepUnplaced() {
    // A saved building whose kind the master data cannot place (a pattern beyond its table, a size
    // that no longer fits) stays in the save as it was stored; only the player removes buildings.
    // Without a size from the master data, a building is the cells side by side that hold the same
    // stored kind and level.
    const int mayor = Pro::createCellData(99, 99);
    const rt::Value& codes = myData_.get("fieldDataArray");
    const rt::Value& lvs = myData_.get("fieldBuildLvArray");
    const auto unplaced = [&](int i, int k) {
        const int code = flag(codes[i][k]);
        return code != 0 && code != mayor && FIELD_DB.at(i, k)->categoly() == 0;
    };
    std::vector<std::vector<bool>> taken(LIM_Y + 1, std::vector<bool>(LIM_X + 1, false));
    std::vector<std::string> files;
    size_t cells = 0;
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            if (taken[i][k] || !unplaced(i, k)) continue;
            const int code = flag(codes[i][k]);
            const int lv = flag(lvs[i][k]);
            KeptBuilding building;
            std::vector<std::pair<int, int>> open{{i, k}};
            // Cells are marked when they are pushed, not when they are popped, so none can enter
            // the stack twice and be recorded double.
            taken[i][k] = true;
            while (!open.empty()) {
                const auto [r, c] = open.back();
                open.pop_back();
                KeptCell kc{r, c, {}};
                // Copied from myData_ rather than from the live cell, whose values were limited to
                // their ranges on loading, so the save gets back exactly what it held.
                for (size_t n = 0; n < std::size(GRID_KEYS); ++n) kc.values[n] = myData_.get(GRID_KEYS[n])[r][c];
                building.push_back(std::move(kc));
                for (const auto& [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nr = r + dr, nc = c + dc;
                    // The bounds tests must stay in front: short-circuiting keeps `taken` and the
                    // grid from being indexed outside their limits.
                    if (nr < 0 || nc < 0 || nr > LIM_Y || nc > LIM_X || taken[nr][nc] || !unplaced(nr, nc)) continue;
                    if (flag(codes[nr][nc]) != code || flag(lvs[nr][nc]) != lv) continue;
                    taken[nr][nc] = true;
                    open.emplace_back(nr, nc);
                }
            }
            cells += building.size();
            kept_.push_back(std::move(building));
            const int categoly = Pro::readCellData(code).categoly;
            const std::string file = Pro::fieldObjectFile(categoly);
            // A category without a master file is listed by its number, and each name appears once
            // however many buildings it accounts for.
            const std::string name = file.empty() ? "カテゴリ " + std::to_string(categoly) : file;
            if (std::find(files.begin(), files.end(), name) == files.end()) files.push_back(name);
        }
    }
    if (kept_.empty()) return;
    std::string list;
    for (const std::string& f : files) list += (list.empty() ? "" : ", ") + f;
    Log::logError("Savedata", "loadDATABASE() @ マスターデータ (" + list + ") で置けない建物 " + std::to_string(cells) +
                                  " マスを保存されたまま残します。");
}

// Works in three steps whose order matters: drop the kept buildings that were built over, write
// all live cells, then lay the remaining kept values on top. A kept cell is live category 0, so
// writing the cells last would erase its code.
void Savedata::writeFieldData() {
    // A kept building the player has built over, on any of its cells, goes whole: its other cells
    // are emptied with it.
    std::erase_if(kept_, [&](const KeptBuilding& building) {
        const bool builtOver = std::any_of(building.begin(), building.end(), [&](const KeptCell& kc) {
            return FIELD_DB.at(kc.row, kc.col)->categoly() != 0;
        });
        if (!builtOver) return false;
        std::string cells;
        for (const KeptCell& kc : building) {
            cells += (cells.empty() ? "" : ", ") + ("(" + std::to_string(kc.row) + ", " + std::to_string(kc.col) + ")");
            CellData& c = *FIELD_DB.at(kc.row, kc.col);
            // A cell that now belongs to the new building keeps its fresh values. The others still
            // carry the times and pools loaded for the old building, and without this reset they
            // would be saved under code 0.
            if (c.categoly() != 0) continue;
            c.setTimeStamp(0);
            c.setGrowStartTime(0);
            c.pool_income = c.pool_human = c.pool_hyouban = 0;
            c.write_time(0);
        }
        Log::logInfo("Savedata", "writeFieldData() @ 置けない建物の上に建てたので、その建物のマス " + cells +
                                     " を取り除きました。");
        return true;
    });

    rt::Value& codes = myData_["fieldDataArray"];
    rt::Value& lvs = myData_["fieldBuildLvArray"];
    rt::Value& kansei = myData_["fieldKanseiArray"];
    rt::Value& grow = myData_["grow_start_time"];
    rt::Value& pIncome = myData_["pool_income"];
    rt::Value& pHuman = myData_["pool_human"];
    rt::Value& pHyouban = myData_["pool_hyouban"];
    rt::Value& wtime = myData_["write_time"];
    // Turns NaN and infinity into 0, because these writes go straight into myData_ and bypass the
    // check in setNum.
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            const CellData& c = *FIELD_DB.at(i, k);
            // Category 1 with pattern 12 is stored as 11200, and an empty cell as 0.
            codes[i][k] = Pro::createCellData(c.categoly(), c.pattern());
            lvs[i][k] = c.level();
            kansei[i][k] = finite(c.TimeStamp());
            grow[i][k] = finite(c.GROW_START_TIME());
            pIncome[i][k] = finite(c.pool_income);
            pHuman[i][k] = finite(c.pool_human);
            pHyouban[i][k] = finite(c.pool_hyouban);
            wtime[i][k] = finite(c.write_time());
        }
    }
    // The other kept buildings go back as stored.
    for (const KeptBuilding& building : kept_)
        for (const KeptCell& kc : building)
            for (size_t n = 0; n < std::size(GRID_KEYS); ++n) myData_[GRID_KEYS[n]][kc.row][kc.col] = kc.values[n];
}

// The steps build on each other: the time stamp and the grid must be in myData_ before write
// copies it to the store, and the stores must be filled before they are flushed. `label` appears
// only in the error lines.
void Savedata::_save(const std::string& label) {
    setNum("lastTime", static_cast<double>(rt::wallTimeMs()));
    writeFieldData();
    write();
    // Both stores are flushed whatever the first answers; a store that was not saved is reported.
    const bool gameSaved = env_.game_so->flush();
    const bool archiveSaved = env_.archive_so->flush();
    if (!gameSaved) Log::logError("Savedata", "_save() @ ゲームデータを保存できませんでした。(" + label + ")");
    if (!archiveSaved) Log::logError("Savedata", "_save() @ 記録データを保存できませんでした。(" + label + ")");
    // Catches a tutorial finished since the start: the first save after it switches the ads on,
    // and houchiOn_ keeps later saves from repeating that.
    if (!houchiOn_ && getTutorialFlg() == 1) switchOnInterstitials();
    loop_cnt = 0;
    calcFieldSpec();
}

void Savedata::switchOnInterstitials() {
    // Set even when there is no ad facade, so that _save does not try again each time.
    houchiOn_ = true;
    if (!env_.ads) return;
    env_.ads->setHouchiOn(true);
    env_.ads->setChudanFukkiOn(true);
}

// The flag lets only the first of several interruption calls save; _active must clear it before
// another can.
void Savedata::_chudan() {
    if (chudanFlg == 1) return;
    chudanFlg = 1;
    _save("中断によるセーブを実施します");
}

// Does nothing unless _chudan came before, so the time away is applied once for each interruption.
void Savedata::_active() {
    if (chudanFlg == 0) return;
    chudanFlg = 0;
    applyHouchiTime();
}

// --- plain accessors -----------------------------------------------------------------------------

double Savedata::num(std::string_view key, double lo, double hi) const {
    return rt::storedNumber(myData_.get(key), lo, hi);
}

int Savedata::count(const rt::Value& v) {
    // One below the largest int: callers count on with `+ 1`.
    return rt::storedInt<int>(v, 0, INT32_MAX - 1);
}

int Savedata::flag(const rt::Value& v) {
    return rt::storedInt<int>(v, INT32_MIN, INT32_MAX);
}

// One hour on the city clock is one year, counted from 2000: 9,000,000 ms are 2.5 hours, which
// gives 2002.
int Savedata::cityYear() const {
    const double hours = std::floor(num("keika_year_millsec", 0, rt::kTimeMaxMs) / 1000 / 3600);
    return rt::clampInt<int>(2000 + hours);
}

void Savedata::setNum(std::string_view key, double v) {
    if (!std::isfinite(v)) return;  // nothing non-finite reaches the saved state
    myData_.set(key, rt::Value(v));
}

double Savedata::money() const {
    return num("money", 0, NUMBER_MAX);
}

// A negative amount is stored as 0, so a caller that spends must check the balance first. The
// record follows the clamped value; the lifetime total is not touched here and grows only through
// addTotalMoney.
void Savedata::money(double v) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.0, NUMBER_MAX);
    setNum("money", v);
    setRecordMoney(v);
}

int Savedata::gem() const {
    return rt::storedInt<int>(myData_.get("gem"), 0, GEM_MAX);
}

// The event goes out after the value is stored, so a listener that reads gem() sees the new
// amount. It is sent even when the amount stays the same, but not for a non-finite value.
void Savedata::gem(double v) {
    if (!std::isfinite(v)) return;  // clamped before the integer conversion, so no wrap-around
    myData_.set("gem", rt::Value(rt::clampInt<int>(v, 0, GEM_MAX)));
    MyGameEvent e(MyGameEvent::GEM);
    dispatchEvent(e);
}

double Savedata::tapCount() const {
    return count(myData_.get("tapCount"));
}

// Only the lower bound is enforced here; the upper one applies on reading, through `count`.
void Savedata::tapCount(double v) {
    if (!std::isfinite(v)) return;
    setNum("tapCount", std::max(v, 0.0));
}

double Savedata::fesCount() const {
    return count(myData_.get("fesCount"));
}

void Savedata::fesCount(double v) {
    if (!std::isfinite(v)) return;
    setNum("fesCount", std::max(v, 0.0));
}

double Savedata::airship1_lastTouchTime() const {
    return num("airship1_lastTouchTime", 0, rt::kTimeMaxMs);
}
void Savedata::airship1_lastTouchTime(double ms) {
    setNum("airship1_lastTouchTime", ms);
}
double Savedata::airship2_lastTouchTime() const {
    return num("airship2_lastTouchTime", 0, rt::kTimeMaxMs);
}
void Savedata::airship2_lastTouchTime(double ms) {
    setNum("airship2_lastTouchTime", ms);
}

int Savedata::getAirshipTapCount(int kind) const {
    return count(myData_.get("airshipCount")[kind]);
}
void Savedata::setAirshipTapCount(int kind, int count) {
    if (kind < 0) return;
    myData_["airshipCount"][kind] = count;
}

int Savedata::getCmViewCount() const {
    return count(myData_.get("viewCmCount"));
}
void Savedata::setCmViewCount(int count) {
    // A smaller number is dropped, so the stored count can only rise.
    if (count < getCmViewCount()) return;
    myData_.set("viewCmCount", count);
}

int Savedata::getBuildCounts(int categoly, int pattern) const {
    return count(myData_.get("buildCounts")[categoly][pattern]);
}
void Savedata::setBuildCounts(int categoly, int pattern, int count) {
    // The index tests come first, so getBuildCounts is not asked about a negative index; a count
    // below the stored one is dropped.
    if (categoly < 0 || pattern < 0 || count < getBuildCounts(categoly, pattern)) return;
    myData_["buildCounts"][categoly][pattern] = count;
}

int Savedata::getObjectKaihouFlg(int categoly, int pattern) const {
    return flag(myData_.get("buildKaihouArray")[categoly][pattern]);
}
void Savedata::setObjectKaihouFlg(int categoly, int pattern, int flag) {
    if (categoly < 0 || pattern < 0) return;
    myData_["buildKaihouArray"][categoly][pattern] = flag;
}

double Savedata::getRewardMovieTimeStampGEM() const {
    return num("cm_timestamp_gem", 0, rt::kTimeMaxMs);
}
void Savedata::setRewardMovieTimeStampGEM(double ms) {
    setNum("cm_timestamp_gem", ms);
}

double Savedata::getFestaUseTimeStamp() const {
    return num("festa_usedTime", 0, rt::kTimeMaxMs);
}
void Savedata::setFestaUseTimeStamp(double ms) {
    if (!std::isfinite(ms)) return;
    setNum("festa_usedTime", ms);
}
double Savedata::getFestaCoolSkipUseTimeStamp() const {
    return num("festa_skipUsedTime", 0, rt::kTimeMaxMs);
}
void Savedata::setFestaCoolSkipUseTimeStamp(double ms) {
    if (!std::isfinite(ms)) return;
    setNum("festa_skipUsedTime", ms);
}

int Savedata::getExpBaisokuMaxLv() const {
    return count(myData_.get("experienceBaisokuMaxLv"));
}
// Stores the step as given, without comparing it with the stored one, so the caller decides
// whether it is a new highest.
void Savedata::setExpBaisokuMaxLv(int step) {
    myData_.set("experienceBaisokuMaxLv", step);
}

// The ladder's own top level bounds the saved value, so callers do not index past it. The
// population ladder is not in missionList and is reached by its own index; an unknown index has no
// ladder and gets an upper bound of 0.
int Savedata::getGotMissionRewardLv(int index) const {
    const MissionData* m = index == JINKOU_MISSION_INDEX ? pro_.JinkouMission.get()
                           : index >= 0 && static_cast<size_t>(index) < pro_.missionList.size()
                               ? pro_.missionList[static_cast<size_t>(index)]
                               : nullptr;
    return rt::storedInt<int>(myData_.get("gotMissionRewardArray")[index], 0, m ? std::max(m->MAX_MISSIONLV, 0) : 0);
}
void Savedata::setGotMissionRewardLv(int index, int level) {
    if (index < 0) return;
    myData_["gotMissionRewardArray"][index] = level;
}

int Savedata::getTutorialFlg() const {
    return flag(myData_.get("tutorialFlg"));
}
void Savedata::setTutorialFlg(int flag) {
    myData_.set("tutorialFlg", flag);
}

int Savedata::getTapMissionLv() const {
    return rt::storedInt<int>(myData_.get("tapMissionLv"), 1, INT32_MAX, 1);
}
void Savedata::setTapMissionLv(int level) {
    myData_.set("tapMissionLv", level);
}

double Savedata::getLastLoginDay() const {
    return num("lastLoginDay", 0, rt::kTimeMaxMs);
}
void Savedata::setLastLoginDay(double ms) {
    setNum("lastLoginDay", ms);
}
int Savedata::getTotalLoginDays() const {
    return count(myData_.get("loginDayCnt"));
}

int Savedata::getCityLvKeikaYear(int cityLevel) const {
    return flag(myData_.get("cityLvKeikaYearArray")[cityLevel]);
}

int Savedata::getTESTCOUNT() const {
    return count(myData_.get("testCount"));
}

double Savedata::getNokoriSec(int celly, int cellx) const {
    const CellData* c = FIELD_DB.at(celly, cellx);
    return c ? c->getNokoriSec() : 0;
}

// Takes the longest remaining time on the grid, that is, the moment when the last building is
// done; 0 when none is waiting.
int Savedata::getConstructPushSec() const {
    int best = 0;
    for (int i = 0; i <= LIM_Y; ++i)
        for (int k = 0; k <= LIM_X; ++k) best = std::max(best, FIELD_DB.at(i, k)->getNokoriSec());
    return best;
}

// --- best values and archive ---------------------------------------------------------------------

void Savedata::setRecord(std::string_view gameKey, std::string_view archiveKey, double v) {
    // Keeps two peaks, one in the game data and one in the archive, and tries the archive only if
    // the game's record is at least equalled. With records of 100 and 500, a value of 80 changes
    // neither, 200 only the first, and 600 both.
    if (!std::isfinite(v)) return;
    if (rt::storedNumber(myData_.get(gameKey), 0, NUMBER_MAX) > v) return;
    myData_.set(gameKey, v);
    if (rt::storedNumber(myArchive_.get(archiveKey), 0, NUMBER_MAX) > v) return;
    myArchive_.set(archiveKey, v);
}

double Savedata::getRecord(std::string_view gameKey) const {
    return num(gameKey, 0, NUMBER_MAX);
}

void Savedata::setRecordMoney(double v) {
    setRecord("recordMoney", "maxMoney", v);
}
double Savedata::getRecordMoney() const {
    return getRecord("recordMoney");
}
void Savedata::setRecordJinkou(double v) {
    setRecord("recordJinkou", "maxJinkou", v);
}
double Savedata::getRecordJinkou() const {
    return getRecord("recordJinkou");
}
void Savedata::setRecordHyouban(double v) {
    setRecord("recordHyouban", "maxHyouka", v);
}
double Savedata::getRecordHyouban() const {
    return getRecord("recordHyouban");
}
// The archive uses another name for this value; getArchiveMaxZeishu reads the same key.
void Savedata::setRecordIncomePerHuman(double v) {
    setRecord("recordIncomePerHuman", "maxZeishu", v);
}
double Savedata::getRecordIncomePerHuman() const {
    return getRecord("recordIncomePerHuman");
}

double Savedata::playMs() const {
    return rt::storedNumber(myArchive_.get("play_millsec"), 0, rt::kTimeMaxMs);
}
int64_t Savedata::getPlayTimeSec() const {
    return rt::clampInt<int64_t>(playMs() / 1000);
}
void Savedata::setArchiveTapCount() {
    // `count` answers at most INT32_MAX - 1, so adding 1 cannot overflow.
    myArchive_.set("tapCount", getArchiveTapCount() + 1);
}
int Savedata::getArchiveTapCount() const {
    return count(myArchive_.get("tapCount"));
}
double Savedata::getArchiveMaxJinkou() const {
    return rt::storedNumber(myArchive_.get("maxJinkou"), 0, NUMBER_MAX);
}
double Savedata::getArchiveMaxZeishu() const {
    return rt::storedNumber(myArchive_.get("maxZeishu"), 0, NUMBER_MAX);
}
double Savedata::getArchiveMaxHyouka() const {
    return rt::storedNumber(myArchive_.get("maxHyouka"), 0, NUMBER_MAX);
}
double Savedata::getArchiveTotalMoney() const {
    return rt::storedNumber(myArchive_.get("totalMoney"), 0, NUMBER_MAX);
}
double Savedata::getArchiveMaxMoney() const {
    return rt::storedNumber(myArchive_.get("maxMoney"), 0, NUMBER_MAX);
}

// Counts credits only: zero, negative and non-finite amounts are ignored, so spending never lowers
// the total.
void Savedata::addTotalMoney(double credit) {
    if (!std::isfinite(credit) || credit <= 0) return;
    const double base = getArchiveTotalMoney();
    const double sum = std::min(base + credit, NUMBER_MAX);
    // Skips the write when nothing changed, either at the cap or because the credit is lost in
    // rounding, as when 1 is added to 1e20.
    if (sum > base) myArchive_.set("totalMoney", sum);
}

// The clock only moves forward and stops at kTimeMaxMs; 3,600,000 ms move cityYear on by one.
void Savedata::addCityClock(double ms) {
    if (!std::isfinite(ms) || ms <= 0) return;
    setNum("keika_year_millsec", std::min(num("keika_year_millsec", 0, rt::kTimeMaxMs) + ms, rt::kTimeMaxMs));
}

// --- history and settings ----------------------------------------------------------------------------

void Savedata::addHistoryMission(int index, int level) {
    const int year = cityYear();
    // Entries are filed under the city level of the moment, with a negative level counted as 0. A
    // level beyond the prepared lists gets its list on the next line.
    rt::Value& list = myData_["missionClearsArray"][std::max(CITY_LV, 0)];
    if (!list.isArray()) list = rt::Value::array();
    // The order year, ladder index, level is the format that getHistory reads back by position.
    list.push(rt::Value::array({year, index, level}));
}

// Only numbers are saved, so each text is composed on reading from the ladder's current wording
// and threshold; a change in the master data also changes how old entries read.
std::vector<HistoryData> Savedata::getHistory(int cityLevel) const {
    std::vector<HistoryData> out;
    const rt::Value& list = myData_.get("missionClearsArray")[cityLevel];
    list.forEachElement([&](uint32_t, const rt::Value& e) {
        const int index = flag(e[1]);
        if (index < 0 || static_cast<size_t>(index) >= pro_.missionList.size()) return;  // not a known ladder
        const MissionData* m = pro_.missionList[static_cast<size_t>(index)];
        const double joken = m->getJoken(flag(e[2]));
        // The ladder's type decides the format: money thresholds get the coloured unit letter, the
        // others plain formatted digits.
        const std::string n =
            dynamic_cast<const MoneyMission*>(m) ? pro_.getMoneyString(joken, true) : MyUtil::numberFormat(joken);
        std::string text = m->historyString;
        const std::string tagged = std::string("<font color='") + TextColor::RED + "'>" + n + "</font>";
        const size_t at = text.find("NN");
        // Replaces the first "NN" only; a text without that slot is listed unchanged.
        if (at != std::string::npos) text.replace(at, 2, tagged);
        out.emplace_back(flag(e[0]), std::move(text));
    });
    return out;
}

int Savedata::getBgmNo() const {
    const int n = rt::storedInt<int>(env_.system_so->data.get("bgmNo"), 0, 8);
    // 0 stands for no valid choice and falls back to track 1.
    return n == 0 ? 1 : n;
}

// The system store has no working copy and no part in _save, so the choice is written and flushed
// at once.
void Savedata::setBgm(int n) {
    n = std::clamp(n, 1, 8);
    // defaultFill does not cover this store, so its data may not be an object yet.
    if (!env_.system_so->data.isObject()) env_.system_so->data = rt::Value::object();
    env_.system_so->data.set("bgmNo", n);
    env_.system_so->flush();
}

rt::Value Savedata::getCategolySpec(int) const {
    return rt::Value::object();
}

int Savedata::getCategolyPatterns(int, int) const {
    return 0;
}

}  // namespace city
