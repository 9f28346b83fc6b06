/*
 * Sets up the application, then runs its pause and resume cycle. Setup migrates saved data,
 * measures the visible area and builds the services, ending with the opt-in step, whose completion
 * starts Firebase, attribution and ads. Two flags steer the cycle: `chudanFlg` on the application
 * object skips the work of a repeated pause or resume, and `chudanSystemFlg` blocks the operating
 * system's resume while a pause requested by the program lasts. Each pause saves the time and the
 * frame rate that the next resume relies on.
 */
#include "app/MainShori.h"

#include <cmath>

#include "ads/AdManager.h"
#include "app/Loading.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/SceneController.h"
#include "frameloft/utility/Device.h"
#include "runtime/Clock.h"
#include "runtime/DeviceProfile.h"
#include "runtime/Mixer.h"
#include "runtime/Multitouch.h"
#include "runtime/NativeApplication.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/StoredNumber.h"
#include "services/MyAnalytics.h"
#include "services/MyFirebase.h"
#include "services/MyIDFA.h"
#include "services/MyNotifications.h"
#include "services/MyOptIn.h"
#include "services/MyPushNotifications.h"
#include "services/MyShare.h"
#include "services/MyTenjin.h"
#include "services/MyUMP.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"
#include "storage/Migration.h"

namespace city {
namespace {
MainShori* gInstance = nullptr;

// Whole seconds, the unit of `System.LastLaunch`: the pause writes it and the reboot check
// compares against it, both through this function.
int64_t nowSec() {
    return rt::wallTimeMs() / 1000;
}
}  // namespace

double MainShori::STAGE_WIDTH = 0, MainShori::STAGE_HEIGHT = 0;
double MainShori::screenResolutionX = 0, MainShori::screenResolutionY = 0;
double MainShori::originalDisplayWidth = 0, MainShori::originalDisplayHeight = 0;
double MainShori::screenScale = 0;
bool MainShori::kuroobiFlg = false;
std::string MainShori::airVer;
std::string MainShori::vNo;
bool MainShori::chudanSystemFlg = false;

MainShori::MainShori() : SystemBaseClass("MainShori", false), activationTime_(rt::wallTimeMs()) {
    if (!gInstance) gInstance = this;
}

MainShori::~MainShori() {
    for (auto& [d, id] : lifecycleSubs_) d->removeEventListener(id);
    if (gInstance == this) gInstance = nullptr;
}

MainShori* MainShori::instance() {
    return gInstance;
}

std::string MainShori::getAirVerFromManifest() {
    const rt::ApplicationDescriptor& d = rt::NativeApplication::instance().descriptor();
    if (!d.loaded) return "0";
    const std::string v = d.runtimeVersion();
    return v.empty() ? "0" : v;
}

// A plain text search, not XML parsing: the first opening tag counts. For
// `<versionNumber>1.2.3</versionNumber>` the opening tag at 0 is 15 long and the closing one
// starts at 20, so 5 characters come back, `1.2.3`.
std::string MainShori::getAppVerFromManifest() {
    const std::string& text = rt::NativeApplication::instance().applicationDescriptor();
    const std::string open = "<versionNumber>", close = "</versionNumber>";
    const size_t a = text.find(open);
    if (a == std::string::npos) return "";
    const size_t b = text.find(close, a + open.size());
    if (b == std::string::npos) return "";
    return text.substr(a + open.size(), b - a - open.size());
}

void MainShori::init(const std::string& lang, bool enableDebugLog) {
    main = Main::getInstance();
    isEnabledDebugLog = enableDebugLog;
    if (!main) return;
    Main& app = *main;
    rt::Stage& stage = app.appStage();

    // Migration runs before the other reads of the saved data, so the install check below sees
    // migrated values.
    migration = std::make_unique<Migration>();
    if (app.so) {
        migration->migrate(app.so->data);
        app.so->flush();
    }

    stage.setColor(0);

    if (app.so && app.so->data.get("install").toInt() == 0) {
        app.so->data["System.EventUserKubun"] = 1;
        app.so->flush();
    }

    airVer = getAirVerFromManifest();
    vNo = getAppVerFromManifest();

    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TouchPoint);
    if (Device::isIos()) {
        rt::NativeApplication::instance().setSystemIdleMode("keepAwake");
        rt::NativeApplication::instance().setAudioPlaybackMode("ambient");
    }

