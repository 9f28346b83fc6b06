/*
 * Runs a scene change as a per-frame state machine: toScene(), addScene() and the two return
 * methods only rearrange the scene slots and call startChange(), and changeStep() does the rest
 * frame by frame until finish(). changeDiv carries the kind of change through all of it: 0 for a
 * new scene, 1 for a scene put over a waiting one, 2 for a return. Scene objects are swapped only
 * once the overlay has finished fading out. showInterNow() and interStep() form a second, shorter
 * sequence that shares the overlay, tag_, displayAllowed_ and the wait counters with the first.
 */
#include "app/SceneController.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/AdManager.h"
#include "app/IFScene.h"
#include "app/Loading.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "app/MyClickManager.h"
#include "frameloft/core/Log.h"
#include "frameloft/utility/Device.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clock.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "services/MyOptIn.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"
#include "storage/DataIkouPop.h"
#include "storage/MySqlLite.h"

namespace city {
namespace {
// The process's resident memory in bytes (0 when the system does not tell).
long long residentBytes() {
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field of statm is the resident size in pages, so 25600 pages of 4096 bytes
        // give 104857600 bytes. A partly read line counts as 0.
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}
}  // namespace

SceneController::SceneController(Main& main, AdManager* adManager, Policy interAdCheckCallback)
    : main_(main), adManager_(adManager), policy_(std::move(interAdCheckCallback)) {
    // The cast gives null when the store is of another kind, and changeStep() then skips the
    // backup.
    sqlStore_ = std::dynamic_pointer_cast<MySqlLite>(main.so);
    loading = Loading::create();
    loading->changeToLoading();
    blackObiDisplay();
}

SceneController::~SceneController() {
    // An id of 0 means that no listener is registered, here and in every test of the two ids.
    if (changeStepId_) removeEventListener(changeStepId_);
    if (interStepId_) removeEventListener(interStepId_);
}

void SceneController::trace(const std::string& text) const {
    if (USE_TRACE_FLG) Log::logInfo("SceneController", text);
}

bool SceneController::paused() const {
    return main_.chudanFlg == 1;
}

// Gives null for an empty slot and for a display object that does not implement IFScene. Such a
// scene can still be shown, but it receives none of the life-cycle calls, so callers must test the
// result.
IFScene* SceneController::asScene(const std::shared_ptr<rt::DisplayObject>& o) const {
    return dynamic_cast<IFScene*>(o.get());
}

// Null is never stored, so a later request for a null class fails the lookup in checkRegistered()
// and is logged as "null".
void SceneController::registScence(const SceneClass* cls) {
    if (cls) registry_.push_back(cls);
}

bool SceneController::checkRegistered(const SceneClass* cls) const {
    if (std::find(registry_.begin(), registry_.end(), cls) != registry_.end()) return true;
    Log::logError("SceneController",
                  "★ERROR:" + SceneClass::nameOf(cls) + "はシーンコントローラーに登録されていません！！");
    return false;
}

void SceneController::toScene(const SceneClass* cls, int) {
    trace("toScene() @ " + SceneClass::nameOf(cls));
    // Checked before anything is torn down, so that a bad request leaves the screen as it is.
    if (!checkRegistered(cls)) return;
    changeDiv = 0;
    // The slot is empty when a change is requested before the previous one has built its scene.
    // maeScene_ then still holds the scene waiting for deletion and must not be overwritten.
    if (targetScene_) {
        maeScene_ = targetScene_;
        maeClass_ = targetClass_;
        // _remove() comes at once, while the scene is still visible. _delete() follows in
        // deleteScene() when the overlay covers the screen.
        if (IFScene* s = asScene(maeScene_)) s->_remove();
    }
    if (IFScene* s = asScene(taikiScene_)) s->_remove();
    if (IFScene* s = asScene(taiki2Scene_)) s->_remove();
    targetClass_ = cls;
    targetScene_.reset();
    startChange();
}

void SceneController::startChange() {
    displayAllowed_ = true;
    tag_ = "SceneChange";
    startedFlg_ = false;
    // The first scene of the run has no predecessor and does not count as a change.
    if (maeClass_ && adManager_) adManager_->addSceneChangeCnt();
    // The policy is asked even when no ad is ready. The decision is fixed here, before the ads are
    // closed, and display() checks readiness again when the time comes.
    showInter_ = policy_ && policy_(maeClass_, targetClass_) && readiness();
    if (adManager_) adManager_->closeAllAdsAndJisha();

    windowStartMs_ = rt::getTimer();
    frameCnt_ = 0;
    // Zero means unset, so the default applies. The values are copied because finish() clears the
    // one-time settings.
    usePer_ = onetimePer_ != 0 ? onetimePer_ : fpsOkPer_;
    useSec_ = onetimeSec_ != 0 ? onetimeSec_ : fpsOkSec_;
    fpsPassed_ = 0;
    waitState_ = 0;
    waitCnt_ = 0;
    // A change requested during another one keeps the running listener, so changeStep() still runs
    // once per frame.
    if (!changeStepId_)
        changeStepId_ = addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { changeStep(); }, 0, false, life_.token());

