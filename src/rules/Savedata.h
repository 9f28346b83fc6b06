#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/CellBonus.h"
#include "rules/FieldGrid.h"
#include "rules/HistoryData.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Value.h"

namespace city {

class BaseSharedObject;
class CellData;
class Main;
class MissionData;
class Pro;

/// The game state of the one player and its economy: the working copies of the game and archive
/// stores, the live grid `FIELD_DB`, money and tickets, counters, best values, the city clock, the
/// economy tick, offline credit and time skip, derived field data and mission progress.
/// Invariants: nothing non-finite is ever written into the working copies, the pools or the totals;
/// money stays in 0..NUMBER_MAX and tickets in 0..99,999; lifetime totals never decrease.
/// Events (a `MyGameEvent`): "gem" on every ticket write, "houchi_rew" when the offline-reward video ends.
class Savedata : public rt::EventDispatcher {
public:
    /// What the game state needs of the ad facade.
    class Ads {
    public:
        virtual ~Ads() = default;
        /// Switches the idle interstitial on or off.
        virtual void setHouchiOn(bool on) = 0;
        /// Switches the resume interstitial on or off.
        virtual void setChudanFukkiOn(bool on) = 0;
        /// False while the store's review mode is on.
        virtual bool sinsaCheck() = 0;
        /// Shows a rewarded video for `eventName`; `done` receives exactly one result text.
        virtual void playRewardedAd(const std::string& eventName, std::function<void(const std::string&)> done) = 0;
    };
    /// The collaborators of the game state: three stores, the parsed rules object, the ad facade
    /// (may be null: then nothing is switched on, the review check answers true and the offline-reward
    /// video ends unpaid at once) and the application's two build switches.
    struct Env {
        BaseSharedObject* game_so = nullptr;
        BaseSharedObject* archive_so = nullptr;
        BaseSharedObject* system_so = nullptr;
        Pro* pro = nullptr;
        Ads* ads = nullptr;
        std::shared_ptr<Ads> ownedAds;  ///< keeps an adapter alive; `ads` points at it when set
        bool TEST_MONEY_MAX = false;    ///< sets money to NUMBER_MAX and tickets to 999 on every start
        double TEST_BAIRITSU = 1;       ///< multiplier of the income per second
    };

    /// Cap of money, tax per resident, money earned and rank-up costs.
    static constexpr double NUMBER_MAX = 1e81;
    /// Cap of population values.
    static constexpr double JINKOU_LIMIT = 1e16;
    /// Cap of reputation values.
    static constexpr double HYOUBAN_LIMIT = 999999999;
    /// Ticks between automatic saves (30 seconds at 20 frames per second).
    static constexpr uint32_t AUTO_SAVE_SPAN = 600;
    /// Most tickets held.
    static constexpr int GEM_MAX = 99999;
    /// Save index of the population mission.
    static constexpr int JINKOU_MISSION_INDEX = 10;

    /// Builds the state from the stores: defaults, load, the mayor's house, the grid, the derived data
    /// and the offline credit. The stores and `pro` must exist and the master texts must be parsed.
    explicit Savedata(const Env& env);
    /// The same with the application's game, archive and system stores, rules object and ad facade.
    explicit Savedata(Main& main);
    ~Savedata() override;
    Savedata(const Savedata&) = delete;
    Savedata& operator=(const Savedata&) = delete;

    // --- persistence -----------------------------------------------------------------------------
    /// Stamps `lastTime`, writes grid and working copies into the stores, flushes both and rebuilds.
    void _save(const std::string& label = "");
    /// Copies the live grid into the working copy's grid keys (persists nothing).
    void writeFieldData();
    /// Pauses the game state (saves); nothing when already paused.
    void _chudan();
    /// Resumes the game state and credits the time away; nothing when not paused.
    void _active();

