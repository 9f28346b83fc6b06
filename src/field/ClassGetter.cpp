/*
 * Maps a category and pattern to a factory for the matching building sprite, using a table that
 * the constructor's macro expansion fills once.
 */
#include "field/ClassGetter.h"

#include "field/FieldObjectKinds.h"

namespace city {

ClassGetter::ClassGetter() {
#define CITY_REGISTER_FIELD_OBJECT(c, p)                            \
    if (foClassArray[c].size() <= p) foClassArray[c].resize(p + 1); \
    foClassArray[c][p] = [] { return std::shared_ptr<FieldObject>(std::make_shared<FO_##c##_##p>()); };
    CITY_FIELD_OBJECT_KINDS(CITY_REGISTER_FIELD_OBJECT)
#undef CITY_REGISTER_FIELD_OBJECT
}

ClassGetter::FieldObjectClass ClassGetter::getFieldObjectClass(int categoly, int pattern) const {
    // Checked before indexing; an unknown kind yields an empty function, so callers test the
    // result before calling it.
    if (categoly < 1 || categoly > 4 || pattern < 1) return {};
    const auto& row = foClassArray[categoly];
    return pattern < static_cast<int>(row.size()) ? row[pattern] : FieldObjectClass{};
}

}  // namespace city