    if (showInter_)
        loading->changeToPreInter();
    else
        loading->changeToLoading();
    // Adding the overlay again puts it above the current scene. The bands are raised after it,
    // which keeps them on top.
    main_.addChild(loading);
    loading->startFadeOut();
    if (main_.soundMaster) main_.soundMaster->sm->no_play_del_all();
    blackObiDisplay();
}

void SceneController::changeStep() {
    if (paused()) return;
    ++frameCnt_;
    if (loading->isFadingOut()) return;
    if (loading->isFinishedFadeOut()) {
        // The first scene of the run waits, covered, until every master text has loaded.
        if (firstCreateFlg_ == 0 && changeDiv != 2 && !main_.isAppStartReady()) {
            loading->gotoAndStop(10);
            return;
        }
        // A scene that goes into waiting is only taken off the display and stays alive in its
        // slot. In the other cases the scene left behind is destroyed here.
        if (changeDiv == 1) {
            if (taikiScene_ && taikiScene_->parent()) taikiScene_->parent()->removeChild(taikiScene_.get());
        } else {
            deleteScene(maeScene_);
            if (changeDiv == 0) {
                deleteScene(taikiScene_);
                deleteScene(taiki2Scene_);
            } else {
                deleteScene(taikiScene_);
            }
        }
        if (!createTarget()) {
            removeEventListener(changeStepId_);
            changeStepId_ = 0;
            return;
        }
        if (sqlStore_) sqlStore_->backupEXE();
        // createTarget() has just put the new scene on top, so everything that belongs above it is
        // raised again in order: overlay, bands, a shown interstitial panel and last the debug
        // text.
        main_.addChild(loading);
        blackObiDisplay();
        loading->keepFadeOut();
        if (adManager_ && adManager_->isShownInterAdMC()) adManager_->keepTopInterAdMC();
        if (maeClass_ && maeClass_ == main_.titleSceneClass)
            if (MainShori* hub = MainShori::instance(); hub && hub->optIn) hub->optIn->call();
        if (debugMode_ && debugOverlay_) main_.addChild(debugOverlay_);
    }
    if (!fpsPassed_) {
        // At a nominal 30 frames with 0.5 s and 0.8, the threshold is 15 * 0.8 = 12 frames, which
        // must arrive within 500 ms.
        const double threshold = static_cast<int>(main_.fps * useSec_) * usePer_;
        if (frameCnt_ >= threshold) {
            const int64_t now = rt::getTimer();
            // The window opened in startChange(), so the fade and the building of the scene count
            // towards it. If 20 frames took 700 ms, the test fails and a new window starts from
            // zero. This repeats until one window passes, and the overlay stays up meanwhile.
            if (static_cast<double>(now - windowStartMs_) <= 1000 * useSec_) {
                fpsPassed_ = 1;
            } else {
                frameCnt_ = 0;
                windowStartMs_ = now;
            }
        }
        return;
    }
    // Holds the change while an ad is up. When it has ended, waitState_ is 3 and displayAllowed_
    // is false, so the next frame falls through to finish().
    if (adManager_ && (adManager_->isShownInterAdMC() || adManager_->isPlayingInterstitial())) {
        loading->keepFadeOut();
        return;
    }
    if (showInter_) {
        if (waitState_ == 0) {
            waitState_ = 2;
            waitCnt_ = 0;
            return;
        }
        if (waitState_ == 2) {
            ++waitCnt_;
            // At 30 frames per second this waits 30 / 2.5 = 12 counted frames. The ad is requested
            // on the frame after that.
            if (waitCnt_ >= main_.fps / 2.5) waitState_ = 3;
            return;
        }
        if (waitState_ == 3 && displayAllowed_) {
            // Cleared before the attempt, so one change asks for an ad at most once. If none is
            // ready any more, display() returns false and the change finishes without it.
            displayAllowed_ = false;
            if (display()) {
                loading->keepFadeOut();
                return;
            }
        }
    }
    finish();
}

