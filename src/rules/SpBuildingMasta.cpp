/*
 * Loads the effect data of special buildings from a text table and answers queries about it by
 * pattern number. The constructor parses one row per pattern, turns the target word into a
 * category and prepares a Japanese description with a placeholder for the strength. The getters go
 * through one lookup that yields null for an unknown pattern, so they return 0 or an empty string
 * then. Callers compute the strength from base, adding and level, and the text getter puts it into
 * the description.
 */
#include "rules/SpBuildingMasta.h"

#include <cmath>
#include <string_view>

#include "rules/MasterCell.h"
#include "rules/Pro.h"

namespace city {

namespace {

std::string font(const char* color, const std::string& text) {
    return std::string("<font color='") + color + "'>" + text + "</font>";
}

// 99 stands for all categories, and an unknown word gives 0, which calcObjectCellBONUS matches to
// no building.
int targetCategoly(const std::string& target) {
    if (target == "JUTAKU") return 1;
    if (target == "SHOGYO") return 2;
    if (target == "KOKYO") return 3;
    if (target == "ALL") return 99;
    return 0;
}

std::string describe(const SpBuildingMasta::SpecialData& d) {
    struct Sentence {
        const char* word;
        const char* before;
        const char* after;
    };
    static const Sentence sentences[] = {
        {"TAP", "市長の家をタップした時に得られる金額が", "倍にアップ"},
        {"INCOME", "人口1人あたりの税金が", "倍にアップ"},
        {"JINKOU", "人口が", "倍にアップ"},
        {"HYOUBAN", "評判が", "倍にアップ"},
        {"ALL", "全ての性能が", "倍にアップ"},
        {"FES_TIME", "フェスティバルの時間が", "秒延長される"},
        {"FES_BONUS", "フェスティバルで得られる金額が", "倍にアップ"},
        {"RANKUPTIME", "ランクアップにかかる時間を", "分の1にする"},
        {"COSTDOWN", "ランクアップに必要な金額を", "％減らす"},
    };
    std::string s;
    if (d.AREA == "AROUND") s += "周囲" + std::to_string(d.EFFECT_SIZE) + "マスの";
    // Only categories 1 to 3 are named; for 99 and 0 the sentence leaves the target out.
    if (d.TARGET_CATEGOLY >= 1 && d.TARGET_CATEGOLY <= 3)
        s += font("#FF0000", Pro::getCategolyName(d.TARGET_CATEGOLY)) + "の";
    // Types are matched by substring and only the first hit is used, so the table order decides
    // when a type contains several words.
    for (const Sentence& st : sentences) {
        if (d.TYPE.find(st.word) != std::string::npos) {
            s += st.before + font("#008000", "REPLACE") + st.after + "<br>";
            break;
        }
    }
    return s;
}

}  // namespace

SpBuildingMasta::SpBuildingMasta(const TextTable& t) : FieldObjectMasta(t) {
    // The extra slot leaves index 0 unused, so a pattern number indexes the vector and its table
    // row directly.
    specials_.resize(static_cast<size_t>(MAX_PATTERN) + 1);
    for (size_t r = 1; r <= static_cast<size_t>(MAX_PATTERN); ++r) {
        SpecialData& d = specials_[r];
        // The effect columns are counted from READ_INDEX, which the base constructor must have
        // settled before this body runs.
        const size_t c = READ_INDEX;
        d.TARGET = MasterCell::text(t, r, c + 1);
        d.TYPE = MasterCell::text(t, r, c + 2);
        d.BASE = MasterCell::real(t, r, c + 3);
        d.ADDING = MasterCell::real(t, r, c + 4);
        d.LIMIT = MasterCell::integer(t, r, c + 5);
        d.AREA = MasterCell::text(t, r, c + 6);
        d.EFFECT_SIZE = MasterCell::integer(t, r, c + 7);
        d.TARGET_CATEGOLY = targetCategoly(d.TARGET);
        // Must come last, as describe reads the area, size, type and target category set above.
        d.string = describe(d);
    }
}

const SpBuildingMasta::SpecialData* SpBuildingMasta::special(int p) const {
    return object(p) ? &specials_[static_cast<size_t>(p)] : nullptr;
}

int SpBuildingMasta::getEffectCategoly(int p) const {
    return special(p) ? special(p)->TARGET_CATEGOLY : 0;
}
std::string SpBuildingMasta::getEffectType(int p) const {
    return special(p) ? special(p)->TYPE : std::string();
}
double SpBuildingMasta::getEffectBASE(int p) const {
    return special(p) ? special(p)->BASE : 0;
}
double SpBuildingMasta::getEffectADDING(int p) const {
    return special(p) ? special(p)->ADDING : 0;
}
int SpBuildingMasta::getLimitLv(int p) const {
    return special(p) ? special(p)->LIMIT : 0;
}
std::string SpBuildingMasta::getEffectArea(int p) const {
    return special(p) ? special(p)->AREA : std::string();
}
int SpBuildingMasta::getEffectAreaSize(int p) const {
    return special(p) ? special(p)->EFFECT_SIZE : 0;
}
std::string SpBuildingMasta::getEffectString(int p) const {
    return special(p) ? special(p)->string : std::string();
}

// A description without the placeholder is returned unchanged.
std::string SpBuildingMasta::getEffectString(int p, double value) const {
    std::string s = getEffectString(p);
    if (const size_t at = s.find("REPLACE"); at != std::string::npos)
        s.replace(at, std::string_view("REPLACE").size(), std::to_string(wholeValue(value)));
    return s;
}

// Rounding to six decimals first hides binary error: 0.29 * 100 is slightly below 29 and would
// truncate to 28, but here gives 29. A real fraction is still dropped, so 2.5 gives 2.
long long SpBuildingMasta::wholeValue(double value) {
    return static_cast<long long>(std::trunc(std::round(value * 1e6) / 1e6));
}

}  // namespace city