    // --- accessors ---------------------------------------------------------------------------------
    /// Money held.
    double money() const;
    /// Sets money: non-finite ignored, negative 0, capped at NUMBER_MAX; feeds the money record.
    void money(double v);
    /// Tickets held.
    int gem() const;
    /// Sets tickets: non-finite ignored, clamped to 0..99,999; dispatches "gem" on every write.
    void gem(double v);
    /// Taps of the mayor's house.
    double tapCount() const;
    /// Non-finite ignored, negative 0.
    void tapCount(double v);
    /// Festivals held.
    double fesCount() const;
    /// Non-finite ignored, negative 0.
    void fesCount(double v);
    /// When the first airship kind was last tapped (ms since the epoch).
    double airship1_lastTouchTime() const;
    /// Stores the tap time of the first airship kind (non-finite ignored).
    void airship1_lastTouchTime(double ms);
    /// When the second airship kind was last tapped (ms since the epoch).
    double airship2_lastTouchTime() const;
    /// Stores the tap time of the second airship kind (non-finite ignored).
    void airship2_lastTouchTime(double ms);
    /// Taps of airship kind 1 or 2.
    int getAirshipTapCount(int kind) const;
    /// Stores the tap count of airship kind 1 or 2 as given.
    void setAirshipTapCount(int kind, int count);
    /// Ticket videos watched.
    int getCmViewCount() const;
    /// A value below the stored one is ignored.
    void setCmViewCount(int count);
    /// Completed constructions of a kind (category 1..4, pattern 1..16).
    int getBuildCounts(int categoly, int pattern) const;
    /// A value below the stored one is ignored.
    void setBuildCounts(int categoly, int pattern, int count);
    /// Unlock flag of a kind (category 0..4, pattern 0..16).
    int getObjectKaihouFlg(int categoly, int pattern) const;
    /// Stores the unlock flag of a kind as given (1 unlocked).
    void setObjectKaihouFlg(int categoly, int pattern, int flag);
    /// Time of the last paid ticket video.
    double getRewardMovieTimeStampGEM() const;
    /// Stores the time of the last paid ticket video (non-finite ignored).
    void setRewardMovieTimeStampGEM(double ms);
    /// End of the last festival (0: a festival may start).
    double getFestaUseTimeStamp() const;
    /// Non-finite ignored.
    void setFestaUseTimeStamp(double ms);
    /// When the festival cool-down was last skipped.
    double getFestaCoolSkipUseTimeStamp() const;
    /// Non-finite ignored.
    void setFestaCoolSkipUseTimeStamp(double ms);
    /// Best growth-speed step reached.
    int getExpBaisokuMaxLv() const;
    /// Stores the best growth-speed step as given.
    void setExpBaisokuMaxLv(int step);
    /// Claimed level of a mission, clamped to its ladder (0 when unset).
    int getGotMissionRewardLv(int index) const;
    /// Stores the claimed level of a mission as given.
    void setGotMissionRewardLv(int index, int level);
    /// 1 once the tutorial is finished.
    int getTutorialFlg() const;
    /// Stores the tutorial flag as given.
    void setTutorialFlg(int flag);
    /// At least 1.
    int getTapMissionLv() const;
    /// Stores the tap-mission level as given.
    void setTapMissionLv(int level);
    /// Time of the last counted login day; 0 when unset or not a number.
    double getLastLoginDay() const;
    /// Stores the time of the last counted login day (non-finite ignored).
    void setLastLoginDay(double ms);
    /// Login days counted.
    int getTotalLoginDays() const;
    /// Calendar year in which a city level was first reached; 0 when not yet.
    int getCityLvKeikaYear(int cityLevel) const;
    /// Number of test skips.
    int getTESTCOUNT() const;
    /// Seconds left of the ticket-video cool-down as last computed.
    int getMovieNokoriSec() const { return REWARD_NOKORI_SEC; }
    /// The offline cap in seconds (3600, 7200 or 10800 by city level).
    int getMaxHouchiSec() const { return MAX_HOUCHI_SEC; }
    /// Remaining construction seconds of a cell (0 outside the grid).
    double getNokoriSec(int celly, int cellx) const;
    /// Largest remaining construction seconds over all cells.
    int getConstructPushSec() const;
    /// Always 0.
    int getPushSec() const { return 0; }
    /// No effect.
    void setSpecialKaihouFlg(int, int) {}
    /// Does nothing.
    void gotBonusCount() {}

    /// Best money held: non-finite ignored; kept as the maximum in the game and the archive copy.
    void setRecordMoney(double v);
    /// Best money held; 0 while unset.
    double getRecordMoney() const;
    /// Best population, kept like the money record.
    void setRecordJinkou(double v);
    /// Best population; 0 while unset.
    double getRecordJinkou() const;
    /// Best reputation, kept like the money record.
    void setRecordHyouban(double v);
    /// Best reputation; 0 while unset.
    double getRecordHyouban() const;
    /// Best tax per resident, kept like the money record.
    void setRecordIncomePerHuman(double v);
    /// Best tax per resident; 0 while unset.
    double getRecordIncomePerHuman() const;

    /// Foreground play time over the archive's life, whole seconds.
    int64_t getPlayTimeSec() const;
    /// Adds 1 to the archive's tap count.
    void setArchiveTapCount();
    /// Taps of the mayor's house ever.
    int getArchiveTapCount() const;
    /// Best population ever.
    double getArchiveMaxJinkou() const;
    /// Best tax per resident ever.
    double getArchiveMaxZeishu() const;
    /// Best reputation ever.
    double getArchiveMaxHyouka() const;
    /// All money ever earned.
    double getArchiveTotalMoney() const;
    /// Best money held ever.
    double getArchiveMaxMoney() const;

