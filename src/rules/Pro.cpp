/*
 * Loads the game's rule tables and derives yields, upgrade costs, special effects and display
 * texts from them. The constructor puts empty tables and ladders behind the pointers, and
 * onCompleteLoader later swaps in the parsed ones, so the calculations find a table even before
 * loading. Upgrade costs and coloured unit letters are cached on demand, and a load empties the
 * cost cache. The money texts share splitMoney, which picks the unit and cuts the decimals.
 */
#include "rules/Pro.h"

#include <algorithm>
#include <cmath>

#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "app/Utility.h"
#include "frameloft/utility/Str.h"
#include "rules/MasterCell.h"
#include "rules/TextManager.h"

namespace city {

const std::string Pro::NEWS_ALL_DELETE = "突然、街の建物が姿を消してしまいました！";
const std::string Pro::HOUR_STRING = "時間";
const std::string Pro::MINUTE_STRING = "分";
const std::string Pro::SEC_STRING = "秒";
const std::string Pro::JINKOU_TEXT = "人";
const std::string Pro::PT_TEXT = "Pt";
const std::string Pro::PERSEC_TEXT = "";
const std::string Pro::JINKOU_HTMLTEXT = "<font color='#87CEEB'>人</font>";
const std::string Pro::PT_HTMLTEXT = "<font color='#008000'>Pt</font>";
const std::string Pro::PERFIVESEC_HTMLTEXT = "<font size='18'>/5秒</font>";
const std::string Pro::PERSEC_HTMLTEXT = "";
const std::string Pro::JINKOU_ADD_TEMPL = "5秒毎に人口がREPLACE人増える";
const std::string Pro::HYOUBAN_ADD_TEMPL = "5秒毎に街の評判がREPLACE増える";
const std::string Pro::ZEISHU_ADD_TEMPL = "5秒毎に1人あたりの税金がREPLACEPt増える";

namespace {

// The whole part of a bonus as a multiplier: non-finite or below 1 counts as 1.
double wholeFactor(double bonus) {
    // A bonus of 2.9 counts as 2 and one of 0.4 as 1, so this factor never lowers a yield.
    if (!std::isfinite(bonus) || bonus < 1) return 1;
    return std::trunc(bonus);
}

double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
}

/// A master file's table; while it lives (to the end of the statement that builds a table reader
/// from it), what the reader reads is checked against the file.
struct Parsed {
    MasterCell::Source source;
    TextTable table;
    operator const TextTable&() const { return table; }
};

Parsed parse(TextManager& tm, const std::string& file) {
    // A Source can be neither copied nor moved, so the result has to be built in place in the
    // return statement; returning a named local would not compile. The braces also fix the order:
    // the Source is active before the text is split.
    return Parsed{MasterCell::Source(file), Utility::getStringToArrayArray(tm.getLoadText(file), "\t", 1, 1)};
}

}  // namespace

Pro::Pro(const Display& d) : spObjectData_(std::make_unique<SpBuildingMasta>(TextTable{})) {
    displayDifferHeight = d.displayHeight - d.stageHeight;
    displayDifferWidth = d.displayWidth - d.stageWidth;
    // Slots are numbered by category, so slot 0 is not filled. Category 4 has a pointer of its own
    // because its table is of another type.
    for (int c = 1; c <= 3; ++c) objectDatas_[static_cast<size_t>(c)] = std::make_unique<BuildingMasta>(TextTable{});
    // Empty ladders until the parse, so that nothing ever meets a missing ladder.
    const TextTable none;
    JinkouMission = std::make_unique<BasicMission>(none);
    KensetsuMission = std::make_unique<BasicMission>(none);
    GetBonusMission = std::make_unique<BasicMission>(none);
    HyoubanMission = std::make_unique<BasicMission>(none);
    LoginMission = std::make_unique<BasicMission>(none);
    TapMission = std::make_unique<BasicMission>(none);
    ViewCmMission = std::make_unique<BasicMission>(none);
    ShojikinMission = std::make_unique<MoneyMission>(none);
    ZeishuMission = std::make_unique<MoneyMission>(none);
    AirshipMissionOne = std::make_unique<BasicMission>(none);
    AirshipMissionTwo = std::make_unique<BasicMission>(none);
}