void SceneController::finish() {
    waitState_ = 0;
    waitCnt_ = 0;
    // The ads come back only when the fade-in reports its end. That can be after this object is
    // gone, hence the token test before any member is touched.
    loading->startFadeIn([this, token = life_.token()] {
        if (rt::alive(token) && adManager_) adManager_->unHideAllAds();
    });
    // The listener is removed and its id cleared before the scene is called below. A scene that
    // requests another change from _start() or _fukki() thus gets a fresh listener from
    // startChange().
    removeEventListener(changeStepId_);
    changeStepId_ = 0;
    if (main_.so && (main_.so->torikomiSaikidou || main_.so->data.get("dataikou").toInt() == 1))
        DataIkouPop::show();
    else
        DataIkouPop::close();
    // Set before the scene is called, so getStartScene() already returns the scene inside its own
    // _start().
    startedFlg_ = true;
    if (IFScene* s = asScene(targetScene_)) {
        if (changeDiv == 2)
            s->_fukki();
        else
            s->_start();
    }
    onetimePer_ = 0;
    onetimeSec_ = 0;
}

void SceneController::deleteScene(std::shared_ptr<rt::DisplayObject>& scene) {
    if (!scene) return;
    // The slot is emptied first, so code called from _delete() no longer finds the scene there.
    // The local pointer keeps the object alive until it has left its parent.
    std::shared_ptr<rt::DisplayObject> s = std::move(scene);
    scene.reset();
    if (IFScene* is = asScene(s)) is->_delete();
    if (main_.myClickManager) main_.myClickManager->removeEventListenerAll(s.get());
    if (autoDelFlg) {
        int budget = 500;
        clearTree(*s, budget);
    }
    if (s->parent()) s->parent()->removeChild(s.get());
}

void SceneController::clearTree(rt::DisplayObject& obj, int& budget) {
    if (auto* mc = dynamic_cast<rt::MovieClip*>(&obj)) mc->stop();
    auto* c = obj.asContainer();
    if (!c) return;
    int steps = 0;
    // Takes the first child each time, since removal shifts the others down. The step count
    // belongs to one container, and the 501st turn stops the loop, which also ends it if a child
    // cannot be removed.
    while (c->numChildren() > 0) {
        if (++steps > 500) {
            trace("clearTree() @ 500 を超えたので中止します。");
            return;
        }
        std::shared_ptr<rt::DisplayObject> child = c->getChildAt(0);
        if (child->asContainer()) {
            clearTree(*child, budget);
        } else if (auto* bm = dynamic_cast<rt::Bitmap*>(child.get())) {
            // Disposing destroys the pixels for every Bitmap that shares the data, whereas
            // clearing the link below affects this Bitmap alone.
            if (disposeFlg && bm->bitmapData()) bm->bitmapData()->dispose();
            bm->setBitmapData(nullptr);
        }
        c->removeChild(child.get());
    }
}

bool SceneController::createTarget() {
    // A returning scene already exists, so it is put back on the display instead of being built.
    if (changeDiv == 2) {
        if (targetScene_) main_.addChild(targetScene_);
        blackObiDisplay();
        return true;
    }
    if (!checkRegistered(targetClass_)) return false;
    if (firstCreateFlg_ == 0) {
        // The start callback runs once per run, before the first scene is constructed.
        // changeStep() has held this back until isAppStartReady().
        firstCreateFlg_ = 1;
        main_.appStartCallback();
    }
    targetScene_ = targetClass_->create();
    main_.addChild(targetScene_);
    blackObiDisplay();
    return true;
}

