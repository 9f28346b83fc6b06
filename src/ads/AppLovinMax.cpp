/*
 * Fetches ad unit ids from the server, starts the ad SDK through an Extension, keeps both video
 * kinds loaded and reports plays to AdManager. The server reply and the setters may come in any
 * order; each calls initSDK, which goes on only when all its conditions hold. From then on the
 * extension's notices drive the work through onNotice: loads end in loadResult, which retries
 * failures with growing delays, and plays end in reportResult, which asks for the next video. One
 * Loader per video kind holds the loading state, and life_ tokens keep late callbacks away from a
 * destroyed adapter.
 */
#include "ads/AppLovinMax.h"

#include <cmath>
#include <map>

#include "ads/AdManager.h"
#include "ads/AdType.h"
#include "ads/VideoAdResult.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "frameloft/core/Log.h"
#include "frameloft/utility/Device.h"
#include "runtime/Clock.h"
#include "runtime/Stage.h"
#include "services/ApiHelper.h"
#include "services/MyFirebase.h"
#include "services/SysUtil.h"

#include "ads/Max.h"
#include "ads/MaxAdViewPosition.h"
#include "ads/MaxEvent.h"

namespace city {

namespace {

// A function-local static exists from its first use, so the factory can be set at any time.
// initSDK looks it up at each attempt and uses the built-in link when it is empty.
AppLovinMax::ExtensionFactory& extensionFactory() {
    static AppLovinMax::ExtensionFactory f;
    return f;
}

// When this is empty, sendUnitIdRequest asks the server itself.
std::function<void(AppLovinMax&)>& unitIdSender() {
    static std::function<void(AppLovinMax&)> f;
    return f;
}

}  // namespace

// Reads form-encoded text: "a=1&b=x%20y" gives a = "1" and b = "x y". Empty pairs are skipped, a
// key without "=" gets an empty value, and a repeated key keeps its last value. On a broken escape
// it returns false, and the pairs read before it stay in out.
bool AppLovinMax::decodeVariables(const std::string& text, std::map<std::string, std::string>& out) {
    auto unescape = [](const std::string& s, std::string& r) {
        r.clear();
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                r += ' ';
            } else if (s[i] == '%') {
                // Both digits must be there: "%4" has size 2, so i + 2 = 2 fails, while "%41" has
                // size 3 and gives 4 * 16 + 1 = 65, the letter A.
                if (i + 2 >= s.size()) return false;
                auto hex = [](char c) {
                    if (c >= '0' && c <= '9') return c - '0';
                    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                    return -1;
                };
                const int h = hex(s[i + 1]), l = hex(s[i + 2]);
                if (h < 0 || l < 0) return false;
                r += static_cast<char>(h * 16 + l);
                i += 2;
            } else {
                r += s[i];
            }
        }
        return true;
    };
    size_t pos = 0;
    // The last pair ends at text.size(), which sets pos to size + 1 and ends the loop. A trailing
    // "&" gives one more, empty pair.
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string::npos) amp = text.size();
        const std::string pair = text.substr(pos, amp - pos);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            std::string k, v;
            // The pair is split before unescaping, so that %26 and %3D can stand for "&" and "="
            // inside a key or value. Without "=", eq is npos and substr takes the whole pair as
            // the key.
            if (!unescape(pair.substr(0, eq), k)) return false;
            if (eq != std::string::npos && !unescape(pair.substr(eq + 1), v)) return false;
            out[k] = v;
        }
        pos = amp + 1;
    }
    return true;
}