    /// Appends [year, index, level] to the history of the current city level.
    void addHistoryMission(int index, int level);
    /// The history entries of one city level (empty when none).
    std::vector<HistoryData> getHistory(int cityLevel) const;
    /// Music number 1..8 (1 when unset or 0).
    int getBgmNo() const;
    /// Clamps to 1..8, stores it in the system store and flushes that store.
    void setBgm(int n);

    // --- offline credit and time skip ---------------------------------------------------------------
    /// Credits the time since `lastTime`, capped by the offline cap.
    void applyHouchiTime();
    /// Advances the city by `hour` whole hours (growth clocks, money, yields, calendar).
    void toSkipHour(int hour);
    /// Fills the four preview fields for a skip of `hour` hours without changing the city.
    void simulateHouchi(int hour);
    /// Test operation: skips by the offline cap's hours and counts it.
    void toMaxHouchi();

    // --- economy tick ------------------------------------------------------------------------------
    /// One tick; true when it ran the yield step, the save or the refresh.
    bool play_loop();
    /// A frame on which the tick is held (an ad has covered the screen for the whole offline cap): the
    /// time passes unpaid, as the tick's clock follows it, and the auto-save keeps its pace; true when
    /// it saved.
    bool holdTick();
    /// The refresh: construction times, multipliers, totals, city level, video cool-down.
    void update();
    /// Adds `times` five-second yields to every house, shop and public building.
    void updateSpec(int64_t times);
    /// Totals and per-building values.
    void calcSpec();
    /// Remaining construction times of unfinished buildings.
    void updateNokoriSec();
    /// City level, offline cap, field level and tap value.
    void calcCityLvEffective();
    /// Seconds left of the ticket-video cool-down.
    void calcRewardNokoriSec();

    // --- derived field data ----------------------------------------------------------------------------
    /// Rebuild of roles and kinds, the building lists, then the refresh.
    void calcFieldSpec();
    /// Rebuild of roles, kinds, special-building areas and the city-wide values.
    void updateDataBase();
    /// Rebuilds both building lists.
    void createLeadersList();
    /// Sorts the four per-category lists, newest placement first.
    void toSortLeadersList();
    /// Combined special-building bonus of a building of (categoly, pattern) whose leader is at (celly, cellx).
    CellBonus calcObjectCellBONUS(int celly, int cellx, int categoly, int pattern);
    /// The per-category summary record (always empty).
    rt::Value getCategolySpec(int categoly) const;
    /// Always 0.
    int getCategolyPatterns(int categoly, int pattern) const;

    // --- missions, login, review, offline-reward video ----------------------------------------------
    /// Refreshes every mission object; answers how many missions of `missionList` can be claimed.
    int calcMissionCheck();
    /// Recomputes the three mission multipliers.
    void applyMissionEffective();
    /// Counts a login day when more than 20 hours passed since the last one.
    bool checkLoginBonus();
    /// True when the review prompt may be proposed.
    bool willReviewYudo();
    /// Records that the review prompt was answered.
    void yudoEnd();
    /// Plays the offline-reward video; a finished one pays `reward`, then "houchi_rew" reports the end.
    void playHouchiReward(double reward);

    // --- live fields -----------------------------------------------------------------------------------
    /// The live city grid, indexed [row][column]; built once at construction.
    FieldGrid FIELD_DB;
    /// Largest column index (17).
    int LIM_X = 0;
    /// Largest row index (17).
    int LIM_Y = 0;
    /// Centre column and row of the mayor's house (9).
    int CENTER_CELL = 0;
    /// Wall clock in ms as last sampled.
    double now = 0;
    /// 1 while paused.
    int chudanFlg = 0;

    /// Money, population, reputation and tax per resident of absences over 60 s, summed until cleared.
    double houchiValue = 0, houchiJinkou = 0, houchiHyouban = 0, houchiIncome = 0;
    /// The same gains of the last time skip.
    double skipValue = 0, skipJinkou = 0, skipHyouban = 0, skipIncome = 0;
    /// The gains a skip would bring, as last previewed.
    double sim_addMoney = 0, sim_addJinkou = 0, sim_addIncome = 0, sim_addHyouban = 0;

