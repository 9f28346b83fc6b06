#pragma once
#include "field/FieldObject.h"
#include "field/FieldObjectArt.h"

namespace city {

/// The behaviour every building sprite class shares: kind (C, P), a 35-tick cycle, and the accessory and
/// key frames of its row of the sprite table.
template <int C, int P>
class FieldObjectOf : public FieldObject {
public:
    /// A made sprite of kind (C, P).
    FieldObjectOf() {
        CATEGOLY = C;
        PATTERN = P;
        TOTALFRAMES = 35;
    }
    /// Base build, then the row's accessory and timing, then alignment.
    void _init() override {
        FieldObject::_init();
        if (const FieldObjectArt* art = FieldObjectArt::of(C, P)) applyArt(*art);
        toAlign();
    }
    /// While started: the base tick, then the accessory's.
    void play_loop() override {
        if (startFlg != 1) return;
        FieldObject::play_loop();
        tickAccessary();
    }
};

}  // namespace city
