/*
 * Turns a parsed building file into one record per pattern and serves the fields by pattern
 * number. The getters go through object(), whose null answer for an unknown pattern becomes 0 or
 * an empty name.
 */
#include "rules/FieldObjectMasta.h"

#include "rules/MasterCell.h"

namespace city {

FieldObjectMasta::FieldObjectMasta(const TextTable& t) {
    const size_t rows = MasterCell::rowCount(t);
    objects_.resize(rows + 1);
    for (size_t r = 1; r <= rows; ++r) {
        ObjectData& o = objects_[r];
        // Columns are read by position; a cell missing from a short row gives 0 or an empty name,
        // and the record is still kept.
        o.lv = MasterCell::integer(t, r, 1);
        o._name = MasterCell::text(t, r, 2);
        o.y_size = MasterCell::integer(t, r, 3);
        o.x_size = MasterCell::integer(t, r, 4);
        o.product = MasterCell::real(t, r, 5);
        o.jinkou = MasterCell::real(t, r, 6);
        o.chimeido = MasterCell::real(t, r, 7);
        o.cost = MasterCell::real(t, r, 8);
        o.joken_jinkou = MasterCell::real(t, r, 9);
    }
    // object() bounds its index by this public field and not by the vector's size, so it has to
    // stay equal to the number of rows loaded.
    MAX_PATTERN = static_cast<int>(rows);
}

const FieldObjectMasta::ObjectData* FieldObjectMasta::object(int pattern) const {
    if (pattern < 1 || pattern > MAX_PATTERN) return nullptr;
    return &objects_[static_cast<size_t>(pattern)];
}

std::string FieldObjectMasta::getObjectName(int p) const {
    return object(p) ? object(p)->_name : std::string();
}
int FieldObjectMasta::getObjectSizeY(int p) const {
    return object(p) ? object(p)->y_size : 0;
}
int FieldObjectMasta::getObjectSizeX(int p) const {
    return object(p) ? object(p)->x_size : 0;
}
double FieldObjectMasta::getObjectProduct(int p) const {
    return object(p) ? object(p)->product : 0;
}
double FieldObjectMasta::getObjectJinkou(int p) const {
    return object(p) ? object(p)->jinkou : 0;
}
double FieldObjectMasta::getObjectChimeido(int p) const {
    return object(p) ? object(p)->chimeido : 0;
}
double FieldObjectMasta::getObjectCost(int p) const {
    return object(p) ? object(p)->cost : 0;
}
double FieldObjectMasta::getObjectJokenJinkou(int p) const {
    return object(p) ? object(p)->joken_jinkou : 0;
}

}  // namespace city