// True when either kind of ad could be shown now. An interstitial panel already on screen counts
// as not ready, which prevents a second one on top of it.
bool SceneController::readiness() const {
    if (!adManager_) return false;
    if (adManager_->isSinsaMode() || adManager_->isNoAdMode()) return false;
    if (adManager_->isShownInterAdMC()) return false;
    if (adManager_->isReadyInterstitial()) return true;
    return adManager_->isReadyInterAdRectan();
}

// Prefers the video interstitial and falls back to the panel. True means that one was started and
// the caller has to keep the overlay up until it ends.
bool SceneController::display() {
    if (!adManager_) return false;
    if (adManager_->isReadyInterstitial()) {
        // The tag is used for one playback, so it is cleared and the copy is passed on.
        const std::string tag = tag_;
        tag_.clear();
        adManager_->playInterstitial(
            tag,
            [this, token = life_.token()](const std::string& r) {
                if (rt::alive(token)) interstitialFinishedCallback(r);
            },
            "SceneChange");
        return true;
    }
    if (adManager_->isReadyInterAdRectan()) {
        adManager_->showInterAdMC("SceneChange");
        return true;
    }
    return false;
}

void SceneController::interstitialFinishedCallback(const std::string& result) {
    if (!adManager_) return;
    // A video that failed or timed out is replaced by the panel if one is ready. The end callback
    // is then not called here, because the step functions go on waiting while the panel is shown.
    if (result == "failed" || result == "timeout") {
        if (adManager_->isReadyInterAdRectan())
            adManager_->showInterAdMC("SceneChange");
        else
            adManager_->callInterAdEndCallback();
        return;
    }
    adManager_->callInterAdEndCallback();
    adManager_->resetInterAdCondition();
}

void SceneController::showInterNow(const std::string& eventName) {
    // Without a ready ad the request ends here and the screen stays untouched.
    if (!readiness()) return;
    displayAllowed_ = true;
    tag_ = eventName;
    loading->changeToShowInterNow();
    main_.addChild(loading);
    if (adManager_) adManager_->hideAllAds();
    loading->startFadeOut();
    waitState_ = 0;
    waitCnt_ = 0;
    if (!interStepId_)
        interStepId_ = addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { interStep(); }, 0, false, life_.token());
}

void SceneController::interStep() {
    if (paused()) return;
    ++frameCnt_;
    if (loading->isFadingOut()) return;
    if (loading->isFinishedFadeOut()) {
        main_.addChild(loading);
        loading->keepFadeOut();
    }
    if (adManager_ && (adManager_->isShownInterAdMC() || adManager_->isPlayingInterstitial())) {
        loading->keepFadeOut();
        return;
    }
    if (waitState_ == 0) {
        waitState_ = 2;
        waitCnt_ = 0;
    }
    if (waitState_ == 2) {
        ++waitCnt_;
        // The count starts on the same frame as the state change. At 30 frames per second, 30 /
        // 1.2 = 25 frames pass, and the ad is requested on the 25th.
        if (waitCnt_ < main_.fps / 1.2) return;
        waitState_ = 3;
    }
    // After the ad has ended, displayAllowed_ is false and this block is skipped, so the overlay
    // fades away. The current scene gets no call, as it was never replaced.
    if (waitState_ == 3 && displayAllowed_) {
        displayAllowed_ = false;
        if (display()) {
            loading->keepFadeOut();
            return;
        }
    }
    waitState_ = 0;
    waitCnt_ = 0;
    loading->startFadeIn([this, token = life_.token()] {
        if (rt::alive(token) && adManager_) adManager_->unHideAllAds();
    });
    removeEventListener(interStepId_);
    interStepId_ = 0;
}

void SceneController::_chudan() {
    if (!startedFlg_ || !targetScene_) return;
    // An exception from the scene is swallowed, so it cannot break off the application's pause,
    // and the scene is still remembered below.
    try {
        if (IFScene* s = asScene(targetScene_)) s->_chudan();
    } catch (...) {
    }
    chudanScene_ = targetScene_;
}

void SceneController::_active() {
    // Only the scene that was paused is resumed; if another has taken its place, nothing happens.
    // The weak pointer does not keep a deleted scene alive.
    if (!startedFlg_ || !targetScene_ || chudanScene_.lock() != targetScene_) return;
    try {
        if (IFScene* s = asScene(targetScene_)) s->_active();
    } catch (...) {
    }
}

