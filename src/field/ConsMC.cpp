/*
 * Steps a scaffold by counting calls and switching pictures at fixed counts that depend on
 * IMAGE_SIZE.
 */
#include "field/ConsMC.h"

namespace city {

void ConsMC::play_loop() {
    if (startFlg == 0 || isMoving) return;
    ++loop_cnt;
    if (IMAGE_SIZE == 1) {
        if (loop_cnt == 10) exchangeBmp(2);
        if (loop_cnt == 20) {
            exchangeBmp(1);
            // Restarting at 1 leaves nine steps, counts 2 to 10, before picture 2 returns.
            loop_cnt = 1;
        }
    } else if (IMAGE_SIZE == 2) {
        if (loop_cnt == 10) exchangeBmp(2);
        if (loop_cnt == 20) exchangeBmp(1);
        if (loop_cnt == 30) exchangeBmp(3);
        if (loop_cnt == 40) {
            exchangeBmp(1);
            loop_cnt = 1;
        }
    }
}

}  // namespace city