std::string Pro::getCategolyName(int categoly) {
    switch (categoly) {
        case 1:
            return "住宅";
        case 2:
            return "商業";
        case 3:
            return "公共";
        case 4:
            return "特別";
        default:
            return "Undefined";
    }
}

std::optional<std::string> Pro::getParamName(int categoly) {
    // Categories 1 to 5 give a text that is present but empty, others give no value, so a caller
    // has to test for presence and not for emptiness.
    if (categoly >= 1 && categoly <= 5) return std::string();
    return std::nullopt;
}

// Rebuilds the tables from the texts held by tm, so those have to be loaded before the call.
// Pointers to ladders or building tables obtained earlier are invalid afterwards, because the old
// objects are destroyed.
void Pro::onCompleteLoader(TextManager& tm) {
    capitalRankMasta = CapitalRankMasta(parse(tm, "CapitalRank.txt"));
    randomNewsMasta = NewsMasta(parse(tm, "NewsRandom.txt"));
    normalNewsMasta = NewsMasta(parse(tm, "NormalNews.txt"));
    specialNewsMasta = NewsMasta(parse(tm, "SpecialNews.txt"));
    {
        // The field's size comes from a row of every city level: a table cut at a line end is said too.
        const Parsed fieldLv = parse(tm, "fieldLvElem.txt");
        // The parsed table is a named variable so that its Source still lives when the row count
        // is checked below; with a temporary, complain() would find no active file and say
        // nothing.
        fieldLvMasta = FieldLvMasta(fieldLv);
        // A file with 20 rows is reported as cut, unless a bad cell of it was already told, since
        // one Source reports once.
        if (fieldLvMasta.getRowCount() < fieldLvMasta.FIELD_LV_MAX)
            MasterCell::Source::complain("は " + std::to_string(fieldLvMasta.getRowCount()) + " 行で切れています（" +
                                         std::to_string(fieldLvMasta.FIELD_LV_MAX) + " 行が要ります）。");
    }

    auto basic = [&](std::unique_ptr<BasicMission>& m, const char* file, int type, const char* joken,
                     const char* history) {
        // The new ladder replaces the old object, so the reward type and both texts have to be set
        // after this line.
        m = std::make_unique<BasicMission>(parse(tm, file));
        m->RewardType = type;
        m->jokenString = joken;
        m->historyString = history;
    };
    auto money = [&](std::unique_ptr<MoneyMission>& m, const char* file, const char* joken, const char* history) {
        m = std::make_unique<MoneyMission>(parse(tm, file));
        // Both money ladders reward tax, so the type is fixed here and not passed in as it is for
        // the basic ones.
        m->RewardType = MissionData::RewardType_ZeishuBonus;
        m->jokenString = joken;
        m->historyString = history;
    };
    basic(JinkouMission, "missionJinkou.txt", MissionData::RewardType_CityLv, "人口をNN人以上にする", "人口NN人突破。");
    basic(KensetsuMission, "missionBuild.txt", MissionData::RewardType_ZeishuBonus, "NN種類以上の建物を設置する",
          "累計NN種類以上の建物を設置しました。");
    basic(GetBonusMission, "missionGetBonus.txt", MissionData::RewardType_Ticket, "フェスをNN回以上開催する",
          "フェス開催回数が合計NN回を超えました。");
    basic(HyoubanMission, "missionHyouban.txt", MissionData::RewardType_ZeishuBonus, "評判をNN以上にする",
          "街の評判がNNを超えました。");
    basic(LoginMission, "missionLogin.txt", MissionData::RewardType_Ticket, "累計ログインをNN日する",
          "累計ログインがNN日を超えました。");
    basic(TapMission, "missionTap.txt", MissionData::RewardType_TapBonus, "市長の家をNN回タップする",
          "市長の家のタップ回数が累計NN回を突破しました。");
    basic(ViewCmMission, "missionViewCM.txt", MissionData::RewardType_Ticket, "動画広告をNN回視聴する",
          "動画広告の累計視聴回数がNN回を超えました。");
    money(ShojikinMission, "missionShojikin.txt", "所持金をNN以上にする", "最大所持金額がNNを突破しました。");
    money(ZeishuMission, "missionZeishu.txt", "1人あたりの税金をNN以上にする", "1人あたりの税金がNNを突破しました。");
    basic(AirshipMissionOne, "missionAirship1.txt", MissionData::RewardType_Ticket, "飛行船をNN回タップする",
          "飛行船の累計タップ数がNN回を突破しました。");
    basic(AirshipMissionTwo, "missionAirship2.txt", MissionData::RewardType_Ticket,
          "レインボーバルーンをNN回タップする", "レインボーバルーンの累計タップ数がNN回を突破しました。");

    for (int c = CATEGOLY_HOUSE; c <= CATEGOLY_OFFICIAL; ++c)
        objectDatas_[static_cast<size_t>(c)] = std::make_unique<BuildingMasta>(parse(tm, fieldObjectFile(c)));
    spObjectData_ = std::make_unique<SpBuildingMasta>(parse(tm, fieldObjectFile(CATEGOLY_SPECIAL)));

    // The digit in a file name is not always the category: the files starting with 5 and 6 fill
    // slots 3 and 4.
    rankupTimeMastas[1] = RankupTimeMasta(parse(tm, "1jutakuHouchi.txt"));
    rankupTimeMastas[2] = RankupTimeMasta(parse(tm, "2shogyoHouchi.txt"));
    rankupTimeMastas[3] = RankupTimeMasta(parse(tm, "5kokyoHouchi.txt"));
    rankupTimeMastas[4] = RankupTimeMasta(parse(tm, "6tokushuHouchi.txt"));

    baisokuMasta = BaisokuMasta(parse(tm, "baisokuElem.txt"));

    growMastas[1] = GrowMasta(parse(tm, "1jutakuGrow.txt"));
    growMastas[2] = GrowMasta(parse(tm, "2shogyoGrow.txt"));
    growMastas[3] = GrowMasta(parse(tm, "5kokyoGrow.txt"));

    // This must stay behind the last parse(), which takes its text from tm.
    tm.clearAllText();

    // Cached costs were computed from the previous building tables and would otherwise outlive
    // them.
    for (auto& sheet : costSheet) sheet.clear();
    // These raw pointers are owned by the members above, so the list is filled after the last
    // ladder has been replaced; otherwise it would point to destroyed objects. The position in the
    // list is also the save index 0 to 9, so changing the order would attach saved levels to other
    // ladders. JinkouMission is left out, as its save index is 10.
    missionList = {ShojikinMission.get(),   ZeishuMission.get(),    KensetsuMission.get(), HyoubanMission.get(),
                   TapMission.get(),        ViewCmMission.get(),    GetBonusMission.get(), LoginMission.get(),
                   AirshipMissionOne.get(), AirshipMissionTwo.get()};
}

