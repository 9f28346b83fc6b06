#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/SceneClass.h"
#include "runtime/Sprite.h"

namespace rt {
class Stage;
}

namespace city {

class AdManager;
class BaseSharedObject;
class BitmapDataMaster;
class ClassGetter;
class MainShori;
class MyClickManager;
class MyDB;
class Pro;
class Savedata;
class SceneController;
class SoundMaster;
class StorageHost;
class TextManager;

/// The one application object: root of the game's display tree on the 640 x 960 stage, holder of
/// the settings, the four stores and every app-wide manager. Constructing it runs the whole
/// start-up in its fixed order and changes to the title scene. Reached everywhere through
/// `getInstance()`; a second construction registers nothing and starts nothing.
class Main : public rt::Sprite {
public:
    /// Runs the start-up on `stage`; the caller then adds the object to the stage (see `create`).
    explicit Main(rt::Stage& stage);
    ~Main() override;
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    /// Constructs the application object and puts it on `stage`.
    static std::shared_ptr<Main> create(rt::Stage& stage);
    /// The application object registered by the first construction; nullptr before it.
    static Main* getInstance();

    // ---- settings ----
    /// The application's number at the maker's servers.
    int appID = 106;
    /// The title shown to users; first line of shared texts.
    std::string appName = "ポルカモア";
    /// Names the stores and the install-report script.
    std::string appPrefix = "city";
    /// Host of the app server (environment POLKAMORE_DOMAIN overrides the default).
    std::string domain;
    /// Client id for iOS push registration.
    std::string push_client_id = "1";
    /// Host of the push-registration server (environment POLKAMORE_PUSH_DOMAIN overrides the default).
    std::string push_domain;
    /// Path of the store-redirect link: "qm-" + appPrefix.
    std::string scheme;
    /// App id for iOS push registration (equal to `scheme`).
    std::string push_app_id;
    /// 1 while the application is paused.
    int chudanFlg = 0;
    /// Frames per second; replaced at start-up by the stage's nominal frame rate.
    int fps = 20;
    /// Minutes in the background after which a resume reboots to the title.
    uint32_t rebootMinutes = 15;
    /// The logical stage.
    static constexpr int stageWidth = 640;
    static constexpr int stageHeight = 960;
    /// The visible area in stage units, recomputed at start-up.
    int displayWidth = 640;
    int displayHeight = 960;
    /// Cap of `displayHeight`.
    int displayHeightMax = 1110;
    /// The scene a reboot returns to.
    const SceneClass* titleSceneClass;

    /// Smoothing flag of every bitmap that drawing and menu code creates.
    static constexpr bool BITMAP_SMOOTHING = true;
    /// Test multiplier of the income per second.
    static constexpr int TEST_BAIRITSU = 1;
    /// Test switch of the game state.
    static constexpr bool TEST_MONEY_MAX = false;

    // ---- stores ----
    /// The main store (named appPrefix), the system, game and archive stores.
    std::shared_ptr<BaseSharedObject> so, system_so, game_so, archive_so;

    // ---- owned objects, in order of creation ----
    /// The system hub.
    std::unique_ptr<MainShori> mainShori;
    /// The install and daily-active report.
    std::unique_ptr<MyDB> myDB;
    /// The ad facade (created by the hub's `init`).
    std::unique_ptr<AdManager> adManager;
    /// The scene controller.
    std::shared_ptr<SceneController> sceneController;
    /// The tap registry.
    std::unique_ptr<MyClickManager> myClickManager;
    /// The rules object.
    std::unique_ptr<Pro> pro;
    /// The sound facade.
    std::unique_ptr<SoundMaster> soundMaster;
    /// The bitmap cache.
    std::unique_ptr<BitmapDataMaster> bitmapDataMaster;
    /// The master-text loader.
    std::unique_ptr<TextManager> textManager;
    /// The building-sprite table.
    std::unique_ptr<ClassGetter> classGetter;
    /// The game state, created on the first scene change (empty until then).
    std::shared_ptr<Savedata> savedata;

    // ---- callbacks ----
    /// The first scene is about to be built: parse the master texts, then create the game state.
    void appStartCallback();
    /// True once `appStartCallback` can run: every master text has finished loading (or failed).
    bool isAppStartReady() const;
    /// The scene-change interstitial policy.
    bool interAdCheckCallback(const SceneClass* maeScene, const SceneClass* tugiScene);
    /// Logs the start of an interstitial.
    void interAdStartCallback(bool isVideoAd, const std::string& kubun);
    /// Logs the end of an interstitial.
    void interAdEndCallback(bool isVideoAd, const std::string& kubun);
    /// Logs the resume.
    void activateCallback();
    /// Logs the pause.
    void deactivateCallback();
    /// Logs the reboot.
    void rebootCallback();
    /// Logs the exit.
    void exitCallback();

    /// Asks the scene controller for an interstitial now, without a scene change.
    void showInterAd(const std::string& eventName);
    /// The push-refusal setting, 0 or 1.
    int pushNg() const { return pushNg_; }
    /// Clamps to 0..1, keeps it, stores it under the system store's "pushNg" and flushes that store.
    void setPushNg(int value);
    /// "iOS", "Android" or "Unknown" from the runtime's manufacturer string.
    std::string isOS() const;
    /// Opens the in-house app wall.
    void _jisha_btn();

    /// The stage the application runs on.
    rt::Stage& appStage() const { return stage_; }

    // ---- aliases kept for old callers ----
    /// @deprecated 2021/10/21: use `soundMaster->playSE`.
    static void playSE(const std::string& name);
    /// @deprecated 2021/10/21: use `soundMaster->playBGM`.
    static void playBGM(const std::string& name);
    /// @deprecated 2021/10/21: use `displayHeight`.
    int displaynHeight() const { return displayHeight; }
    /// @deprecated 2021/10/21: use `displayHeight`.
    void setDisplaynHeight(int v) { displayHeight = v; }
    /// @deprecated 2021/10/21: does nothing.
    void _ad_disp_ok(rt::Event&) {}
    /// @deprecated 2021/10/21: does nothing.
    void _ad_disp_ng(rt::Event&) {}

private:
    void start();

    rt::Stage& stage_;
    int pushNg_ = 0;
    bool registered_ = false;
    std::unique_ptr<StorageHost> storageHost_;
};

}  // namespace city
