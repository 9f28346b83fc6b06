#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneClass.h"
#include "runtime/Lifetime.h"
#include "runtime/Sprite.h"

namespace rt {
class Bitmap;
class TextField;
}  // namespace rt

namespace city {

class AdManager;
class BaseSharedObject;
class IFScene;
class Loading;
class Main;

/// Changes scenes behind the loading overlay: the old scene is removed, the overlay fades over the
/// screen, the old scene is deleted and the new one built while the screen is covered, the
/// frame-rate gate waits until frames come at the required share of the nominal rate, an
/// interstitial is shown when the policy asks and an ad is ready, then the overlay fades away and
/// the new scene starts. Also shows an interstitial on request, forwards pause and resume to the
/// current scene and draws the black bands. A display object that is never shown: it exists for
/// its per-frame callbacks, which do nothing while the application is paused.
class SceneController : public rt::Sprite {
public:
    /// The scene-change interstitial policy: (previous class, next class) -> show one.
    using Policy = std::function<bool(const SceneClass* maeScene, const SceneClass* tugiScene)>;

    /// Keeps the three, creates the overlay and draws the black bands when needed.
    SceneController(Main& main, AdManager* adManager, Policy interAdCheckCallback);
    ~SceneController() override;

    /// The default ratio (per / 100) of the frame-rate gate.
    void set_fps_ok_per(double per = 80) { fpsOkPer_ = per / 100; }
    /// The default window of the frame-rate gate, in seconds.
    void set_fps_ok_sec(double sec = 0.5) { fpsOkSec_ = sec; }
    /// The ratio for the next change only (0: unset).
    void onetime_set_fps_ok_per(double per = 80) { onetimePer_ = per / 100; }
    /// The window for the next change only (0: unset).
    void onetime_set_fps_ok_sec(double sec = 0.5) { onetimeSec_ = sec; }
    /// Appends a scene class to the registry.
    void registScence(const SceneClass* cls);
    /// Changes to a new scene of `cls` (the second argument is ignored); an unregistered class is
    /// refused with an error line and the current scene stays.
    void toScene(const SceneClass* cls, int ignored = 0);
    /// Shows an interstitial now without a scene change.
    void showInterNow(const std::string& eventName);
    /// The completion of a video interstitial.
    void interstitialFinishedCallback(const std::string& result);
    /// Pauses the current scene (only once it has started) and remembers it.
    void _chudan();
    /// Resumes the scene paused by `_chudan`.
    void _active();
    /// Draws the black bands when needed (capped tall screens, and any screen that shows more than the
    /// visible area) and raises them above everything.
    void blackObiDisplay();

    /// The current class once started, else nullptr.
    const SceneClass* getStartClass() const;
    /// The current scene once started, else nullptr.
    std::shared_ptr<rt::DisplayObject> getStartScene() const;
    /// The waiting class, else the previous class, else nullptr.
    const SceneClass* getBeforeClass() const;

    /// Pushes a scene over the current one (at most two may wait); false on a third.
    bool addScene(const SceneClass* cls);
    /// Returns to the waiting scene.
    void toTaikiFukki(int ignored = 0);
    /// Returns to the second waiting scene, deleting the first.
    void toTaikiAndTaikiFukki(int ignored = 0);
    /// The waiting scene's class and scene while there is one.
    const SceneClass* getTaikiClass() const { return taikiScene_ ? taikiClass_ : nullptr; }
    std::shared_ptr<rt::DisplayObject> getTaikiScene() const { return taikiScene_; }
    /// The second waiting scene's class and scene while there is one.
    const SceneClass* getTaikiAndTaikiClass() const { return taiki2Scene_ ? taiki2Class_ : nullptr; }
    std::shared_ptr<rt::DisplayObject> getTaikiAndTaikiScene() const { return taiki2Scene_; }

