#include "sound/SoundDG.h"

#include "app/Main.h"

namespace city {
namespace {
Main* gRegistered = nullptr;
}

void SoundDG::regist() {
    gRegistered = Main::getInstance();
}

Main* SoundDG::registered() {
    return gRegistered;
}

}  // namespace city
