#pragma once
#include "field/FieldObjectOf.h"

/// Every building kind (category, pattern) that has a sprite class: X(c, p) for each.
#define CITY_FIELD_OBJECT_KINDS(X)                                                                                     \
    X(1, 1)                                                                                                            \
    X(1, 2)                                                                                                            \
    X(1, 3)                                                                                                            \
    X(1, 4)                                                                                                            \
    X(1, 5) X(1, 6) X(1, 7) X(1, 8) X(1, 9) X(1, 10) X(1, 11) X(1, 12) X(2, 1) X(2, 2) X(2, 3) X(2, 4) X(2, 5) X(2, 6) \
        X(2, 7) X(2, 8) X(2, 9) X(2, 10) X(2, 11) X(2, 12) X(3, 1) X(3, 2) X(3, 3) X(3, 4) X(3, 5) X(3, 6) X(3, 7)     \
            X(3, 8) X(3, 9) X(3, 10) X(3, 11) X(3, 12) X(4, 1) X(4, 2) X(4, 3) X(4, 4) X(4, 5) X(4, 6) X(4, 7) X(4, 8) \
                X(4, 9) X(4, 10) X(4, 11) X(4, 12) X(4, 13) X(4, 14) X(4, 15) X(4, 16)

namespace city {

// The 52 building sprite classes, FO_c_p for kind (c, p); each carries only its row of the sprite table.
#define CITY_DECLARE_FIELD_OBJECT(c, p) \
    class FO_##c##_##p final : public FieldObjectOf<c, p> {};
CITY_FIELD_OBJECT_KINDS(CITY_DECLARE_FIELD_OBJECT)
#undef CITY_DECLARE_FIELD_OBJECT

}  // namespace city
