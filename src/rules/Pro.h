#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/AbilityData.h"
#include "rules/BaisokuMasta.h"
#include "rules/BasicMission.h"
#include "rules/BuildingMasta.h"
#include "rules/CapitalRankMasta.h"
#include "rules/FieldLvMasta.h"
#include "rules/GrowMasta.h"
#include "rules/MoneyMission.h"
#include "rules/NewsMasta.h"
#include "rules/RankupTimeMasta.h"
#include "rules/SpBuildingMasta.h"
#include "rules/SpecialEffective.h"

namespace rt {
class DisplayObject;
}

namespace city {

class MyClickManager;
class TextManager;

/// The rules object: balance and display constants, the master tables and mission ladders, the yield,
/// rank-up-cost and special-effect formulas, and the number formats of the screens. Every look-up
/// outside its table (unknown category or pattern, level below 1 or beyond the table) answers 0, and
/// no formula answers NaN or infinity. Tables are empty until `onCompleteLoader` has parsed the texts.
class Pro {
public:
    /// Sizes of the logical stage and of the visible area, from the application object.
    struct Display {
        int stageWidth = 640;
        int stageHeight = 960;
        int displayWidth = 640;
        int displayHeight = 960;
    };
    /// Category and pattern decoded from a cell code.
    struct CellKind {
        int categoly = 0;
        int pattern = 0;
    };
    /// The two parts of a money text.
    struct MoneyParts {
        std::string money;  ///< whole part, ".", three decimals
        std::string si;     ///< the unit letter, coloured or not
    };

    /// Logic frames per second.
    static constexpr int FRAME_RATE = 20;
    /// Cool-down in seconds between two ticket reward videos.
    static constexpr int CM_REWARD_COOL_SEC = 1800;
    /// Tickets paid for one finished ticket reward video.
    static constexpr int CM_REWARD_TICKET_NUM = 10;
    /// Tickets that advance the city by one hour.
    static constexpr int TIME_SKIP_COST = 10;
    /// Seconds after a festival before the next one may start.
    static constexpr int FESTA_COOLING_SEC = 3600;
    /// Tickets that end the festival cool-down at once.
    static constexpr int FESTA_SKIP_COST = 5;
    /// Building categories (the mayor's house is 99, outside these).
    static constexpr int CATEGOLY_HOUSE = 1;
    static constexpr int CATEGOLY_SHOP = 2;
    static constexpr int CATEGOLY_OFFICIAL = 3;
    static constexpr int CATEGOLY_SPECIAL = 4;
    /// Largest cost-down fraction applied to a rank-up cost, so that the cost stays above 0.
    static constexpr double COSTDOWN_LIMIT = 0.9;
    /// Cap of rank-up costs (the game state's money cap).
    static constexpr double COST_MAX = 1e81;
    /// Ticker line shown when the whole field was cleared at once.
    static const std::string NEWS_ALL_DELETE;
    /// Units of `getDecreaseTime`.
    static const std::string HOUR_STRING;
    static const std::string MINUTE_STRING;
    static const std::string SEC_STRING;
    /// Units and suffixes of plain texts (population, tax per resident, per second).
    static const std::string JINKOU_TEXT;
    static const std::string PT_TEXT;
    static const std::string PERSEC_TEXT;
    /// Units and suffixes of HTML texts (population, tax per resident, per 5 s, per second).
    static const std::string JINKOU_HTMLTEXT;
    static const std::string PT_HTMLTEXT;
    static const std::string PERFIVESEC_HTMLTEXT;
    static const std::string PERSEC_HTMLTEXT;
    /// Yield templates with the slot "REPLACE" (no screen reads them).
    static const std::string JINKOU_ADD_TEMPL;
    static const std::string HYOUBAN_ADD_TEMPL;
    static const std::string ZEISHU_ADD_TEMPL;

    /// Computes the two display values from the stage and visible-area sizes.
    explicit Pro(const Display& display);
    /// A rules object for a 640 x 960 visible area.
    Pro() : Pro(Display{}) {}
    Pro(const Pro&) = delete;
    Pro& operator=(const Pro&) = delete;

    /// Visible height beyond the stage (0 to 150): screens shift top and bottom elements by half of it.
    double displayDifferHeight = 0;
    /// Visible width beyond the stage; nothing reads it.
    double displayDifferWidth = 0;
    /// Nothing reads it.
    int TILE_COLOR = 1;
    /// 1 after the field level grew, until the level-up notice closes.
    int fieldLvupEffectFlg = 0;
    /// Tickets for days 1 to 7 of a login stamp card (index = day).
    const std::array<int, 8> LOGIN_BONUS_TICKET_NUMS = {0, 10, 10, 10, 10, 10, 10, 30};

    /// City levels.
    CapitalRankMasta capitalRankMasta;
    /// Reputation steps.
    BaisokuMasta baisokuMasta;
    /// Field sizes.
    FieldLvMasta fieldLvMasta;
    /// Random ticker news, news after a placement, news after a special placement.
    NewsMasta randomNewsMasta;
    NewsMasta normalNewsMasta;
    NewsMasta specialNewsMasta;
    /// Yield tables by category 1 to 3 (index 0 unused).
    std::array<GrowMasta, 4> growMastas;
    /// Declared and never filled.
    std::vector<AbilityData> abilityMasta;

