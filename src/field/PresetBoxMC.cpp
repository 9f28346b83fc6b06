/*
 * Alternates two pictures by a step counter that wraps from 19 to 1.
 */
#include "field/PresetBoxMC.h"

namespace city {

void PresetBoxMC::play_loop() {
    if (startFlg == 0 || isMoving) return;
    ++loop_cnt;
    if (loop_cnt == 9) exchangeBmp(2);
    if (loop_cnt == 19) {
        exchangeBmp(1);
        loop_cnt = 1;
    }
}

}  // namespace city
