/*
 * Passes size 1 to the hopping setup inherited from the base.
 */
#include "field/FieldTile1x1.h"

namespace city {

FieldTile1x1::FieldTile1x1(const rt::ClipInit& init) : FieldTile(init) {
    initHoppingTile(1);
}

}  // namespace city
