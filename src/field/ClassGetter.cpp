#include "field/ClassGetter.h"

namespace city {

ClassGetter::FieldObjectClass ClassGetter::getFieldObjectClass(int categoly, int pattern) const {
    auto it = table_.find({categoly, pattern});
    return it == table_.end() ? FieldObjectClass{} : it->second;
}

}  // namespace city