// The table stays owned by Pro, and the pointer is valid until the next onCompleteLoader.
// Categories outside 1 to 4 give nullptr.
const FieldObjectMasta* Pro::getFieldObjectMasta(int categoly) const {
    if (categoly >= 1 && categoly <= 3) return objectDatas_[static_cast<size_t>(categoly)].get();
    if (categoly == 4) return spObjectData_.get();
    return nullptr;
}

const RankupTimeMasta* Pro::getRankupTimeMasta(int categoly) const {
    if (categoly < 1 || categoly > 4) return nullptr;
    return &rankupTimeMastas[static_cast<size_t>(categoly)];
}

int Pro::getLevelLimit(int categoly, int pattern) const {
    // Special buildings have a limit per pattern; in the other categories all patterns share the
    // row limit of the category's time table, and pattern is ignored.
    if (categoly == CATEGOLY_SPECIAL) return getSpBuildingMasta().getLimitLv(pattern);
    const RankupTimeMasta* rt = getRankupTimeMasta(categoly);
    return rt ? rt->getRankLimit() : 0;
}

double Pro::calcObjectPerformance(int categoly, int pattern, int level, double savebonus, double fieldBonus) const {
    if (categoly != CATEGOLY_SHOP) return 0;
    const double g = growMastas[2].getGrowUpValuePerFiveSecond(level, pattern);
    // Scaling by 1000 around ceil rounds up to thousandths: a yield of 0.0625 with savebonus 1.5
    // and fieldBonus 2.7 (counted as 2) is 0.1875, which becomes 0.188.
    return finiteOrZero(std::ceil(g * savebonus * wholeFactor(fieldBonus) * 1000) / 1000);
}