void SceneController::blackObiDisplay() {
    // The capped tall screens of the phones get their top and bottom bands; a screen that shows more
    // than the visible area, and the desktop window, get bands on every side, so the stage's overflow
    // never shows.
    rt::Stage& stage = main_.appStage();
    const rt::Rectangle screen = stage.visibleRect();
    // The visible area is centred on the stage. With a stage of 640 by 960 and a display of 700 by
    // 1136, left is -30, right 670, top -88 and bottom 1048.
    const double left = -(main_.displayWidth - Main::stageWidth) / 2.0;
    const double right = left + main_.displayWidth;
    const int d = (main_.displayHeight - Main::stageHeight) / 2;
    const double top = -d, bottom = Main::stageHeight + d;
    constexpr double kSeen = 0.5;  // less than this of a unit beyond the area is no margin
    const bool sides = screen.x < left - kSeen || screen.x + screen.width > right + kSeen;
    const bool ends = screen.y < top - kSeen || screen.y + screen.height > bottom + kSeen;
    // A desktop window can take any shape at any time: it has its bands from the start.
    const bool anyShape = Device::isWindows();
    // The bands are built once. Until then every call tests the conditions anew, and afterwards a
    // call only raises them.
    if (!obiCreated_ && (MainShori::kuroobiFlg || sides || ends || anyShape)) {
        obiCreated_ = 1;
        std::shared_ptr<rt::BitmapData> black = rt::ClipLibrary::current()->bitmap("KuroObi");
        if (!black) black = std::make_shared<rt::BitmapData>(50, 50, false, 0xFF000000);
        auto band = [&](double x, double y, double w, double h) {
            auto b = std::make_shared<rt::Bitmap>(black);
            // The scale assumes a bitmap 50 units square, as the fallback is: a width of 700 needs
            // a scale of 14.
            b->setScaleX(w / 50);
            b->setScaleY(h / 50);
            b->setX(x);
            b->setY(y);
            return b;
        };
        // Those bands reach far beyond the window of now.
        const double reach = anyShape ? 2000 : 0;
        // Top and bottom: the width of the visible area, reaching past the whole extra margin of the
        // screen. The phones' bands are at least 150 units and overlap the area by one unit.
        const double overlap = MainShori::kuroobiFlg ? 1 : 0;
        const double extent =
            std::max({std::ceil((MainShori::originalDisplayHeight - Main::stageHeight) / 2) - d,
                      std::ceil(top - screen.y), std::ceil(screen.y + screen.height - bottom), reach});
        // Continuing with a stage height of 960, d = 88 and an original height of 1400, the extent
        // is 220 - 88 = 132 if the other margins are smaller. On the phones h becomes 150, and the
        // top band runs from -237 to -87, one unit into the area.
        const double h = std::max(MainShori::kuroobiFlg ? 150.0 : 0.0, extent + overlap);
        obiTop_ = band(left, top - h + overlap, main_.displayWidth, h);
        obiBottom_ = band(left, bottom - overlap, main_.displayWidth, h);
        // Left and right: from the top band's top to the bottom band's bottom, edge to edge with the
        // visible area.
        if (sides || reach > 0) {
            const double w = std::max({std::ceil(left - screen.x), std::ceil(screen.x + screen.width - right), reach});
            // In the same example the height is 1136 + 2 * 149 = 1434, from -237 to 1197, where
            // the bottom band ends too.
            const double y = top - h + overlap, height = bottom - top + 2 * (h - overlap);
            obiLeft_ = band(left - w, y, w, height);
            obiRight_ = band(right, y, w, height);
        }
    }
    for (auto* b : {&obiTop_, &obiBottom_, &obiLeft_, &obiRight_})
        if (*b) main_.addChild(*b);
}

const SceneClass* SceneController::getStartClass() const {
    // startedFlg_ is false from startChange() to finish(), so callers get null while a change
    // runs.
    return startedFlg_ ? targetClass_ : nullptr;
}

std::shared_ptr<rt::DisplayObject> SceneController::getStartScene() const {
    return startedFlg_ ? targetScene_ : nullptr;
}

const SceneClass* SceneController::getBeforeClass() const {
    if (taikiScene_) return taikiClass_;
    return maeClass_;
}

