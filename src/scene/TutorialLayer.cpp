/*
 * Runs the tutorial movie as a small per-frame state machine. A tap only raises a flag; play_loop
 * sounds the cue the movie left, lets a flagged tap resume a stopped movie, and goes from running
 * to closing once the last frame is reached. _start must come first, since it sets the running
 * state and registers the tap that _stop takes away.
 */
#include "scene/TutorialLayer.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "runtime/RtLog.h"
#include "scene/TutorialMovie.h"
#include "sound/SoundMaster.h"

namespace city {

// Registration runs once and ahead of make, so the constructor's cast finds a TutorialMovie in the
// art.
std::shared_ptr<TutorialLayer> TutorialLayer::create() {
    // The layer's art places the movie by class name.
    static const bool registered = (rt::ClipLibrary::registerClass<TutorialMovie>(TutorialMovie::ASSET), true);
    (void)registered;
    return rt::ClipLibrary::current()->make<TutorialLayer>(ASSET);
}

TutorialLayer::TutorialLayer(const rt::ClipInit& init) : Base_pop(init, "TutorialLayer") {
    setDummySprite();
    inMovie = std::dynamic_pointer_cast<TutorialMovie>(findChild("inMovie"));
    if (!inMovie) {  // without the art the tutorial still runs to its end
        rt::logError("TutorialLayer: inMovie is not a TutorialMovie; an empty one is used");
        inMovie = std::make_shared<TutorialMovie>(rt::ClipInit{});
        inMovie->setName("inMovie");
        addChild(inMovie);
    }
    inMovie->setMouseChildren(false);
    // The extra height is split between top and bottom: 100 extra units give a shift of 50.
    inMovie->hudShift = main && main->pro ? main->pro->displayDifferHeight / 2 : 0;
}

TutorialLayer::~TutorialLayer() = default;

void TutorialLayer::_start() {
    to_start();
    addEvents();
    statusFlg = 1;
    if (main && main->soundMaster) main->soundMaster->playBGM(SoundMaster::BGM_TUTORIAL);
}

void TutorialLayer::play_loop() {
    if (startFlg == 0) return;
    if (statusFlg == 1) {
        if (inMovie->seFlg != 0) {
            const std::string se = TutorialMovie::soundOf(inMovie->seFlg);
            if (!se.empty() && main && main->soundMaster) main->soundMaster->playSE(se);
            // Zeroed once handled, so a cue sounds once even while the movie rests on its frame.
            inMovie->seFlg = 0;
        }
        if (!inMovie->isPlaying() && touchFlg == 1) {
            inMovie->gotoAndPlay(inMovie->currentFrame() + 1);
            // The sound of cue 1 loops and would otherwise run on into the next beat.
            if (main && main->soundMaster) main->soundMaster->stopLoopSE();
        }
        if (inMovie->currentFrame() >= inMovie->totalFrames()) {
            closeFlg = 1;
            statusFlg = 2;
        }
    }
    if (statusFlg == 2 && closeFlg == 1) {
        removeEvents();
        _stop();
    }
    // A tap made while the movie plays is dropped here instead of skipping the next stop.
    touchFlg = 0;
}

void TutorialLayer::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void TutorialLayer::_tap_movie() {
    touchFlg = 1;
}

void TutorialLayer::addEvents() {
    if (!main || !main->myClickManager) return;
    main->myClickManager->addEventListener(
        inMovie, [this](rt::MouseEvent&) { _tap_movie(); }, life_.token());
    main->myClickManager->setDownMeido(inMovie.get(), 0);
}

void TutorialLayer::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListener(inMovie.get());
}

void TutorialLayer::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