namespace {

/// The default link: every call goes to the extension wrapper `Max`, every `MaxEvent` becomes a notice.
class MaxLink final : public AppLovinMax::Extension {
public:
    // subs_ is filled only after setup has obtained max_, and dispose empties it, so this loop
    // never meets a null max_.
    ~MaxLink() override {
        for (auto id : subs_) max_->removeEventListener(id);
    }
    // Returns an empty string on success, otherwise the reason, which initSDK logs. The listeners
    // are added only after max_ has been set up, so a failed setup leaves none behind.
    std::string setup(std::function<void(const AppLovinMax::Notice&)> onNotice) override {
        Main* app = Main::getInstance();
        if (!app) return "アプリケーションがない。";
        max_ = Max::service();
        if (!max_->setup(app->appStage())) return max_->setupError();
        for (const char* type : MaxEvent::ALL_TYPES) {
            // onNotice is captured by value, so the listener does not depend on the lifetime of
            // the argument.
            subs_.push_back(max_->addEventListener(type, [onNotice](rt::Event& e) {
                auto* m = dynamic_cast<MaxEvent*>(&e);
                if (!m) return;
                // The values are matched by position, so they must keep the order that Notice
                // declares.
                AppLovinMax::Notice n{m->type(),       m->adUnitID(),    m->adNetworkName(), m->placement(),
                                      m->creativeId(), m->dspName(),     m->adFormat(),      m->revenue(),
                                      m->errorCode(),  m->errorMessage()};
                onNotice(n);
            }));
        }
        return "";
    }
    void setConsentFlowSettings(bool f, const std::string& p, const std::string& t) override {
        max_->setConsentFlowSettings(f, p, t);
    }
    void setCreativeDebuggerEnabled(bool e) override { max_->setCreativeDebuggerEnabled(e); }
    void initializeSdk(bool v) override { max_->initializeSdk(v); }
    void initInterstitialAd(const std::string& id) override { max_->initInterstitialAd(id); }
    bool isReadyInterstitialAd() override { return max_->isReadyInterstitialAd(); }
    void loadInterstitialAd() override { max_->loadInterstitialAd(); }
    void showInterstitialAd() override { max_->showInterstitialAd(); }
    void initRewardedAd(const std::string& id) override { max_->initRewardedAd(id); }
    bool isReadyRewardedAd() override { return max_->isReadyRewardedAd(); }
    void loadRewardedAd() override { max_->loadRewardedAd(); }
    void showRewardedAd() override { max_->showRewardedAd(); }
    void createBanner(const std::string& id) override { max_->createBanner(id, MaxAdViewPosition::BOTTOM_CENTER); }
    void showBanner(const std::string& id) override { max_->showBanner(id); }
    void hideBanner(const std::string& id) override { max_->hideBanner(id); }
    void destroyBanner(const std::string& id) override { max_->destroyBanner(id); }
    void createMRec(const std::string& id) override { max_->createMRec(id); }
    void updateMRecPosition(const std::string& id, double pct, int x, int y) override {
        max_->updateMRecPosition(id, pct, x, y);
    }
    void showMRec(const std::string& id) override { max_->showMRec(id); }
    void hideMRec(const std::string& id) override { max_->hideMRec(id); }
    void destroyMRec(const std::string& id) override { max_->destroyMRec(id); }
    void showMediationDebugger() override { max_->showMediationDebugger(); }
    bool isMuted() override { return max_->isMuted(); }
    void setMute(bool e) override { max_->setMute(e); }
    void dispose() override {
        // The listeners go first, so that disposing max_ sends no more notices. Clearing the list
        // keeps the destructor from removing the same ids again.
        for (auto id : subs_) max_->removeEventListener(id);
        subs_.clear();
        max_->dispose();
    }

private:
    std::shared_ptr<Max> max_;
    std::vector<rt::EventDispatcher::ListenerId> subs_;
};

std::string orNone(const std::optional<std::string>& s) {
    return s ? *s : "null";
}

std::unique_ptr<AppLovinMax::Extension> defaultExtension() {
    return std::make_unique<MaxLink>();
}

}  // namespace

/// The state of keeping one video kind loaded.
struct AppLovinMax::Loader {
    // The delay of 0 is replaced by retry before each start.
    explicit Loader(bool reward) : isReward(reward), retryTimer(0, 1) {}
    bool isReward;
    // Set by load when a request goes out and cleared by loadResult; meanwhile load refuses a
    // second request for this kind.
    bool isLoading = false;
    // A retry fell due while chudanFlg was 1; onActivate clears this and loads again.
    bool isSuspended = false;
    // Retries since the last successful load; it sets the length of the next delay.
    int retryAttempt = 0;
    rt::Timer retryTimer;
    const char* label() const { return isReward ? "リワード" : "インタースティシャル"; }
};

void AppLovinMax::setExtensionFactory(ExtensionFactory factory) {
    extensionFactory() = std::move(factory);
}

void AppLovinMax::setUnitIdSender(std::function<void(AppLovinMax&)> send) {
    unitIdSender() = std::move(send);
}

AppLovinMax::AppLovinMax(AdManager& owner, bool enableDebug, IFLogger* logger)
    : SystemBaseClass("AppLovinMax", enableDebug, logger), adManager(owner) {
    logInfo(std::string("AppLovinMax() @ VERSION: ") + VERSION);
    // Both loaders are made before the platform check, because onActivate and dispose use them on
    // unsupported platforms too.
    interLoader_ = std::make_unique<Loader>(false);
    rewardLoader_ = std::make_unique<Loader>(true);
    if (!Device::isIos() && !Device::isAndroid() && !Device::isWindows()) {
        isSupportedPlatform = false;
        logInfo("AppLovinMax() @ この端末はサポートされていません。");
        return;
    }
    setupTimers();
    sendUnitIdRequest();
}

