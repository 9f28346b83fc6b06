#pragma once
#include <string>
#include <vector>

#include "app/Utility.h"

namespace city {

/// Building kinds of one category: row n of the category's Elem file is pattern n. Columns 1 to 9 are
/// read here; subclasses read their own columns from READ_INDEX + 1 on. Unknown patterns answer 0 or
/// an empty text.
class FieldObjectMasta {
public:
    /// Columns 1 to 9 of one row.
    struct ObjectData {
        int lv = 0;
        std::string _name;
        int y_size = 0;
        int x_size = 0;
        double product = 0;
        double jinkou = 0;
        double chimeido = 0;
        double cost = 0;
        double joken_jinkou = 0;
    };
    /// Last column read by the base record.
    static constexpr int READ_INDEX = 9;

    /// Builds the records of the parsed Elem file (rows from 1).
    explicit FieldObjectMasta(const TextTable& table);
    virtual ~FieldObjectMasta() = default;

    /// Number of patterns (rows).
    int MAX_PATTERN = 0;

    /// Building name shown to the player.
    std::string getObjectName(int pattern) const;
    /// Rows covered by the building.
    int getObjectSizeY(int pattern) const;
    /// Columns covered by the building.
    int getObjectSizeX(int pattern) const;
    /// Column 5 (no rule uses it).
    double getObjectProduct(int pattern) const;
    /// Column 6 (no rule uses it).
    double getObjectJinkou(int pattern) const;
    /// Column 7 (no rule uses it).
    double getObjectChimeido(int pattern) const;
    /// Purchase price: money for categories 1 to 3, tickets for category 4.
    double getObjectCost(int pattern) const;
    /// Column 9 (no rule uses it).
    double getObjectJokenJinkou(int pattern) const;

protected:
    /// The record of a pattern, or nullptr outside 1..MAX_PATTERN.
    const ObjectData* object(int pattern) const;

private:
    std::vector<ObjectData> objects_;  // index 0 unused
};

}  // namespace city
