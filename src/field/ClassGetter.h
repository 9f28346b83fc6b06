#pragma once
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "runtime/DisplayObject.h"

namespace city {

/// The table from a building kind (category, pattern) to its building sprite class.
class ClassGetter {
public:
    /// Builds a new sprite of one building class.
    using FieldObjectClass = std::function<std::shared_ptr<rt::DisplayObject>()>;

    /// The table of the run (the sprite classes register themselves as they are added to the build).
    ClassGetter() = default;

    /// The sprite class of the kind; empty when the kind has none.
    FieldObjectClass getFieldObjectClass(int categoly, int pattern) const;

private:
    std::map<std::pair<int, int>, FieldObjectClass> table_;
};

}  // namespace city