// When dispose has already run, its isDisposed check ends this second call after the log line.
AppLovinMax::~AppLovinMax() {
    dispose();
}

void AppLovinMax::setupTimers() {
    for (Loader* l : {interLoader_.get(), rewardLoader_.get()}) {
        auto token = life_.token();
        // The callback holds a plain pointer to a loader owned by this adapter, so the token is
        // checked before the pointer is used.
        l->retryTimer.onTimer = [this, l, token] {
            if (rt::alive(token)) retryTimerEnd(*l);
        };
    }
}

// An injected sender takes over the whole request and receives the adapter. Without a Main there
// is no domain or app id, so nothing is sent, isCompletedApi stays false and initSDK keeps
// skipping.
void AppLovinMax::sendUnitIdRequest() {
    if (unitIdSender()) {
        unitIdSender()(*this);
        return;
    }
    Main* app = main ? main : Main::getInstance();
    if (!app) return;
    apiHelper = std::make_shared<ApiHelper>("AppLovinMax_API", isEnabledDebugLog);
    auto token = life_.token();
    apiHelper->successHandler = [this, token](const std::string& reply) {
        if (rt::alive(token)) onUnitIdReply(reply);
    };
    apiHelper->setUrl(ApiHelper::serverUrl(app->domain, "/api_v1/get_max.php?app_id=" + std::to_string(app->appID)),
                      true, 10, 5);
    apiHelper->sendRequest();
}

// Takes the unit ids from the reply and then tries to start the SDK. An empty reply, "&chd=0" or a
// reply without any id ends here, while a reply that cannot be decoded is requested again.
void AppLovinMax::onUnitIdReply(const std::string& reply) {
    if (isDisposed) return;
    logDebug("onUnitIdReply() @ 取得データ => " + reply);
    if (reply.empty() || reply == "&chd=0") {
        logWarning("onUnitIdReply() @ 取得データが空のため終了。");
        return;
    }
    std::map<std::string, std::string> vars;
    if (!decodeVariables(reply, vars)) {
        logError("onUnitIdReply() @ 受信データが不正。リトライします。");
        // apiHelper is null when an injected sender made the request; then the request starts from
        // the beginning.
        if (apiHelper)
            apiHelper->retryRequest();
        else
            sendUnitIdRequest();
        return;
    }
    const bool ios = Device::isIos();
    // An empty value counts as missing, so the id stays unset and checkReady later refuses that ad
    // kind.
    auto id = [&](const char* key) -> std::optional<std::string> {
        auto it = vars.find(key);
        if (it == vars.end() || it->second.empty()) return std::nullopt;
        return it->second;
    };
    // Every platform other than iOS reads the "_and" keys, Windows included.
    adUnitIdRV = id(ios ? "max_re_ios" : "max_re_and");
    adUnitIdIS = id(ios ? "max_in_ios" : "max_in_and");
    adUnitIdBN = id(ios ? "max_ban_ios" : "max_ban_and");
    adUnitIdMR = id(ios ? "max_rec_ios" : "max_rec_and");
    if (!adUnitIdRV && !adUnitIdIS && !adUnitIdBN && !adUnitIdMR) {
        logWarning("onUnitIdReply() @ AdUnitId が一つも含まれていないため終了。");
        return;
    }
    isCompletedApi = true;
    initSDK();
    if (apiHelper) apiHelper->dispose();  // kept until the adapter goes: this runs inside its callback
}

void AppLovinMax::setup(std::optional<std::string> newIdfa, bool newCanRequestAds) {
    idfa = std::move(newIdfa);
    canRequestAds = newCanRequestAds;
    initSDK();
}

void AppLovinMax::setIDFA(std::optional<std::string> newIdfa) {
    idfa = std::move(newIdfa);
    initSDK();
}

void AppLovinMax::setCanRequestAds(bool v) {
    canRequestAds = v;
    initSDK();
}