    // With NoScale the stage reports device pixels, so its size must be read before ShowAll turns
    // uniform scaling on.
    stage.setScaleMode(rt::StageScaleMode::NoScale);
    STAGE_WIDTH = stage.stageWidth();
    STAGE_HEIGHT = stage.stageHeight();
    app.fps = static_cast<int>(stage.frameRate());
    stage.setQuality(rt::StageQuality::Low);
    stage.setScaleMode(rt::StageScaleMode::ShowAll);

    if (Device::isWindows()) {
        screenResolutionX = stage.stageWidth();
        screenResolutionY = stage.stageHeight();
    } else {
        screenResolutionX = rt::DeviceProfile::current().screenResolutionX;
        screenResolutionY = rt::DeviceProfile::current().screenResolutionY;
    }

    // Visible area: the stage is shown uniformly scaled and centred, so another aspect ratio
    // shows more of the display tree left and right or above and below.
    if (screenResolutionX > 0 && screenResolutionY > 0) {
        // Both ratios are height over width. With a stage ratio of 1.5, a 1536 by 2048 screen
        // (1.33) widens the area to 960 * 1536 / 2048 = 720, while a 1170 by 2532 screen (2.16)
        // heightens it to 640 * 2532 / 1170 = 1385, fraction dropped. The other dimension keeps
        // its value.
        const double r = screenResolutionY / screenResolutionX;
        const double s = static_cast<double>(Main::stageHeight) / Main::stageWidth;
        if (r != s) {
            if (r < s)
                app.displayWidth = static_cast<int>(960 * screenResolutionX / screenResolutionY);
            else
                app.displayHeight = static_cast<int>(640 * screenResolutionY / screenResolutionX);
        }
    }
    originalDisplayWidth = app.displayWidth;
    originalDisplayHeight = app.displayHeight;
    if (Device::isWindows()) {
        app.displayHeight = stage.stageHeight();
        app.displayWidth = 640;
    }
    kuroobiFlg = false;
    if (app.displayHeight > app.displayHeightMax) {
        app.displayHeight = app.displayHeightMax;
        logInfo("init() @ 黒帯を使用します。");
        if (stage.stageHeight() == 960 || USE_FILL_BLACK) kuroobiFlg = true;
    }
    // A portrait area is measured by its width, so capping the height leaves the scale alone: 1170
    // pixels over a display width of 640 give about 1.83.
    screenScale = app.displayWidth > app.displayHeight ? screenResolutionY / app.displayHeight
                                                       : screenResolutionX / app.displayWidth;

    app.adManager = std::make_unique<AdManager>(lang);
    share = std::make_unique<MyShare>();
    pushNotification = std::make_unique<MyPushNotifications>();
    pushNotification->initialize();
    notification = std::make_unique<MyNotifications>();
    analytics = std::make_unique<MyAnalytics>();
    firebase = std::make_unique<MyFirebase>();
    tenjin = std::make_unique<MyTenjin>();
    tenjin->updatePostbackConversionValue();
    idfa = std::make_unique<MyIDFA>();
    ump = std::make_unique<MyUMP>();
    // Built after the ad manager, Firebase, Tenjin, IDFA and UMP objects, because its completion
    // handler uses them. The token check drops a completion that arrives after this hub is gone.
    optIn = std::make_unique<MyOptIn>([this, token = life_.token()] {
        if (rt::alive(token)) initAfterOptIn();
    });

    rt::NativeApplication& na = rt::NativeApplication::instance();
    const rt::LifeToken token = life_.token();
    // Each id is kept with its dispatcher for the destructor to detach. The handlers pass false
    // explicitly, since the default argument means a program request.
    lifecycleSubs_.emplace_back(&na,
                                na.addEventListener(
                                    rt::Event::ACTIVATE, [this](rt::Event&) { activate(false); }, 0, false, token));
    lifecycleSubs_.emplace_back(&na,
                                na.addEventListener(
                                    rt::Event::DEACTIVATE, [this](rt::Event&) { deactivate(false); }, 0, false, token));
    lifecycleSubs_.emplace_back(&na, na.addEventListener(
                                         rt::Event::EXITING, [this](rt::Event&) { exit(); }, 0, false, token));
}