    /// The eleven mission ladders; the population ladder decides the city level.
    std::unique_ptr<BasicMission> JinkouMission;
    std::unique_ptr<BasicMission> KensetsuMission;
    std::unique_ptr<BasicMission> GetBonusMission;
    std::unique_ptr<BasicMission> HyoubanMission;
    std::unique_ptr<BasicMission> LoginMission;
    std::unique_ptr<BasicMission> TapMission;
    std::unique_ptr<BasicMission> ViewCmMission;
    std::unique_ptr<MoneyMission> ShojikinMission;
    std::unique_ptr<MoneyMission> ZeishuMission;
    std::unique_ptr<BasicMission> AirshipMissionOne;
    std::unique_ptr<BasicMission> AirshipMissionTwo;
    /// The ten claimable ladders in save-index order 0..9 (the population ladder is not among them).
    std::vector<MissionData*> missionList;

    /// "住宅", "商業", "公共", "特別" for 1 to 4, "Undefined" otherwise.
    static std::string getCategolyName(int categoly);
    /// An empty text for 1 to 5, absent otherwise.
    static std::optional<std::string> getParamName(int categoly);
    /// Parses every master text of `textManager` into the tables and ladders, then empties the texts.
    void onCompleteLoader(TextManager& textManager);
    /// Building-kind table of category 1 to 4; nullptr for any other category.
    const FieldObjectMasta* getFieldObjectMasta(int categoly) const;
    /// The special-building table (category 4) with its effect getters.
    const SpBuildingMasta& getSpBuildingMasta() const { return *spObjectData_; }
    /// Rank-up wait table of category 1 to 4; nullptr for any other category.
    const RankupTimeMasta* getRankupTimeMasta(int categoly) const;
    /// Highest level of a building kind: a special's own limit, else the rows of its category's
    /// rank-up wait table; 0 for any other category.
    int getLevelLimit(int categoly, int pattern) const;

    /// A shop's tax per resident per 5 s: ceil(g x savebonus x f x 1000) / 1000 with f = the whole part
    /// of `fieldBonus`, at least 1; 0 for any other category.
    double calcObjectPerformance(int categoly, int pattern, int level, double savebonus, double fieldBonus) const;
    /// A house's residents per 5 s: ceil(g x savebonus x f), f as for shops; 0 for any other category.
    double calcObjectJinkouPerfomance(int categoly, int pattern, int level, double savebonus, double fieldBonus) const;
    /// A public building's reputation per 5 s: ceil(g x f), f = `fieldbonus` at least 1; 0 otherwise.
    double calcObjectPopular(int categoly, int pattern, int level, double fieldbonus) const;
    /// Money for the rank-up from `level` (categories 1 to 3, levels 1 to the rank limit; 0 otherwise):
    /// base x factor^(level - 1), memoised. `savebonus` has no effect.
    double calcObjectRankupCost(int categoly, int pattern, int level, double savebonus = 1);
    /// `cost` less the cost-down fraction (kept in [0, COSTDOWN_LIMIT], non-finite as 0), capped at COST_MAX.
    static double applyCostDown(double cost, double costdown);
    /// Effect values of special `pattern` at `level` (BASE + level x ADDING) by its exact type.
    SpecialEffective getSpecialEffective(int pattern, int level) const;
    /// The master file of the kinds of a category (1 to 4), "" for any other category.
    static std::string fieldObjectFile(int categoly);
    /// Cell code categoly x 10000 + pattern x 100.
    static int createCellData(int categoly, int pattern);
    /// Category floor(code / 10000) and pattern floor(rest / 100).
    static CellKind readCellData(int code);
    /// Remaining construction seconds: construction is instant, so always 0.
    int getNokoriConstructSECOND(double now, double timeStamp, int categoly, int pattern) const;
    /// Gives a registered button the unavailable look: brightness -0.3 at rest, -0.6 pressed.
    static void toButtonDark(MyClickManager& clicks, const rt::DisplayObject* button);
    /// Gives a registered button the normal look: brightness 0 at rest, -0.3 pressed.
    static void toButtonNormal(MyClickManager& clicks, const rt::DisplayObject* button);

    /// Money as whole part, three decimals and a letter A..Z per power of 1000 ("1.500B").
    std::string getMoneyString(double amount, bool useSIcolor = false) const;
    /// The money text in its two parts.
    MoneyParts getMoneyStringObject(double amount, bool useSIcolor = false) const;
    /// The money text with ".999" rounded up to the next whole number (and letter).
    std::string getMoneyRounds(double amount, bool useSIcolor = false) const;
    /// Japanese four-digit groups with 万, 億, 兆, 京, 垓; the `kaisu` highest groups.
    static std::string getAboutStringJP(double n, int kaisu = 2);
    /// One unit: hours + "時間", else minutes + "分", else seconds + "秒".
    static std::string getDecreaseTime(int seconds);
    /// The letter of `n` divisions by 1000.
    static std::string getSI(int n);
    /// The letter inside a font tag of colour "#DF4D60" (cached per letter).
    const std::string& getSIColor(int n) const;

private:
    struct MoneySplit {
        std::string whole;
        std::string decimals;
        int n = 0;
    };
    static MoneySplit splitMoney(double amount);
    std::string letter(int n, bool useSIcolor) const;

    std::array<std::unique_ptr<BuildingMasta>, 4> objectDatas_;  // categories 1..3
    std::unique_ptr<SpBuildingMasta> spObjectData_;              // category 4
    std::array<RankupTimeMasta, 5> rankupTimeMastas;             // categories 1..4
    /// Memo of rank-up costs [category][pattern][level].
    std::array<std::vector<std::vector<double>>, 4> costSheet;
    /// Letters of the powers of 1000, index 0 = "A".
    static constexpr std::array<char, 26> siArray = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                                                     'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};
    /// Japanese units of the four-digit groups 1 to 5.
    static constexpr std::array<const char*, 5> jpKeta = {"万", "億", "兆", "京", "垓"};
    mutable std::array<std::string, 26> siColorArray;
};

}  // namespace city