// Starts the SDK once the last condition is met, and is harmless to call earlier. For example, if
// setup comes before the server reply, the call stops at isCompletedApi, and onUnitIdReply calls
// again when the ids are there.
void AppLovinMax::initSDK() {
    if (isDisposed) return;
    if (isInitializedSDK || isInitializingSDK) {
        logInfo("initSDK() @ スキップ: 初期化中または初期化済み (isInitializingSDK: " +
                std::string(isInitializingSDK ? "true" : "false") +
                ", isInitializedSDK: " + (isInitializedSDK ? "true" : "false") + ")");
        return;
    }
    if (!isSupportedPlatform) return logInfo("initSDK() @ スキップ: この端末はサポートされていません。");
    // Only an unset value stops here; an empty string counts as an obtained IDFA.
    if (!idfa) return logInfo("initSDK() @ スキップ: IDFA を取得できていない。");
    if (!isCompletedApi) return logInfo("initSDK() @ スキップ: サーバーから AdUnitId を取得できていない。");
    if (!canRequestAds) return logInfo("initSDK() @ スキップ: 広告リクエストが許可されていない。");
    logInfo("initSDK() @ SDK 初期化開始。IDFA: " + Log::mask(idfa) + ", IS: " + orNone(adUnitIdIS) +
            ", RV: " + orNone(adUnitIdRV) + ", BN: " + orNone(adUnitIdBN) + ", MR: " + orNone(adUnitIdMR));
    // Raised before the extension is called, so that a nested initSDK stops at the check above.
    // The failure paths lower it again, which lets a later call try anew; on success it stays up
    // until onSdkInitialized.
    isInitializingSDK = true;
    std::unique_ptr<Extension> ext = extensionFactory() ? extensionFactory()() : defaultExtension();
    if (!ext) {
        isInitializingSDK = false;
        logError("initSDK() @ SDK 初期化失敗: 拡張機能を利用できない。");
        return;
    }
    auto token = life_.token();
    const std::string error = ext->setup([this, token](const Notice& n) {
        if (rt::alive(token)) onNotice(n);
    });
    if (!error.empty()) {
        isInitializingSDK = false;
        logError("initSDK() @ SDK 初期化失敗: " + error);
        return;
    }
    // Stored only after a successful setup, so a non-null extension is one that has been set up. A
    // failed one is destroyed when ext goes out of scope.
    extension = std::move(ext);
    // The consent flow must be configured before initializeSdk, as the SDK applies it while
    // starting.
    extension->setConsentFlowSettings(false, SysUtil::privacyPolicyUrl(), "");
    if (isEnabledDebugLog) extension->setCreativeDebuggerEnabled(true);
    extension->initializeSdk(isEnabledDebugLog);
    logInfo("initSDK() @ SDK 初期化開始...");
}

void AppLovinMax::onSdkInitialized() {
    logInfo("onSdkInitialized() @ SDK 初期化完了");
    // Both flags change before the first load, because load asks checkReady, which needs
    // isInitializedSDK.
    isInitializingSDK = false;
    isInitializedSDK = true;
    if (adUnitIdIS) {
        extension->initInterstitialAd(*adUnitIdIS);
        load(*interLoader_);
    }
    // A load can report back at once, and a callback may then dispose this adapter, which clears
    // extension. That is why it is tested again between the steps.
    if (!extension) return;
    if (adUnitIdRV) {
        extension->initRewardedAd(*adUnitIdRV);
        load(*rewardLoader_);
    }
    if (!extension) return;
    if (adUnitIdBN && adManager.shouldLoadFooter()) {
        extension->createBanner(*adUnitIdBN);
        // A new banner starts hidden. It appears on showBanner, or on its didLoad notice if the
        // footer is shown by then.
        if (extension) extension->hideBanner(*adUnitIdBN);
    }
    if (extension && adUnitIdMR && adManager.shouldLoadRectan()) {
        extension->createMRec(*adUnitIdMR);
        if (extension) extension->hideMRec(*adUnitIdMR);
    }
}

void AppLovinMax::onActivate() {
    SystemBaseClass::onActivate();
    if (apiHelper) apiHelper->onActivate();
    for (Loader* l : {interLoader_.get(), rewardLoader_.get()}) {
        if (!l->isSuspended) continue;
        // Cleared before load, because a load that fails at once may set it again through retry.
        l->isSuspended = false;
        logDebug(std::string("onActivate() @ ") + (l->isReward ? "リワード" : "インタースティシャル") +
                 "の読み込み再開");
        load(*l);
    }
}

void AppLovinMax::onDeactivate() {
    SystemBaseClass::onDeactivate();
    if (apiHelper) apiHelper->onDeactivate();
}

// Must hold before a unit is used: it covers both the pointer to the extension and the id that
// callers then dereference.
bool AppLovinMax::checkReady(const std::optional<std::string>& adUnitId) const {
    return extension && isInitializedSDK && adUnitId.has_value();
}

// Uses extension without a test, so callers must check it first.
bool AppLovinMax::unitReady(Loader& l) const {
    return l.isReward ? extension->isReadyRewardedAd() : extension->isReadyInterstitialAd();
}