    /// City level; never falls within a run.
    int CITY_LV = 0;
    /// Field level (open land); never falls within a run.
    int FIELD_LV = 1;
    /// Image number of the mayor's house.
    int SHICHO_HOUSE_LV = 1;
    /// 1 when the city level changed and the level-up pop-up is due.
    int cityLvupFlg = 0;
    /// A growth-speed step above the best one stored, not yet acknowledged (0 none).
    int newRecordBaisokuLv = 0;
    /// Population, capped at JINKOU_LIMIT.
    double TOTAL_JINKOU = 0;
    /// Tax per resident, capped at NUMBER_MAX.
    double INCOME_PER_HUMAN = 0;
    /// Reputation, capped at HYOUBAN_LIMIT.
    double TOTAL_POPULAR = 0;
    /// Money earned per second.
    double ADD_MONEY_PERSEC = 0;
    /// Seconds taken off every rank-up wait.
    double GROWTH_SPEED = 1;
    /// Money paid per tap of the mayor's house.
    double HOUSE_TAP_VALUE = 0;
    /// Seconds until the next ticket video may be watched.
    int REWARD_NOKORI_SEC = 0;

    /// Entries 1..4: leader cells per category, newest placement first (0, 5, 6 unused).
    std::array<std::vector<CellData*>, 7> leadersList;
    /// Leader cells of every category in grid order; the same object for the whole run.
    std::vector<CellData*> allLeadersList;
    /// Seconds added to the festival by a city-wide special.
    int FESTA_EXTEND_TIME = 0;
    /// Festival payout multiplier of a city-wide special (applied above 1).
    double FESTA_SP_BONUS = 0;
    /// Tap value multiplier of a city-wide special (applied above 1).
    double TAP_SP_BONUS = 0;

    /// Mission multiplier of the tax per resident (1 without a claimed level).
    double MISSION_ZEISHU_BONUS = 1;
    /// Mission multiplier of the population.
    double MISSION_JINKOU_BONUS = 1;
    /// Mission multiplier of the tap value.
    double MISSION_TAP_BONUS = 1;
    /// Money promised by the running offline-reward video.
    double HOUCHI_REWARD_VALUE = 0;

    /// Ticks since the last save.
    int64_t loop_cnt = 0;
    /// Ticks since construction.
    int64_t update_cnt = 0;
    /// Run-time clock reading at the end of the previous tick or the last offline credit.
    int64_t before = 0;

    /// The working copy of the game store (tests and diagnostics read it).
    const rt::Value& myData() const { return myData_; }
    /// The working copy of the archive store.
    const rt::Value& myArchive() const { return myArchive_; }

private:
    void defaultFill();
    void load();
    void write();
    void placeMayorHouse();
    void loadDATABASE();
    void switchOnInterstitials();
    /// The cell code of a saved cell as a known kind; anything unknown reads as empty.
    void decodeKind(int code, int& categoly, int& pattern) const;
    /// The leader's cached bonus, recomputed when a cell of its footprint changed.
    const CellBonus& cachedBonus(CellData& leader);
    /// The footprint size of a kind (0 x 0 for an unknown kind).
    void footprint(int categoly, int pattern, int& rows, int& cols) const;
    void applySpecial(CellData& leader, int rows, int cols);
    bool isYieldLeader(const CellData& c) const;
    /// A number of the working copy clamped to lo..hi (0 when it is not a number).
    double num(std::string_view key, double lo, double hi) const;
    /// A stored counter: 0..2^31 - 2 (so that one more still fits an int), 0 when not a number.
    static int count(const rt::Value& v);
    /// A stored flag, level or code: any 32-bit integer, clamped rather than wrapped.
    static int flag(const rt::Value& v);
    /// The calendar year of the city clock (one year per hour of city time from 2000).
    int cityYear() const;
    /// Foreground play time of the archive in ms.
    double playMs() const;
    /// Keeps the saved values of cells whose building the master data could not place.
    void keepUnplaced();
    void setNum(std::string_view key, double v);
    void setRecord(std::string_view gameKey, std::string_view archiveKey, double v);
    double getRecord(std::string_view gameKey) const;
    /// Adds a credit to the archive's all-time money: finite credits only, capped, never lower.
    void addTotalMoney(double credit);
    /// Advances the city clock by `ms` (non-finite or negative ignored).
    void addCityClock(double ms);
    void dispatchHouchiReward(bool success);

    /// A saved cell the master data cannot place: its values of the eight grid keys.
    struct KeptCell {
        int row = 0, col = 0;
        std::array<rt::Value, 8> values;
    };
    /// A saved building the master data cannot place: its cells (side by side, of one stored kind and
    /// level), written back whole as they were read until the player builds on any of them.
    using KeptBuilding = std::vector<KeptCell>;

    Env env_;
    Pro& pro_;
    std::vector<KeptBuilding> kept_;
    rt::Value myData_;
    rt::Value myArchive_;
    bool houchiOn_ = false;
    int MAX_HOUCHI_SEC = 0;
    int rememberedCityLv_ = -1;
    double growJinkou_ = 0, growHyouban_ = 0, growIncome_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