// Adds the whole seconds since the last activation: a stored 100 and a span of 90,500 ms give 190.
// The start time is not moved here, so this must run once per pause, which the `chudanFlg` test in
// `deactivate` ensures.
void MainShori::addPlayTime() {
    const int64_t now = rt::wallTimeMs();
    const int prev = rt::storedInt<int>(main->so->data.get("System.PlayTimeSec"), 0, INT32_MAX);
    int total = prev;
    // If the wall clock was set back to before the activation, the stored total is kept. The sum
    // is formed in double because adding ints could overflow before the clamp.
    if (activationTime_ <= now)
        total = rt::clampInt<int>(static_cast<double>(prev) + static_cast<double>((now - activationTime_) / 1000), 0);
    main->so->data["System.PlayTimeSec"] = total;
}

void MainShori::deactivate(bool fromSystem) {
    SystemBaseClass::onDeactivate();
    logDebug(std::string("_________________________ アプリ中断") + (fromSystem ? "(システム呼び出し)" : "") +
             " _________________________");
    // Set before the repeat test below, so a program request made during a system pause still
    // takes that pause over.
    if (fromSystem) {
        chudanSystemFlg = true;
        logDebug("activate() @ システム中断 ON");
    }
    if (!main) return;
    Main& app = *main;
    // A second pass would count the play time twice and save the already lowered frame rate as the
    // one to restore.
    if (app.chudanFlg == 1) {
        logDebug("deactivate() @ すでに中断しているのでスキップ。");
        return;
    }
    app.chudanFlg = 1;
    if (Device::isIos()) rt::NativeApplication::instance().setSystemIdleMode("normal");
    if (app.so) {
        addPlayTime();
        app.so->data["System.LastLaunch"] = static_cast<double>(nowSec());
        app.so->flush();
        logDebug("deactivate() @ LastLaunch: " + app.so->data.get("System.LastLaunch").toString());
        logDebug("deactivate() @ PlayTimeSec: " + app.so->data.get("System.PlayTimeSec").toString());
    }
    if (app.myClickManager) app.myClickManager->moveTimerStopAll();
    if (app.sceneController) app.sceneController->_chudan();
    if (app.soundMaster) {
        app.soundMaster->chudanBGM(true);
        app.soundMaster->chudanSEAll(true);
    }
    if (app.adManager) app.adManager->hideAllAds();
    if (analytics) analytics->onDeactivate();
    if (optIn) optIn->onDeactivate();
    if (tenjin) tenjin->onDeactivate();
    app.deactivateCallback();
    silenceEveryFrame();
    app.fps = static_cast<int>(app.appStage().frameRate());
    app.appStage().setFrameRate(0);
}

// Stops the mixer now and again on each frame that still arrives during the pause, which also
// catches sounds started later. The shape serves only to receive the frame event; `activate`
// releases it to end this.
void MainShori::silenceEveryFrame() {
    rt::Mixer::instance().stopAll();
    silencer_.reset();  // registered once: an earlier registration goes first
    silencer_ = std::make_shared<rt::Shape>();
    silencer_->addEventListener(
        rt::Event::ENTER_FRAME,
        [this](rt::Event&) {
            logDebug("エンターフレーム15分で回る");
            rt::Mixer::instance().stopAll();
        },
        0, false, life_.token());
}

void MainShori::activate(bool fromSystem) {
    SystemBaseClass::onActivate();
    logDebug(std::string("_________________________ アプリ復帰") + (fromSystem ? "(システム呼び出し)" : "") +
             " _________________________");
    if (chudanSystemFlg && !fromSystem) {
        logDebug("activate() @ システム中断中なのでスキップ。");
        return;
    }
    if (!main) return;
    Main& app = *main;
    if (app.chudanFlg == 0) {
        logDebug("activate() @ 中断していないためスキップ。");
        return;
    }
    app.chudanFlg = 0;
    if (Device::isIos()) {
        rt::NativeApplication::instance().setSystemIdleMode("keepAwake");
        rt::NativeApplication::instance().setAudioPlaybackMode("ambient");
    }
    // Must go before the sound master replays anything, or the next frame would stop the resumed
    // music again.
    silencer_.reset();
    app.appStage().setFrameRate(app.fps);
    activationTime_ = rt::wallTimeMs();
    app.activateCallback();
    if (optIn) optIn->onActivate();
    if (analytics) analytics->onActivate();
    if (tenjin) tenjin->onActivate();
    if (pushNotification) pushNotification->checkAuthStatusUpdate();
    if (notification) notification->cancelReservedNotifications();
    if (app.soundMaster) {
        app.soundMaster->rePlayBGM(true);
        app.soundMaster->rePlaySEAll(true);
    }
    if (app.adManager) {
        app.adManager->onActivate();
        app.adManager->unHideAllAds();
    }
    if (app.sceneController) app.sceneController->_active();
    // After a program pause `chudanSystemFlg` is still set at this point, so that resume neither
    // reboots nor shows the interstitial. Clearing the flag any earlier would allow both.
    if (checkReboot()) {
        reboot(app);
        return;
    }
    showResumeInterstitial();
    if (fromSystem) chudanSystemFlg = false;
}