// Requests a video of one kind unless something speaks against it; skipping is normal, so callers
// need no checks of their own. checkReady has to come before unitReady, which dereferences
// extension.
void AppLovinMax::load(Loader& l) {
    const auto& id = l.isReward ? adUnitIdRV : adUnitIdIS;
    const bool wanted = l.isReward ? adManager.shouldLoadRewardedAd() : adManager.shouldLoadInterstitial();
    if (!wanted) return logDebug("load() @ 広告表示が不要なのでスキップ");
    if (!checkReady(id)) return logWarning("load() @ 利用不可");
    if (unitReady(l)) return logDebug("load() @ 既にロード済みのためスキップ");
    if (l.isLoading) return logDebug("load() @ 既にロード中のためスキップ");
    // isReadyInterstitial and isReadyRewardedAd call load whenever the stock is empty. Without
    // this check, frequent queries would bypass the delay set by retry.
    if (l.retryTimer.running()) return logDebug("load() @ リトライ待機中のためスキップ");
    const char* kind = l.isReward ? AdType::REWORDED_VIDEO : AdType::INTERSTITIAL_VIDEO;
    // Only the kind being played is held back; the other kind may load meanwhile. reportResult
    // catches up on the skipped load.
    if (_isPlayingVideoAd && playingVideoAdType == kind)
        return logDebug(l.isReward ? "load() @ リワード動画の再生中にロードはできないのでスキップ"
                                   : "load() @ インステ動画の再生中にロードはできないのでスキップ");
    // Set before the request, since the result may arrive during the call. Set afterwards, it
    // would overwrite the cleared flag and block later loads.
    l.isLoading = true;
    if (l.isReward)
        extension->loadRewardedAd();
    else
        extension->loadInterstitialAd();
}

void AppLovinMax::loadResult(Loader& l, bool success) {
    // Cleared first, so that a load started from the observer is not refused as already running.
    l.isLoading = false;
    if (success) {
        l.retryAttempt = 0;
        l.retryTimer.reset();
    } else {
        retry(l);
    }
    // The observer hears of each failed attempt, not just the first. A retry has been arranged by
    // then, unless the app is paused.
    auto& observer = l.isReward ? _rewardLoadedCallback : _interstitialLoadedCallback;
    if (observer) observer(success);
}

void AppLovinMax::retry(Loader& l) {
    // While paused no timer starts and the attempt is not counted; onActivate loads directly
    // instead.
    if (main && main->chudanFlg == 1) {
        l.isSuspended = true;
        logDebug("retry() @ 中断中なのでリトライ中止");
        return;
    }
    ++l.retryAttempt;
    l.retryTimer.reset();
    // The delay doubles up to a limit: attempt 1 gives 2^1 * 1000 = 2000 ms, then 4000, 8000 and
    // 16000 from attempt 4 on. The limit on the exponent also keeps the shift small however long
    // failures go on.
    const int64_t delay = (int64_t{1} << std::min(4, l.retryAttempt)) * 1000;
    l.retryTimer.setDelay(delay);
    l.retryTimer.start();
    logInfo(std::string("retry() @ ") + l.label() + "の読み込み再試行. (試行回数:" + std::to_string(l.retryAttempt) +
            ", 遅延:" + std::to_string(delay) + "ミリ秒)");
}

void AppLovinMax::retryTimerEnd(Loader& l) {
    // Reset first, otherwise load could see the timer as still running and skip.
    l.retryTimer.reset();
    if (!extension) return;
    if (unitReady(l)) return;
    // The app may have been paused after the timer was started, so the flag is tested again here.
    if (main && main->chudanFlg == 1) {
        l.isSuspended = true;
        return;
    }
    load(l);
}

// Not a pure query: an empty stock also starts a load, so that a later call can succeed.
bool AppLovinMax::isReadyInterstitial() {
    if (!checkReady(adUnitIdIS)) {
        logWarning("isReadyInterstitial() @ 利用不可");
        return false;
    }
    if (!extension->isReadyInterstitialAd()) {
        logWarning("isReadyInterstitial() @ インステ在庫なし");
        load(*interLoader_);
        return false;
    }
    logDebug("isReadyInterstitial() @ インステ在庫あり");
    return true;
}

bool AppLovinMax::isReadyRewardedAd() {
    if (!checkReady(adUnitIdRV)) {
        logWarning("isReadyRewardedAd() @ 利用不可");
        return false;
    }
    if (!extension->isReadyRewardedAd()) {
        logWarning("isReadyRewardedAd() @ リワード在庫なし");
        load(*rewardLoader_);
        return false;
    }
    logDebug("isReadyRewardedAd() @ リワード在庫あり");
    return true;
}

