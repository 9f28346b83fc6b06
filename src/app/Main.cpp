/*
 * Builds the application's managers in dependency order, tears them down in a chosen order and
 * holds the policy for interstitials at scene changes. The constructor registers the object and
 * runs `start()`, which installs the storage host, opens the stores, creates the managers and
 * finally requests the title scene. The game state comes later, in `appStartCallback`, once
 * `isAppStartReady` reports that the master texts have loaded or failed. Other code reaches the
 * managers through the registered instance, so their creation and release order matters.
 */
#include "app/Main.h"

#include <cstdlib>

#include "ads/AdManager.h"
#include "app/AppStorageHost.h"
#include "app/MainShori.h"
#include "app/MyClickManager.h"
#include "app/SceneController.h"
#include "app/TitleScene.h"
#include "field/BitmapDataMaster.h"
#include "field/ClassGetter.h"
#include "frameloft/core/Log.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "rules/TextManager.h"
#include "runtime/ClipLibrary.h"
#include "runtime/DeviceProfile.h"
#include "runtime/Stage.h"
#include "scene/GameScene.h"
#include "services/MyDB.h"
#include "sound/SoundDG.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"
#include "storage/MyFileObject.h"

namespace city {
namespace {
// Non-owning: set by the first construction and cleared by that object's destructor.
Main* gInstance = nullptr;

// An unset variable and an empty one both give the fallback.
std::string setting(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    return v && *v ? v : fallback;
}
}  // namespace

// Members are initialised in declaration order, not in the order written here. `appPrefix`,
// `scheme` and `push_app_id` must therefore stay declared in that sequence; with the prefix "city"
// the last two become "qm-city".
Main::Main(rt::Stage& stage)
    : domain(setting("POLKAMORE_DOMAIN", "app.polkamore.invalid")),
      push_domain(setting("POLKAMORE_PUSH_DOMAIN", "push.polkamore.invalid")),
      scheme("qm-" + appPrefix),
      push_app_id(scheme),
      titleSceneClass(SceneClass::of<TitleScene>()),
      mainShori(std::make_unique<MainShori>()),
      myDB(std::make_unique<MyDB>()),
      stage_(stage) {
    if (gInstance) return;
    gInstance = this;
    registered_ = true;
    start();
}

Main::~Main() {
    // An object that was never registered must not close the stores or uninstall the host of the
    // running one.
    if (!registered_) return;
    // Scenes and overlays go first, while the managers they reach through the application still exist.
    removeChildren();
    sceneController.reset();
    savedata.reset();
    classGetter.reset();
    textManager.reset();
    bitmapDataMaster.reset();
    soundMaster.reset();
    pro.reset();
    myClickManager.reset();
    adManager.reset();
    mainShori.reset();
    myDB.reset();
    // Cleared only after the resets, so destructors that ask `getInstance()` while they run, such
    // as the scroll bar's, still find the application. They must check each manager, as some are
    // already gone.
    gInstance = nullptr;
    // The run is over: the stores are closed while the host they ask still exists.
    for (const std::string& name : {appPrefix, "system_" + appPrefix, "game_" + appPrefix, "archive_" + appPrefix})
        MyFileObject::close(name);
    // `storageHost_` is destroyed after this body ends, so the installed pointer has to be
    // withdrawn first.
    StorageHost::install(nullptr);
}

// `start()` has already run inside the constructor when the object joins the stage, so no start-up
// step may count on having a parent.
std::shared_ptr<Main> Main::create(rt::Stage& stage) {
    auto main = std::make_shared<Main>(stage);
    stage.addChild(main);
    return main;
}

Main* Main::getInstance() {
    return gInstance;
}

void Main::start() {
    // The host is installed before the first store is opened, because the stores ask it about the
    // application.
    storageHost_ = std::make_unique<AppStorageHost>(*this);
    StorageHost::install(storageHost_.get());

    // The destructor closes the stores by these same four names; a store added here needs its name
    // there too.
    so = MyFileObject::getLocal(appPrefix);
    system_so = MyFileObject::getLocal("system_" + appPrefix);
    game_so = MyFileObject::getLocal("game_" + appPrefix);
    archive_so = MyFileObject::getLocal("archive_" + appPrefix);

    // This call creates `adManager`, which the following lines use without a null check.
    mainShori->init();

    adManager->useJishaZengamen();
    auto art = rt::ClipLibrary::current();
    adManager->useJishaWall(art->bitmap("JishaHaikei"), art->bitmap("JishaCloseBtn"), art->bitmap("JishaTitle"));

    sceneController = std::make_shared<SceneController>(
        *this, adManager.get(),
        [this](const SceneClass* mae, const SceneClass* tugi) { return interAdCheckCallback(mae, tugi); });
    sceneController->set_fps_ok_per(80);
    sceneController->set_fps_ok_sec(1);
    sceneController->registScence(SceneClass::of<TitleScene>());
    sceneController->registScence(SceneClass::of<GameScene>());

    myClickManager = std::make_unique<MyClickManager>(-0.3);

    pro = std::make_unique<Pro>(Pro::Display{stageWidth, stageHeight, displayWidth, displayHeight});

    adManager->useInterAdMC([this](bool v, const std::string& k) { interAdStartCallback(v, k); },
                            [this](bool v, const std::string& k) { interAdEndCallback(v, k); });
    adManager->setHouchiOn(true);
    adManager->setChudanFukkiOn(true);

    soundMaster = std::make_unique<SoundMaster>(this);
    SoundDG::regist();
    soundMaster->muteSet();
    soundMaster->initMasterVolume();

    bitmapDataMaster = std::make_unique<BitmapDataMaster>(this);
    textManager = std::make_unique<TextManager>();
    classGetter = std::make_unique<ClassGetter>();

    for (const char* file : TextManager::MASTER_FILES) textManager->addFile(file);

    // Starting values are written only while "ini" reads 0. Storing 1 makes later starts skip the
    // block and keep what was saved.
    if (system_so->data.get("ini").toInt() == 0) {
        system_so->data["ini"] = 1;
        system_so->data["op"] = 0;
        system_so->data["ed"] = 0;
        system_so->data["review"] = 0;
        system_so->flush();
    }

    // Loads the setting into `pushNg_`; any stored value other than 1 counts as 0 and is written
    // back that way.
    setPushNg(system_so->data.get("pushNg").toInt() == 1 ? 1 : 0);

    myDB->_install(system_so);

    sceneController->onetime_set_fps_ok_per(60);
    sceneController->onetime_set_fps_ok_sec(0.1);
    // Comes last because the managers must exist before a scene is requested. `savedata` is still
    // empty at this point.
    sceneController->toScene(titleSceneClass);
}

// A failed load also counts as ready, so one missing master text cannot hold up the start for
// good.
bool Main::isAppStartReady() const {
    return !textManager || textManager->isAllLoaded() || textManager->hasFailure();
}

// A failed load is logged and the start continues. The rules object receives the texts before the
// game state is built, since that construction is given the whole application.
void Main::appStartCallback() {
    Log::logInfo("Main", "appStartCallback() @ アプリ起動。");
    if (textManager && textManager->hasFailure())
        Log::logError("Main", "appStartCallback() @ 読み込めなかったマスターデータがあります。");
    if (pro && textManager) pro->onCompleteLoader(*textManager);
    // The game state fills missing keys with defaults, rebuilds the grid and credits offline earnings.
    savedata = std::make_shared<Savedata>(*this);
}

// Only the seconds since the last interstitial decide; the change count and the reward time are
// just logged. 119 seconds refuses and 120 allows. Without an ad manager the time counts as 0,
// which refuses.
bool Main::interAdCheckCallback(const SceneClass* maeScene, const SceneClass* tugiScene) {
    Log::logInfo("Main", "************** interAdCheckCallback ***************");
    Log::logInfo("Main", "前のシーン: " + SceneClass::nameOf(maeScene));
    Log::logInfo("Main", "次のシーン: " + SceneClass::nameOf(tugiScene));
    const int cnt = adManager ? adManager->getLastInterChangeCnt() : 0;
    const int interSec = adManager ? adManager->getLastInterSec() : 0;
    const int rewardSec = adManager ? adManager->getLastRewardVideoSec() : 0;
    Log::logInfo("Main", "前回インステ表示してからのシーンチェンジ数: " + std::to_string(cnt));
    Log::logInfo("Main", "前回インステ表示してから経過した秒数: " + std::to_string(interSec));
    Log::logInfo("Main", "前回リワード表示してから経過した秒数: " + std::to_string(rewardSec));
    // No previous scene means the first change after launch, which never shows an interstitial.
    if (!maeScene) return false;
    // Only this direction is exempt; going from the game back to the title still follows the time
    // rule.
    if (maeScene == SceneClass::of<TitleScene>() && tugiScene == SceneClass::of<GameScene>()) return false;
    return interSec >= 120;
}

void Main::interAdStartCallback(bool isVideoAd, const std::string& kubun) {
    Log::logInfo("Main", std::string("interAdStartCallback() @ ") + (isVideoAd ? "動画" : "静止") +
                             "インステ開始。 区分: " + kubun);
}

void Main::interAdEndCallback(bool isVideoAd, const std::string& kubun) {
    Log::logInfo("Main", std::string("interAdEndCallback() @ ") + (isVideoAd ? "動画" : "静止") +
                             "インステ終了。 区分: " + kubun);
}

void Main::activateCallback() {
    Log::logInfo("Main", "activateCallback() @ アプリ復帰。");
}

void Main::deactivateCallback() {
    Log::logInfo("Main", "deactivateCallback() @ アプリ中断。");
}

void Main::rebootCallback() {
    Log::logInfo("Main", "rebootCallback() @ ゲーム再起動。");
}

void Main::exitCallback() {
    Log::logInfo("Main", "exitCallback() @ アプリ終了。");
}

void Main::showInterAd(const std::string& eventName) {
    if (sceneController) sceneController->showInterNow(eventName);
}

// Out-of-range values are pulled in, so -3 becomes 0 and 7 becomes 1. Without a system store the
// value is kept in memory only.
void Main::setPushNg(int value) {
    pushNg_ = value < 0 ? 0 : value > 1 ? 1 : value;
    if (!system_so) return;
    system_so->data["pushNg"] = pushNg_;
    system_so->flush();
}

// The search is case-sensitive and tries "iOS" first, so a string holding both names gives "iOS".
std::string Main::isOS() const {
    const std::string& m = rt::DeviceProfile::current().manufacturer;
    if (m.find("iOS") != std::string::npos) return "iOS";
    if (m.find("Android") != std::string::npos) return "Android";
    return "Unknown";
}

void Main::_jisha_btn() {
    if (adManager) adManager->showJishaWall();
}

// Does nothing while no application is registered or its sound facade does not exist, so callers
// need no check of their own.
void Main::playSE(const std::string& name) {
    if (gInstance && gInstance->soundMaster) gInstance->soundMaster->playSE(name);
}

void Main::playBGM(const std::string& name) {
    if (gInstance && gInstance->soundMaster) gInstance->soundMaster->playBGM(name);
}

}  // namespace city
