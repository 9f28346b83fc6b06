#pragma once

namespace city {

/// The five effect values of a special building at one level; 0 for every field its type does not name.
struct SpecialEffective {
    double incomeBONUS = 0;
    double jinkouBONUS = 0;
    double hyoubanBONUS = 0;
    double timeBONUS = 0;
    double costBONUS = 0;
};

}  // namespace city