// Each refusal still reports FAILED, so the manager gets an answer. It goes to the manager
// directly, because reportResult would clear the state of a video that is already playing. The
// order of the tests matters, as checkReady guards the use of extension after it.
void AppLovinMax::playInterstitial() {
    const char* refusal = _isPlayingVideoAd                     ? "既に再生中のため再生不可"
                          : !checkReady(adUnitIdIS)             ? "利用不可"
                          : !extension->isReadyInterstitialAd() ? "インステ在庫なし"
                                                                : nullptr;
    if (refusal) {
        logWarning(std::string("playInterstitial() @ ") + refusal);
        adManager.finishedInterstitialCallback(VideoAdResult::FAILED);
        return;
    }
    playingVideoAdType = AdType::INTERSTITIAL_VIDEO;
    adManager.willPlayInterstitialCallback();
    isGiveReward = false;
    _isFinishedVideoAd = false;
    _isPlayingVideoAd = true;
    logDebug("playInterstitial() @ インステ再生開始");
    // The manager's callback above may have disposed the adapter, so extension is tested again.
    if (extension) extension->showInterstitialAd();
}

void AppLovinMax::playRewardedAd() {
    const char* refusal = _isPlayingVideoAd                 ? "既に再生中のため再生不可"
                          : !checkReady(adUnitIdRV)         ? "利用不可"
                          : !extension->isReadyRewardedAd() ? "リワード在庫なし"
                                                            : nullptr;
    if (refusal) {
        logWarning(std::string("playRewardedAd() @ ") + refusal);
        adManager.finishedRewardedAdCallback(VideoAdResult::FAILED);
        return;
    }
    playingVideoAdType = AdType::REWORDED_VIDEO;
    adManager.willPlayRewardedAdCallback();
    isGiveReward = false;
    _isFinishedVideoAd = false;
    _isPlayingVideoAd = true;
    logDebug("playRewardedAd() @ リワード再生開始");
    // Starts the clock that forcedRewardCheck reads when the video closes or fails to display.
    rewardStartTime = rt::getTimer();
    if (extension) extension->showRewardedAd();
}

// Grants the reward when at least FORCE_REWARDED_SEC seconds have passed since the start, even if
// no didRewardUser notice came. Going back to -1 lets each start count once; playInterstitial does
// not set the time, so it starts no such clock.
void AppLovinMax::forcedRewardCheck() {
    if (rewardStartTime != -1 && rt::getTimer() - rewardStartTime >= FORCE_REWARDED_SEC * 1000) {
        isGiveReward = true;
        logInfo("forcedRewardCheck() @ 再生開始から" + std::to_string(FORCE_REWARDED_SEC) +
                "秒経過していたのでリワード報酬を付与した。");
    }
    rewardStartTime = -1;
}

void AppLovinMax::reportResult(const std::string& result) {
    _isFinishedVideoAd = true;
    _isPlayingVideoAd = false;
    // The kind is copied and the playing state cleared before the manager is called, so that its
    // callback can start another video. A repeated notice finds an empty kind and reports nothing.
    const std::string kind = playingVideoAdType;
    playingVideoAdType.clear();
    if (kind == AdType::INTERSTITIAL_VIDEO) {
        adManager.finishedInterstitialCallback(result);
        // The callback may have disposed the adapter, hence the test before the next load.
        if (!isDisposed && extension) load(*interLoader_);
    } else if (kind == AdType::REWORDED_VIDEO) {
        adManager.finishedRewardedAdCallback(result);
        if (!isDisposed && extension) load(*rewardLoader_);
    }
}

