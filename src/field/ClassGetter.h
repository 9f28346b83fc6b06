#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace city {

class FieldObject;

/// The table from a building kind (category 1..4, pattern from 1) to its building sprite class FO_c_p.
class ClassGetter {
public:
    /// A sprite class: makes a new sprite of it (not yet built: call `_init`).
    using FieldObjectClass = std::function<std::shared_ptr<FieldObject>()>;

    /// Fills the table with the 52 sprite classes.
    ClassGetter();

    /// The sprite class of the kind; empty for pattern 0, patterns above 12 (16 in category 4) and
    /// categories other than 1 to 4.
    FieldObjectClass getFieldObjectClass(int categoly, int pattern) const;

private:
    // Indexed by category, then pattern; position 0 of each is empty.
    std::array<std::vector<FieldObjectClass>, 5> foClassArray;
};

}  // namespace city