double Pro::calcObjectJinkouPerfomance(int categoly, int pattern, int level, double savebonus,
                                       double fieldBonus) const {
    if (categoly != CATEGOLY_HOUSE) return 0;
    const double g = growMastas[1].getGrowUpValuePerFiveSecond(level, pattern);
    // Residents are rounded up to whole numbers: 3 with savebonus 1.5 and no field bonus is 4.5,
    // so 5.
    return finiteOrZero(std::ceil(g * savebonus * wholeFactor(fieldBonus)));
}

double Pro::calcObjectPopular(int categoly, int pattern, int level, double fieldbonus) const {
    if (categoly != CATEGOLY_OFFICIAL) return 0;
    const double g = growMastas[3].getGrowUpValuePerFiveSecond(level, pattern);
    // The fraction of the bonus is kept here, unlike in wholeFactor: a yield of 3 with a bonus of
    // 1.5 gives ceil(4.5) = 5, where the whole part alone would give 3.
    const double f = std::isfinite(fieldbonus) && fieldbonus >= 1 ? fieldbonus : 1;
    return finiteOrZero(std::ceil(g * f));
}

// Costs form a geometric series kept per category and pattern: level 1 is the base cost and each
// further level multiplies the one before. With base 100 and factor 1.5, level 3 costs 225.
double Pro::calcObjectRankupCost(int categoly, int pattern, int level, double /*savebonus*/) {
    if (categoly < 1 || categoly > 3) return 0;
    const auto* table = objectDatas_[static_cast<size_t>(categoly)].get();
    if (pattern < 1 || pattern > table->MAX_PATTERN) return 0;
    // Pattern and level set the size of the cache below, so both are bounded before anything
    // grows.
    if (level < 1 || level > rankupTimeMastas[static_cast<size_t>(categoly)].getRankLimit()) return 0;
    auto& sheet = costSheet[static_cast<size_t>(categoly)];
    if (sheet.size() <= static_cast<size_t>(pattern)) sheet.resize(static_cast<size_t>(pattern) + 1);
    // The reference is taken after the resize, which may move the inner vectors.
    auto& costs = sheet[static_cast<size_t>(pattern)];
    // Slot 0 is a filler that makes the level the index; the series starts from the base cost in
    // slot 1.
    if (costs.empty()) costs = {0, table->getRankUpBaseCost(pattern)};
    const double k = table->getCostKeisuu(pattern);
    while (costs.size() <= static_cast<size_t>(level)) costs.push_back(costs.back() * k);
    return finiteOrZero(costs[static_cast<size_t>(level)]);
}

double Pro::applyCostDown(double cost, double costdown) {
    // NaN has to be filtered out before clamp, which would pass it through. The reduction is a
    // fraction: 0.2 takes 1000 down to 800, provided COSTDOWN_LIMIT allows that much.
    const double f = std::isfinite(costdown) ? std::clamp(costdown, 0.0, COSTDOWN_LIMIT) : 0.0;
    const double c = cost - cost * f;
    return std::isfinite(c) ? std::min(c, COST_MAX) : 0;
}