// Handles first the notices that need no unit, then matches the id to one of the four units and
// acts by type. The token check in initSDK covers destruction, while isDisposed covers an adapter
// that is disposed but still exists.
void AppLovinMax::onNotice(const Notice& n) {
    if (isDisposed) return;
    const std::string net = " (AdNetwork: " + n.adNetworkName + ")";
    if (n.type == "didInitializeSdk") return onSdkInitialized();
    // Revenue is logged for any unit id, so this comes before the matching.
    if (n.type == "didPayRevenue") {
        if (MainShori* hub = MainShori::instance(); hub && hub->firebase)
            hub->firebase->logAdImpression(n.adUnitID, n.adFormat, n.adNetworkName, n.revenue);
        return;
    }
    std::string detail = "unit: " + n.adUnitID + ", network: " + n.adNetworkName + ", dsp: " + n.dspName +
                         ", creative: " + n.creativeId + ", placement: " + n.placement;
    if (n.type == "didFailToLoad" || n.type == "didFailToDisplay")
        detail += ", code: " + n.errorCode + ", message: " + n.errorMessage;
    logDebug("onNotice() @ " + n.type + " " + detail);

    // Must run before the result branches below, which read isGiveReward.
    if (n.type == "didHide" || n.type == "didFailToDisplay") forcedRewardCheck();
    // Only notes the reward; the result goes out when the video closes.
    if (n.type == "didRewardUser") {
        logInfo("onNotice() @ リワード報酬が付与された。");
        isGiveReward = true;
        return;
    }
    if (n.type == "didAdExpanded" || n.type == "didAdCollapsed") return;

    // An unset id matches nothing, and a notice for an unknown unit is dropped.
    enum class Unit { None, IS, RV, BN, MR } unit = Unit::None;
    if (adUnitIdIS && n.adUnitID == *adUnitIdIS)
        unit = Unit::IS;
    else if (adUnitIdRV && n.adUnitID == *adUnitIdRV)
        unit = Unit::RV;
    else if (adUnitIdBN && n.adUnitID == *adUnitIdBN)
        unit = Unit::BN;
    else if (adUnitIdMR && n.adUnitID == *adUnitIdMR)
        unit = Unit::MR;
    if (unit == Unit::None) return;
    const bool video = unit == Unit::IS || unit == Unit::RV;

    if (n.type == "didLoad" || n.type == "didFailToLoad") {
        const bool ok = n.type == "didLoad";
        switch (unit) {
            case Unit::IS:
                ok ? logInfo("onNotice() @ インステ動画のロードが完了した。" + net)
                   : logError("onNotice() @ インステ動画のロードに失敗した。" + net);
                return loadResult(*interLoader_, ok);
            case Unit::RV:
                ok ? logInfo("onNotice() @ リワード動画のロードが完了した。" + net)
                   : logError("onNotice() @ リワード動画のロードに失敗した。" + net);
                return loadResult(*rewardLoader_, ok);
            case Unit::BN:
                ok ? logDebug("onNotice() @ バナーのロードが完了した。")
                   : logError("onNotice() @ バナーの読み込みに失敗した。");
                isLoadedBanner = ok;
                // The footer may have been asked for while the banner was still loading, so it is
                // shown now.
                if (ok && adManager.isShownFooter()) extension->showBanner(*adUnitIdBN);
                return;
            case Unit::MR:
                ok ? logDebug("onNotice() @ MRec のロードが完了した。")
                   : logError("onNotice() @ MRec の読み込みに失敗した。");
                isLoadedMRec = ok;
                if (ok && adManager.isShownRectan()) {
                    // Uses the place that showMRec stored, which it does even when the unit is not
                    // ready yet.
                    extension->updateMRecPosition(*adUnitIdMR, pctMrecWidth, mrecCenterX, mrecCenterY);
                    extension->showMRec(*adUnitIdMR);
                }
                return;
            default:
                return;
        }
    }
    if (!video) return;
    if (n.type == "didDisplay") {
        logInfo(unit == Unit::IS ? "onNotice() @ インステ動画が表示された。" + net
                                 : "onNotice() @ リワード動画が表示された。" + net);
    } else if (n.type == "didClick") {
        logInfo("onNotice() @ 広告がクリックされた。" + net);
        // A tap on a rewarded video earns the reward; a tap on an interstitial clears the flag.
        isGiveReward = unit == Unit::RV;
        adManager.tapVideoAdCallback();
    } else if (n.type == "didHide") {
        if (unit == Unit::IS) {
            logInfo("onNotice() @ インステ動画が閉じられた。" + net);
            reportResult(VideoAdResult::FINISHED);
        } else {
            logInfo("onNotice() @ リワード動画が閉じられた。" + net);
            // A second close notice replaces the waiting timer, so that one result is reported.
            if (rewardCallbackDelayTimer) rt::timers().cancel(rewardCallbackDelayTimer);
            // isGiveReward is read when the timer fires, so a didRewardUser notice that arrives
            // within the second after closing still counts. Until then _isPlayingVideoAd stays
            // true and new plays are refused.
            rewardCallbackDelayTimer = rt::timers().setTimeout(
                1000,
                [this] {
                    rewardCallbackDelayTimer = 0;
                    reportResult(isGiveReward ? VideoAdResult::FINISHED : VideoAdResult::CANCELED);
                },
                life_.token());
        }
    } else if (n.type == "didFailToDisplay") {
        logError("onNotice() @ 動画の表示に失敗した。" + net);
        // A reward already granted outweighs the display failure.
        reportResult(isGiveReward ? VideoAdResult::FINISHED : VideoAdResult::FAILED);
    }
}

bool AppLovinMax::isReadyBanner() const {
    return checkReady(adUnitIdBN) && isLoadedBanner;
}