// Measures the time since the last saved pause. With `rebootMinutes` at 30 the limit is 1800
// seconds: 1799 elapsed carry on, 1800 reboot. A clock set back gives a negative difference and no
// reboot.
bool MainShori::checkReboot() {
    if (chudanSystemFlg || !main || !main->so) return false;
    const int64_t now = nowSec();
    const int64_t last =
        rt::storedInt<int64_t>(main->so->data.get("System.LastLaunch"), 0, static_cast<int64_t>(rt::kTimeMaxMs / 1000));
    logDebug("checkReboot() @ Now: " + std::to_string(now));
    logDebug("checkReboot() @ LastLaunch: " + std::to_string(last));
    logDebug("checkReboot() @ 前回中断時からの経過秒数: " + std::to_string(now - last));
    // With no pause recorded, the difference would be the whole epoch time and would force a
    // reboot.
    if (last == 0) return false;
    return now - last >= static_cast<int64_t>(main->rebootMinutes) * 60;
}

void MainShori::showResumeInterstitial() {
    if (chudanSystemFlg || !optIn || !optIn->optInCompleted || !main || !main->adManager) return;
    AdManager& ad = *main->adManager;
    if (!ad.getChudanFukkiOn() || !ad.isReadyInterAdRectan() || ad.isShownJishaZengamen()) return;
    if (main->sceneController && main->sceneController->loading->isShown()) return;
    logDebug("showInterAd() @ 中断復帰で静止インステ表示します。");
    ad.showInterAdMC("Chudan");
    if (main->sceneController) main->sceneController->blackObiDisplay();
}

// Called at the end of `activate`, which has already brought ads and sound back, so both are shut
// down before the scene changes.
void MainShori::reboot(Main& app) {
    logDebug("_________________________ ゲーム再起動 _________________________");
    app.rebootCallback();
    chudanSystemFlg = false;
    if (app.adManager) {
        app.adManager->closeAllAdsAndJisha();
        app.adManager->reset();
    }
    if (app.soundMaster) {
        app.soundMaster->stopBGM();
        app.soundMaster->stopSEAll();
    }
    if (app.sceneController) app.sceneController->toScene(app.titleSceneClass);
}

void MainShori::initAfterOptIn() {
    logInfo("initAfterOptIn() @ オプトイン完了後の初期化処理");
    if (firebase) firebase->initialize();
    if (tenjin && ump) tenjin->setOptInOut(ump->isConsentObtained());
    Main* app = Main::getInstance();
    // No identifier yet (or a failed fetch) is handed on as none, which keeps the ad SDK from starting.
    if (app && app->adManager)
        app->adManager->setup(idfa ? idfa->idfa() : std::nullopt, ump ? ump->canRequestAds() : false);
}

// The pointer is copied before the base class's exit runs, so the exit callback does not depend on
// what that does to `main`.
void MainShori::exit() {
    logDebug("_________________________ アプリ終了 _________________________ ");
    Main* app = main;
    SystemBaseClass::exit();
    if (notification) notification->dispose();
    if (app) app->exitCallback();
    rt::NativeApplication::instance().exit(0);
}

// Ignores its arguments and resumes with the default `fromSystem = true`, so it can end a program
// pause.
void MainShori::_active(Main&, int) {
    if (gInstance) gInstance->activate();
}

void MainShori::_chudan(Main&, bool) {
    if (gInstance) gInstance->deactivate();
}

}  // namespace city