SpecialEffective Pro::getSpecialEffective(int pattern, int level) const {
    SpecialEffective e;
    const SpBuildingMasta& sp = *spObjectData_;
    if (pattern < 1 || pattern > sp.MAX_PATTERN) return e;
    // The effect grows linearly with the level: base 5 and step 2 give 11 at level 3. The level
    // itself is not checked here.
    const double v = finiteOrZero(sp.getEffectBASE(pattern) + level * sp.getEffectADDING(pattern));
    const std::string type = sp.getEffectType(pattern);
    if (type == "ALL") {
        // "ALL" covers these three bonuses but not time or cost. A type that matches none of the
        // names leaves the default effect.
        e.incomeBONUS = e.jinkouBONUS = e.hyoubanBONUS = v;
    } else if (type == "INCOME") {
        e.incomeBONUS = v;
    } else if (type == "JINKOU") {
        e.jinkouBONUS = v;
    } else if (type == "HYOUBAN") {
        e.hyoubanBONUS = v;
    } else if (type == "RANKUPTIME") {
        e.timeBONUS = v;
    } else if (type == "COSTDOWN") {
        e.costBONUS = v;
    }
    return e;
}

std::string Pro::fieldObjectFile(int categoly) {
    switch (categoly) {
        case CATEGOLY_HOUSE:
            return "1jutakuElem.txt";
        case CATEGOLY_SHOP:
            return "2shogyoElem.txt";
        case CATEGOLY_OFFICIAL:
            return "5kokyoElem.txt";
        case CATEGOLY_SPECIAL:
            return "6tokushuElem.txt";
        default:
            return "";
    }
}

// Packs both numbers into one code with the last two digits free: category 2, pattern 13 is 21300.
// The pattern has to stay below 100, since pattern 100 of category 2 would give 30000 and read
// back as category 3.
int Pro::createCellData(int categoly, int pattern) {
    return categoly * 10000 + pattern * 100;
}

Pro::CellKind Pro::readCellData(int code) {
    CellKind k;
    k.categoly = static_cast<int>(std::floor(code / 10000.0));
    // Dividing by 100 drops the last two digits, so 21357 reads as category 2, pattern 13, just
    // like 21300.
    k.pattern = static_cast<int>(std::floor((code - k.categoly * 10000.0) / 100.0));
    return k;
}

int Pro::getNokoriConstructSECOND(double, double, int, int) const {
    return 0;
}

void Pro::toButtonDark(MyClickManager& clicks, const rt::DisplayObject* button) {
    // The resting value equals the pressed value of toButtonNormal, and pressing lowers it by
    // another 0.3, so a dark button still reacts visibly.
    clicks.setDefaultMeido(button, -0.3);
    clicks.setDownMeido(button, -0.6);
}

void Pro::toButtonNormal(MyClickManager& clicks, const rt::DisplayObject* button) {
    clicks.setDefaultMeido(button, 0);
    clicks.setDownMeido(button, -0.3);
}

Pro::MoneySplit Pro::splitMoney(double amount) {
    MoneySplit s;
    double x = amount;
    // Each division by 1000 moves one unit letter up: 1234567 becomes 1.234567 with n = 2. The
    // loop stops at 25, the last letter index, so larger amounts just get a longer whole part;
    // zero and negative amounts stay at n = 0.
    while (x / 1000 >= 1 && s.n < 25) {
        x /= 1000;
        ++s.n;
    }
    // Decimals are cut and not rounded, so 1.9999 shows as 1.999 and a positive amount is not
    // overstated.
    x = std::floor(x * 1000) / 1000;
    const std::string text = Str::numberText(x);
    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        s.whole = text;
        s.decimals = "000";
    } else {
        s.whole = text.substr(0, dot);
        s.decimals = text.substr(dot + 1);
        // Short decimals are filled on the right: 2.5 gives "500", which keeps three places in the
        // texts.
        if (s.decimals.size() < 3) s.decimals.append(3 - s.decimals.size(), '0');
    }
    return s;
}

