/*
 * Plays the title clip and turns a tap on it into a change to the game scene. The tap handler only
 * sets `startFlg`; `play_loop` looks at it after the ad test, so a tap made while an ad is shown
 * is kept until the ad has gone. `_start` and `_fukki` register the frame loop and the buttons,
 * while `_taiki` and `_remove` take them away again.
 */
#include "app/TitleScene.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/SceneController.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "scene/GameScene.h"
#include "services/SysUtil.h"
#include "sound/SoundMaster.h"

namespace city {
namespace {
// Starts or stops a clip and, depth first, every clip nested in it through clips.
void walkClips(rt::MovieClip& mc, bool play) {
    if (play)
        mc.play();
    else
        mc.stop();
    for (const auto& child : mc.children())
        if (auto* c = dynamic_cast<rt::MovieClip*>(child.get())) walkClips(*c, play);
}
}  // namespace

TitleScene::TitleScene() : rt::MovieClip(rt::ClipLibrary::current()->initFor(ASSET)) {
    movieMC = clip("movieMC");
    policy_btn = child("policy_btn");
    // Taps then hit `movieMC` itself and not a clip inside it, which makes the whole animation one
    // button.
    movieMC->setMouseChildren(false);
    walkClips(*movieMC, false);
    Main* app = Main::getInstance();
    if (app && app->pro && policy_btn) policy_btn->setY(policy_btn->y() + app->pro->displayDifferHeight / 2);
    if (app && app->soundMaster) app->soundMaster->stopBGM();
}

TitleScene::~TitleScene() {
    if (loopId_) removeEventListener(loopId_);
}

void TitleScene::registerLoopAndButtons() {
    // An id of 0 means that no loop runs; the test keeps a second call from adding another frame
    // listener.
    if (!loopId_)
        loopId_ = addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { play_loop(); }, 0, false, life_.token());
    Main* app = Main::getInstance();
    if (!app || !app->myClickManager) return;
    MyClickManager& m = *app->myClickManager;
    m.addEventListener(
        movieMC, [this](rt::MouseEvent&) { _start_btn(); }, life_.token());
    m.setDownMeido(movieMC.get(), 0);
    if (policy_btn)
        m.addEventListener(
            policy_btn, [this](rt::MouseEvent&) { _policy_btn(); }, life_.token());
}

void TitleScene::unregisterLoopAndButtons() {
    if (loopId_) removeEventListener(loopId_);
    // Back to 0, so that `_fukki` can register the loop again.
    loopId_ = 0;
    if (Main* app = Main::getInstance(); app && app->myClickManager) app->myClickManager->removeEventListenerAll(this);
}

void TitleScene::_start() {
    Main* app = Main::getInstance();
    if (app && app->soundMaster) app->soundMaster->playBGM(SoundMaster::BGM_TITLE);
    registerLoopAndButtons();
    if (app && app->adManager && app->adManager->zengamenCnt == 0) app->adManager->_start_jishaZengamen();
    walkClips(*movieMC, true);
}

void TitleScene::_start_btn() {
    if (Main* app = Main::getInstance(); app && app->soundMaster) app->soundMaster->playSE(SoundMaster::SE_CLICK);
    startFlg = 1;
}

void TitleScene::_policy_btn() {
    SysUtil::openPrivacyPolicy();
}

void TitleScene::play_loop() {
    Main* app = Main::getInstance();
    if (!app) return;
    if (app->adManager && (app->adManager->_is_disp_interAdMC() || app->adManager->_is_disp_jishaZengamen())) return;
    if (startFlg == 1) {
        // Cleared before the change, so one tap asks for one scene change even if more frames
        // follow.
        startFlg = 0;
        if (app->sceneController) app->sceneController->toScene(SceneClass::of<GameScene>());
    }
}

// Only the listeners go: the clips play on, and a waiting `startFlg` is kept for `_fukki`.
void TitleScene::_taiki() {
    unregisterLoopAndButtons();
}

void TitleScene::_fukki() {
    registerLoopAndButtons();
}

// The clips are not stopped here; `_delete` does that.
void TitleScene::_remove() {
    unregisterLoopAndButtons();
    Main* app = Main::getInstance();
    if (app && app->adManager) app->adManager->closeAllAdsAndJisha();
    if (app && app->soundMaster) app->soundMaster->stopBGM();
}

void TitleScene::_delete() {
    walkClips(*movieMC, false);
}

}  // namespace city