void AppLovinMax::showBanner() {
    if (!checkReady(adUnitIdBN)) return logWarning("showBanner() @ 利用不可");
    extension->showBanner(*adUnitIdBN);
}

void AppLovinMax::hideBanner() {
    if (!checkReady(adUnitIdBN)) return logWarning("hideBanner() @ 利用不可");
    extension->hideBanner(*adUnitIdBN);
}

bool AppLovinMax::isReadyMRec() const {
    return checkReady(adUnitIdMR) && isLoadedMRec;
}

// Turns the width into a share of the display width, so 300 of 480 gives 0.625, and converts the
// centre from stage to screen coordinates.
void AppLovinMax::showMRec(double width, int centerX, int centerY) {
    const Main* app = main ? main : Main::getInstance();
    const double displayWidth = app ? app->displayWidth : Main::stageWidth;
    pctMrecWidth = width / displayWidth;
    const double scale = MainShori::screenScale;
    int x = centerX, y = centerY;
    if (Device::isIos()) {
        const double sw = app ? app->appStage().stageWidth() : Main::stageWidth;
        const double sh = app ? app->appStage().stageHeight() : Main::stageHeight;
        // On iOS the margin is added before scaling: with x 240, an original width of 560, a stage
        // width of 480 and scale 2, x becomes 240 + 40 = 280, then 560.
        x = static_cast<int>(x + (MainShori::originalDisplayWidth - sw) / 2);
        y = static_cast<int>(y + (MainShori::originalDisplayHeight - sh) / 2);
        x = static_cast<int>(x * scale);
        y = static_cast<int>(y * scale);
    } else {
        // Here scaling comes first. With x 240, scale 2, a stage width of 480, a resolution of
        // 1080 and a STAGE_WIDTH of 640, x goes 480, 480 + 60 = 540, 540 - 220 = 320. Each step
        // cuts off the fraction, so reordering them can shift the result by a pixel.
        x = static_cast<int>(x * scale);
        y = static_cast<int>(y * scale);
        x = static_cast<int>(x + (MainShori::screenResolutionX - Main::stageWidth * scale) / 2);
        y = static_cast<int>(y + (MainShori::screenResolutionY - Main::stageHeight * scale) / 2);
        x = static_cast<int>(x - (MainShori::screenResolutionX - MainShori::STAGE_WIDTH) / 2);
        y = static_cast<int>(y - (MainShori::screenResolutionY - MainShori::STAGE_HEIGHT) / 2);
    }
    // Stored before the readiness check, so that the didLoad notice can place an MRec that loads
    // later.
    mrecCenterX = x;
    mrecCenterY = y;
    if (!checkReady(adUnitIdMR)) return logWarning("showMRec() @ 利用不可");
    extension->updateMRecPosition(*adUnitIdMR, pctMrecWidth, x, y);
    extension->showMRec(*adUnitIdMR);
}

void AppLovinMax::hideMRec() {
    if (!checkReady(adUnitIdMR)) return logWarning("hideMRec() @ 利用不可");
    extension->hideMRec(*adUnitIdMR);
}

void AppLovinMax::showDebugger() {
    if (extension) extension->showMediationDebugger();
}

void AppLovinMax::setCreativeDebuggerEnabled(bool enable) {
    if (extension) extension->setCreativeDebuggerEnabled(enable);
}

bool AppLovinMax::isMuted() const {
    return extension ? extension->isMuted() : false;
}

// Without an extension the call has no effect, and the value is not kept for later.
void AppLovinMax::setMute(bool enable) {
    if (extension) extension->setMute(enable);
}

void AppLovinMax::dispose() {
    logDebug("dispose()");
    if (isDisposed) return;
    isInitializingSDK = isInitializedSDK = false;
    for (Loader* l : {interLoader_.get(), rewardLoader_.get()}) {
        // Timers are stopped before the extension goes, so that no retry starts during the
        // teardown.
        l->retryTimer.reset();
        l->retryTimer.onTimer = nullptr;
    }
    if (rewardCallbackDelayTimer) rt::timers().cancel(rewardCallbackDelayTimer);
    rewardCallbackDelayTimer = 0;
    if (apiHelper) apiHelper->dispose();
    if (extension) {
        // The views are destroyed by id while the extension can still take calls.
        if (adUnitIdBN) extension->destroyBanner(*adUnitIdBN);
        if (adUnitIdMR) extension->destroyMRec(*adUnitIdMR);
        extension->dispose();
        // The null pointer also tells methods still running further up the call stack, such as
        // onSdkInitialized, to stop.
        extension.reset();
    }
    SystemBaseClass::dispose();
}

}  // namespace city
