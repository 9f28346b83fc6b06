/*
 * Offers static sound shortcuts that forward to the sound master of the application object bound
 * by regist(). Until that call, or once another application object is live, each shortcut silently
 * does nothing. Registration and loop fades go straight to the manager behind the sound master,
 * while playing and stopping pass through the sound master's own methods.
 */
#include "sound/SoundDG.h"

#include "app/Main.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
// The application object bound by regist(); it counts only while it is still the live one, so the
// shortcuts never reach an application object that has ended.
Main* gRegistered = nullptr;

Main* bound() {
    return gRegistered && gRegistered == Main::getInstance() ? gRegistered : nullptr;
}

SoundMaster* master() {
    Main* app = bound();
    // Null also while the application has no sound master yet, so callers need just one check.
    return app ? app->soundMaster.get() : nullptr;
}
}  // namespace

void SoundDG::regist() {
    // Call this again after a new application object is created; the old binding does not carry
    // over.
    gRegistered = Main::getInstance();
}

Main* SoundDG::registered() {
    return bound();
}

void SoundDG::addBGM(const std::string& name, const std::string& asset, double startTime, int loops, double volume) {
    if (SoundMaster* m = master()) m->sm->addBGM(name, asset, startTime, loops, volume);
}

void SoundDG::addSE(const std::string& name, const std::string& asset, double startTime, int loops, double volume) {
    if (SoundMaster* m = master()) m->sm->addSE(name, asset, startTime, loops, volume);
}

void SoundDG::setLoopFade(const std::string& name, int ms) {
    if (SoundMaster* m = master()) m->sm->setLoopFedeBGM(name, ms);
}

void SoundDG::playSE(const std::string& name) {
    if (SoundMaster* m = master()) m->playSE(name);
}

void SoundDG::playBGM(const std::string& name) {
    if (SoundMaster* m = master()) m->playBGM(name);
}

void SoundDG::stopBGM() {
    if (SoundMaster* m = master()) m->stopBGM();
}

void SoundDG::stopSE(const std::string& name) {
    if (SoundMaster* m = master()) m->stopSE(name);
}

void SoundDG::playFadeBGM(const std::string& name) {
    // The fade length is fixed at 1000 ms, as in stopFadeBGM.
    if (SoundMaster* m = master()) m->playFadeBGM(name, 1000);
}

void SoundDG::stopFadeBGM() {
    if (SoundMaster* m = master()) m->stopFadeBGM(1000);
}

}  // namespace city