bool SceneController::addScene(const SceneClass* cls) {
    if (taikiScene_ && taiki2Scene_) {
        Log::logError("SceneController", "★ERROR:addSceneは二回まで！！！");
        return false;
    }
    if (!checkRegistered(cls)) return false;
    changeDiv = 1;
    if (taikiScene_) {
        // With A waiting and B current, adding C moves A to the second slot and B to the first.
        // Another call is then refused until a slot is free.
        taiki2Scene_ = std::move(taikiScene_);
        taiki2Class_ = taikiClass_;
        taikiScene_.reset();
        taikiClass_ = nullptr;
    }
    if (targetScene_) {
        taikiScene_ = targetScene_;
        taikiClass_ = targetClass_;
        if (IFScene* s = asScene(taikiScene_)) s->_taiki();
    }
    // Only the class is recorded as previous. maeScene_ is left alone, because the scene itself is
    // waiting and must survive the deletion in changeStep().
    maeClass_ = targetClass_;
    targetClass_ = cls;
    targetScene_.reset();
    startChange();
    return true;
}

void SceneController::toTaikiFukki(int) {
    if (!targetScene_) return;
    changeDiv = 2;
    maeScene_ = targetScene_;
    maeClass_ = targetClass_;
    if (IFScene* s = asScene(maeScene_)) s->_remove();
    targetScene_ = taikiScene_;
    targetClass_ = taikiClass_;
    taikiScene_ = taiki2Scene_;
    taikiClass_ = taiki2Class_;
    taiki2Scene_.reset();
    taiki2Class_ = nullptr;
    startChange();
}

void SceneController::toTaikiAndTaikiFukki(int) {
    if (!targetScene_) return;
    changeDiv = 2;
    maeScene_ = targetScene_;
    maeClass_ = targetClass_;
    if (IFScene* s = asScene(maeScene_)) s->_remove();
    if (IFScene* s = asScene(taikiScene_)) s->_remove();
    // With C current, B in the first slot and A in the second, A becomes the target. B stays in
    // taikiScene_, where changeStep() deletes it after C.
    targetScene_ = taiki2Scene_;
    targetClass_ = taiki2Class_;
    taiki2Scene_.reset();
    taiki2Class_ = nullptr;
    startChange();
}

void SceneController::set_debug_on(double x, double y) {
    debugMode_ = true;
    // A second call neither moves the overlay nor adds another listener.
    if (debugOverlay_) return;
    debugOverlay_ = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.size = 14;
    f.color = 0x00FF00;
    debugOverlay_->setDefaultTextFormat(f);
    debugOverlay_->setMultiline(true);
    debugOverlay_->setWidth(200);
    debugOverlay_->setHeight(40);
    debugOverlay_->setMouseEnabled(false);
    debugOverlay_->setX(x);
    debugOverlay_->setY(y);
    debugOverlay_->setText("FPS: -\nMEM: -");
    debugSinceMs_ = rt::getTimer();
    debugFrames_ = 0;
    debugOverlay_->addEventListener(
        rt::Event::ENTER_FRAME, [this](rt::Event&) { updateDebugOverlay(); }, 0, false, life_.token());
    main_.addChild(debugOverlay_);
}

void SceneController::updateDebugOverlay() {
    // Frames per second and resident memory, refreshed once a second.
    ++debugFrames_;
    const int64_t now = rt::getTimer();
    // At least a second has passed beyond this point, so the division is by 1000 or more: 45
    // frames in 1500 ms show as 30.0.
    if (now - debugSinceMs_ < 1000) return;
    const double fps = debugFrames_ * 1000.0 / static_cast<double>(now - debugSinceMs_);
    char text[64];
    std::snprintf(text, sizeof text, "FPS: %.1f / %d\nMEM: %.1f MB", fps, main_.fps,
                  static_cast<double>(residentBytes()) / (1024.0 * 1024.0));
    debugOverlay_->setText(text);
    debugFrames_ = 0;
    debugSinceMs_ = now;
}

std::shared_ptr<rt::DisplayObject> SceneController::getParentScene(const rt::DisplayObject* obj) const {
    // The search begins at the parent, so passing the scene itself gives null.
    for (const rt::DisplayObject* p = obj ? obj->parent() : nullptr; p; p = p->parent())
        if (p == targetScene_.get() && std::find(registry_.begin(), registry_.end(), targetClass_) != registry_.end())
            return targetScene_;
    return nullptr;
}

}  // namespace city
