#pragma once
#include <string>
#include <vector>

#include "rules/FieldObjectMasta.h"

namespace city {

/// Special buildings (category 4): columns 10 to 16 give the effect. Each row also gets, at load
/// time, an HTML description whose value slot is "REPLACE".
class SpBuildingMasta : public FieldObjectMasta {
public:
    /// Columns 10 to 16 of one row and what is derived from them.
    struct SpecialData {
        std::string TARGET;
        std::string TYPE;
        double BASE = 0;
        double ADDING = 0;
        int LIMIT = 0;
        std::string AREA;
        int EFFECT_SIZE = 0;
        int TARGET_CATEGOLY = 0;  ///< 1, 2, 3 for JUTAKU, SHOGYO, KOKYO; 99 for ALL; 0 otherwise
        std::string string;       ///< the HTML description
    };

    /// Builds the records of the parsed "6tokushuElem.txt".
    explicit SpBuildingMasta(const TextTable& table);

    /// Category that profits: 1, 2, 3, 99 for every category, 0 for none.
    int getEffectCategoly(int pattern) const;
    /// Effect type word ("INCOME", "JINKOU", "HYOUBAN", "ALL", "RANKUPTIME", "COSTDOWN", ...).
    std::string getEffectType(int pattern) const;
    /// Effect value at level 0.
    double getEffectBASE(int pattern) const;
    /// Effect value added per level.
    double getEffectADDING(int pattern) const;
    /// Highest level of this special building.
    int getLimitLv(int pattern) const;
    /// "AROUND" or "ALL".
    std::string getEffectArea(int pattern) const;
    /// Radius in cells for "AROUND".
    int getEffectAreaSize(int pattern) const;
    /// HTML description with the value slot "REPLACE".
    std::string getEffectString(int pattern) const;
    /// The description with "REPLACE" replaced by `value` cut to a whole number (`wholeValue`).
    std::string getEffectString(int pattern, double value) const;
    /// An effect value cut to a whole number as the screens show it; the binary noise of a scaled
    /// decimal does not cost a unit (0.29 x 100 is 29).
    static long long wholeValue(double value);

private:
    const SpecialData* special(int pattern) const;
    std::vector<SpecialData> specials_;  // index 0 unused
};

}  // namespace city