std::string Pro::getSI(int n) {
    return std::string(1, siArray[static_cast<size_t>(std::clamp(n, 0, 25))]);
}

const std::string& Pro::getSIColor(int n) const {
    const auto i = static_cast<size_t>(std::clamp(n, 0, 25));
    // An empty slot means the text has not been built yet. The reference returned points into this
    // cache, so it must not outlive the Pro object.
    if (siColorArray[i].empty()) siColorArray[i] = "<font color='#DF4D60'>" + getSI(n) + "</font>";
    return siColorArray[i];
}

std::string Pro::letter(int n, bool useSIcolor) const {
    return useSIcolor ? getSIColor(n) : getSI(n);
}

std::string Pro::getMoneyString(double amount, bool useSIcolor) const {
    const MoneySplit s = splitMoney(amount);
    return s.whole + "." + s.decimals + letter(s.n, useSIcolor);
}

Pro::MoneyParts Pro::getMoneyStringObject(double amount, bool useSIcolor) const {
    const MoneySplit s = splitMoney(amount);
    return {s.whole + "." + s.decimals, letter(s.n, useSIcolor)};
}

std::string Pro::getMoneyRounds(double amount, bool useSIcolor) const {
    MoneySplit s = splitMoney(amount);
    // Cut decimals of 999 are carried up, so 4.999 shows as 5.000.
    if (s.decimals == "999") {
        double whole = MasterCell::parseNumber(s.whole);
        whole += 1;
        s.decimals = "000";
        // A carry that reaches 1000 moves to the next letter: 999.999 with n = 1 becomes 1.000
        // with n = 2. At the last letter it stays 1000.000.
        if (whole == 1000 && s.n < 25) {
            whole = 1;
            ++s.n;
        }
        s.whole = Str::numberText(whole);
    }
    return s.whole + "." + s.decimals + letter(s.n, useSIcolor);
}

// Writes the highest kaisu groups of four digits, each with its unit: 123456789 with kaisu 2 gives
// 1 and 2345 with their units and drops 6789. The text is split by characters, so n should be
// whole and not negative; a sign or a decimal point would take up a digit's place.
std::string Pro::getAboutStringJP(double n, int kaisu) {
    const std::string text = Str::numberText(n);
    // Groups of four characters from the right; group g ends with its unit (none for group 0 and above 5).
    std::vector<std::string> groups;
    size_t end = text.size();
    while (end > 0) {
        const size_t start = end >= 4 ? end - 4 : 0;
        groups.push_back(text.substr(start, end - start));
        end = start;
    }
    if (kaisu < 1) kaisu = 1;
    std::string out;
    const int top = static_cast<int>(groups.size()) - 1;
    for (int g = top; g >= 0 && g > top - kaisu; --g) {
        // Lower groups keep their leading zeros, so 10005 with kaisu 2 ends in "0005".
        out += groups[static_cast<size_t>(g)];
        if (g >= 1 && g <= 5) out += jpKeta[static_cast<size_t>(g - 1)];
    }
    return out;
}

std::string Pro::getDecreaseTime(int seconds) {
    const auto parts = MyUtil::secToArray(seconds);
    const int h = std::stoi(parts[0]);
    const int m = std::stoi(parts[1]);
    const int s = std::stoi(parts[2]);
    // Just the largest unit that is not zero is shown and the rest is dropped: parts of 1, 2 and 5
    // read "1時間". When hours and minutes are both 0, the seconds are shown, even if they are 0.
    if (h > 0) return std::to_string(h) + HOUR_STRING;
    if (m > 0) return std::to_string(m) + MINUTE_STRING;
    return std::to_string(s) + SEC_STRING;
}

}  // namespace city
