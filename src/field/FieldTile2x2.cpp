/*
 * Passes size 2 to the hopping setup inherited from the base.
 */
#include "field/FieldTile2x2.h"

namespace city {

FieldTile2x2::FieldTile2x2(const rt::ClipInit& init) : FieldTile(init) {
    initHoppingTile(2);
}

}  // namespace city