    /// Sets `disposeFlg` (release bitmap memory while clearing a deleted scene).
    void set_scene_change_dispose(bool on) { disposeFlg = on; }
    /// Switches debug mode on and, once, adds the frame-rate and memory overlay at (x, y).
    void set_debug_on(double x, double y);
    /// The first ancestor of `obj` that is the current target scene; nullptr for none.
    std::shared_ptr<rt::DisplayObject> getParentScene(const rt::DisplayObject* obj) const;

    /// The loading overlay; its presence on screen tells that a change or an interstitial is running.
    std::shared_ptr<Loading> loading;

    /// Clear a deleted scene's display tree.
    bool autoDelFlg = false;
    /// Release bitmap memory while clearing.
    bool disposeFlg = false;
    /// Write trace lines.
    bool USE_TRACE_FLG = false;

    /// The black bands (empty until first drawn; the side bands only where the screen is wider than
    /// the visible area; tests).
    const std::shared_ptr<rt::Bitmap>& topBand() const { return obiTop_; }
    const std::shared_ptr<rt::Bitmap>& bottomBand() const { return obiBottom_; }
    const std::shared_ptr<rt::Bitmap>& leftBand() const { return obiLeft_; }
    const std::shared_ptr<rt::Bitmap>& rightBand() const { return obiRight_; }
    /// True while a scene change sequence runs (tests).
    bool isChanging() const { return changeStepId_ != 0; }
    /// The debug mode's frame-rate and memory overlay (empty until `set_debug_on`; tests).
    const std::shared_ptr<rt::TextField>& debugOverlay() const { return debugOverlay_; }

private:
    void startChange();
    void changeStep();
    void interStep();
    bool readiness() const;
    bool display();
    void deleteScene(std::shared_ptr<rt::DisplayObject>& scene);
    bool createTarget();
    /// Whether `cls` is registered; logs the error line when it is not.
    bool checkRegistered(const SceneClass* cls) const;
    void clearTree(rt::DisplayObject& obj, int& budget);
    void finish();
    void trace(const std::string& text) const;
    void updateDebugOverlay();
    bool paused() const;
    IFScene* asScene(const std::shared_ptr<rt::DisplayObject>& o) const;

    Main& main_;
    AdManager* adManager_;
    Policy policy_;
    std::vector<const SceneClass*> registry_;

    const SceneClass* targetClass_ = nullptr;
    std::shared_ptr<rt::DisplayObject> targetScene_;
    const SceneClass* maeClass_ = nullptr;
    std::shared_ptr<rt::DisplayObject> maeScene_;
    const SceneClass* taikiClass_ = nullptr;
    std::shared_ptr<rt::DisplayObject> taikiScene_;
    const SceneClass* taiki2Class_ = nullptr;
    std::shared_ptr<rt::DisplayObject> taiki2Scene_;
    std::weak_ptr<rt::DisplayObject> chudanScene_;

    int changeDiv = 0;
    bool startedFlg_ = false;
    int firstCreateFlg_ = 0;

    double fpsOkPer_ = 0.8, fpsOkSec_ = 0.5;
    double onetimePer_ = 0, onetimeSec_ = 0;
    double usePer_ = 0.8, useSec_ = 0.5;
    int frameCnt_ = 0;
    int64_t windowStartMs_ = 0;
    int fpsPassed_ = 0;

    bool showInter_ = false;
    std::string tag_;
    bool displayAllowed_ = false;
    int waitState_ = 0;
    int waitCnt_ = 0;

    std::shared_ptr<rt::Bitmap> obiTop_, obiBottom_, obiLeft_, obiRight_;
    int obiCreated_ = 0;
    bool debugMode_ = false;
    std::shared_ptr<rt::TextField> debugOverlay_;
    int debugFrames_ = 0;
    int64_t debugSinceMs_ = 0;
    std::shared_ptr<BaseSharedObject> sqlStore_;

    rt::EventDispatcher::ListenerId changeStepId_ = 0;
    rt::EventDispatcher::ListenerId interStepId_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
