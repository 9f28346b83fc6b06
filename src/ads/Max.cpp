/*
 * Offers the ad SDK's operations over two interchangeable backends: the native extension context
 * on iOS and Android, and a simulating stub elsewhere. `setup` chooses and creates the backend and
 * has to come first; until then the operations do nothing or answer false. Status events of either
 * backend pass through `onStatus`, which turns them into `MaxEvent`s for this object's listeners.
 * `dispose` releases the backend and empties the shared slot, after which `service` builds a new
 * object.
 */
#include "ads/Max.h"

#include <regex>

#include "ads/MaxEvent.h"
#include "ads/MaxStub.h"
#include "frameloft/core/Log.h"
#include "runtime/DeviceProfile.h"
#include "runtime/ExtensionContext.h"
#include "runtime/ExtensionDescriptor.h"
#include "runtime/StatusEvent.h"

namespace city {

namespace {
// A case-sensitive substring test, so a longer manufacturer text that contains the word also
// matches.
bool manufacturerHas(const char* word) {
    return rt::DeviceProfile::current().manufacturer.find(word) != std::string::npos;
}
}  // namespace

// Returns the slot itself by reference, because `service` fills it and `dispose` empties it.
std::shared_ptr<Max>& Max::instance() {
    static std::shared_ptr<Max> one;
    return one;
}

std::shared_ptr<Max> Max::service() {
    std::shared_ptr<Max>& one = instance();
    if (!one) one.reset(new Max());
    return one;
}

Max::Max() {
    if (!isSupported()) log("Unsupported platform. All calls will be ignored.");
}

Max::~Max() {
    if (stub_) stub_->dispose();
    if (context_) context_->dispose();
}

void Max::log(const std::string& text) {
    Log::logInfo(CLASS_NAME, text);
}

bool Max::isSupported() {
    // The desktop build reports its Windows host in the OS string.
    return manufacturerHas("iOS") || manufacturerHas("Android") || manufacturerHas("Windows") ||
           rt::DeviceProfile::current().os.find("Windows") != std::string::npos;
}

// Takes the first matching line: `<versionNumber>2.0.0</versionNumber>` yields "2.0.0". An
// unreadable descriptor or one without the tag is logged and answered with the text "ERROR", so
// callers must not assume a number.
std::string Max::extensionVersion() {
    const rt::ExtensionDescriptor d = rt::ExtensionDescriptor::read(EXTENSION_ID);
    std::string error = d.error();
    if (d.ok()) {
        // The dot does not match a line break: search line by line.
        static const std::regex re("<versionNumber>(.*)</versionNumber>");
        std::smatch m;
        const std::string& text = d.text();
        size_t start = 0;
        // The `<=` admits an empty last line. For a text of size 2 that ends in a line break,
        // `start` becomes 2, the remaining piece is empty and the missing next break ends the
        // loop.
        while (start <= text.size()) {
            const size_t nl = text.find('\n', start);
            const std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            // `m` points into `line`, so the group is copied out with `str()` before `line` goes
            // out of scope.
            if (std::regex_search(line, m, re)) return m[1].str();
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        error = "Error: no versionNumber in the descriptor";
    }
    log("<ERROR> getExtensionVersion() @ " + error);
    log("Error: at Max.extensionVersion (" + rt::ExtensionDescriptor::directory() + "/" + EXTENSION_ID +
        "/extension.xml)");
    return "ERROR";
}

bool Max::setup(rt::Stage& stage, double stubRVDelaySec, double stubAdScale) {
    // A repeated call keeps the existing backend and its subscription. After a failure both
    // pointers are still empty, so `setup` can be tried again.
    if (context_ || (isUseStub_ && stub_)) return true;
    setupError_.clear();
    isUseStub_ = !manufacturerHas("iOS") && !manufacturerHas("Android");
    if (isUseStub_) {
        stub_ = std::make_shared<MaxStub>(stage, stubRVDelaySec, stubAdScale);
        // The handler captures a bare `this`; `dispose` therefore unsubscribes before it lets the
        // stub go.
        stubSub_ = stub_->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& e) {
            auto& s = static_cast<rt::StatusEvent&>(e);
            onStatus(s.code, s.level);
        });
        return true;
    }
    context_ = rt::ExtensionContext::create(EXTENSION_ID);
    if (!context_) {
        setupError_ = std::string("Error: the native extension context of ") + EXTENSION_ID + " cannot be created";
        return false;
    }
    contextSub_ = context_->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& e) {
        auto& s = static_cast<rt::StatusEvent&>(e);
        onStatus(s.code, s.level);
    });
    return true;
}

void Max::dispose() {
    if (stub_) {
        // Unsubscribing first keeps events raised during the backend's own shutdown from reaching
        // `onStatus`.
        stub_->removeEventListener(stubSub_);
        stub_->dispose();
        stub_.reset();
    }
    if (context_) {
        context_->removeEventListener(contextSub_);
        context_->dispose();
        context_.reset();
    }
    // The comparison protects a newer service: disposing of an older object that a caller still
    // holds must not empty a slot that has since been refilled.
    if (instance().get() == this) instance().reset();  // callers hold their own reference
}

void Max::onStatus(const std::string& code, const std::string& level) {
    // A status without a code names no event, so nothing is dispatched.
    if (code.empty()) return;
    MaxEvent e = MaxEvent::fromStatus(code, level);
    dispatchEvent(e);
}

bool Max::callBool(const char* name, const std::vector<rt::ExtensionValue>& args) {
    if (!context_) return false;
    // The local reference keeps the context alive through the call, even if a listener reacts to a
    // status event by calling `dispose`, which resets `context_`.
    const std::shared_ptr<rt::ExtensionContext> ctx = context_;
    const rt::ExtensionValue v = ctx->call(std::string(EXTENSION_ID) + "." + name, args);
    // An empty reply counts as false, so callers cannot tell it from a real "no" or from a missing
    // context.
    return !v.isNone() && v.asBool();
}

void Max::callVoid(const char* name, const std::vector<rt::ExtensionValue>& args) {
    if (!context_) return;
    const std::shared_ptr<rt::ExtensionContext> ctx = context_;
    ctx->call(std::string(EXTENSION_ID) + "." + name, args);
}

void Max::initializeSdk(bool enableVerboseLogging) {
    if (isUseStub_) {
        // The copy keeps the stub alive should a listener dispose of this object during the call;
        // the other stub branches that take a copy do so for the same reason. The verbose flag
        // reaches only the native side.
        if (const std::shared_ptr<MaxStub> s = stub_) s->initialize();
        return;
    }
    callVoid("InitializeSdk", {enableVerboseLogging});
}

bool Max::isInitializedSdk() {
    if (isUseStub_) return stub_ && stub_->isInitialized();
    return callBool("IsInitializedSdk");
}

// This setter and those up to `setCreativeDebuggerEnabled` have no stub branch. With the stub in
// use `context_` is empty, so they have no effect and `isMuted` answers false.
void Max::setHasUserConsent(bool v) {
    callVoid("SetHasUserConsent", {v});
}

void Max::setIsAgeRestrictedUser(bool v) {
    callVoid("SetIsAgeRestrictedUser", {v});
}

void Max::setDoNotSell(bool v) {
    callVoid("SetDoNotSell", {v});
}

void Max::setConsentFlowSettings(bool showFlow, const std::string& privacyPolicyUrl,
                                 const std::string& termsOfServiceUrl) {
    callVoid("SetConsentFlowSettings", {showFlow, privacyPolicyUrl, termsOfServiceUrl});
}

void Max::setDebugUserGeographyGDPR() {
    callVoid("SetDebugUserGeographyGDPR");
}

bool Max::isMuted() {
    return callBool("IsMuted");
}

void Max::setMute(bool enable) {
    callVoid("SetMute", {enable});
}

void Max::showMediationDebugger() {
    callVoid("ShowMediationDebugger");
}

void Max::setCreativeDebuggerEnabled(bool enable) {
    callVoid("SetCreativeDebuggerEnabled", {enable});
}

void Max::initInterstitialAd(const std::string& adUnitID) {
    if (isUseStub_) {
        if (const std::shared_ptr<MaxStub> s = stub_) s->initInterstitialAd(adUnitID);
        return;
    }
    callVoid("InitInterstitialAd", {adUnitID});
}

bool Max::isReadyInterstitialAd() {
    if (isUseStub_) return stub_ && stub_->isReadyInterstitialAd();
    return callBool("IsReadyInterstitialAd");
}

void Max::loadInterstitialAd() {
    if (isUseStub_) {
        if (const std::shared_ptr<MaxStub> s = stub_) s->loadInterstitialAd();
        return;
    }
    callVoid("LoadInterstitialAd");
}

bool Max::showInterstitialAd() {
    if (isUseStub_) {
        if (const std::shared_ptr<MaxStub> s = stub_) s->showInterstitialAd();
        // For the stub, true says only that it still exists after the call, not that an ad
        // appeared. On a device the answer is the extension's own.
        return stub_ != nullptr;
    }
    return callBool("ShowInterstitialAd");
}

void Max::initRewardedAd(const std::string& adUnitID) {
    if (isUseStub_) {
        if (const std::shared_ptr<MaxStub> s = stub_) s->initRewardedAd(adUnitID);
        return;
    }
    callVoid("InitRewardedAd", {adUnitID});
}

bool Max::isReadyRewardedAd() {
    if (isUseStub_) return stub_ && stub_->isReadyRewardedAd();
    return callBool("IsReadyRewardedAd");
}

void Max::loadRewardedAd() {
    if (isUseStub_) {
        if (const std::shared_ptr<MaxStub> s = stub_) s->loadRewarded();
        return;
    }
    callVoid("LoadRewardedAd");
}

bool Max::showRewardedAd() {
    if (isUseStub_) {
        if (const std::shared_ptr<MaxStub> s = stub_) s->showRewardedAd();
        return stub_ != nullptr;
    }
    return callBool("ShowRewardedAd");
}

void Max::createBanner(const std::string& adUnitId, const MaxAdViewPosition& bannerPosition) {
    if (isUseStub_) {
        if (const std::shared_ptr<MaxStub> s = stub_) s->createBanner(adUnitId, bannerPosition);
        return;
    }
    // The native side receives the value of `getPosition()`, while the stub takes the position
    // object itself.
    callVoid("CreateBanner", {adUnitId, bannerPosition.getPosition()});
}

// Defines one operation on a unit id for both backends. `Method` must also be the stub's method
// name, while `Name` is the native function: `showBanner` with "ShowBanner" calls either
// `s->showBanner(adUnitId)` or the extension's ShowBanner.
#define MAX_UNIT_OP(Method, Name)                                              \
    void Max::Method(const std::string& adUnitId) {                            \
        if (isUseStub_) {                                                      \
            if (const std::shared_ptr<MaxStub> s = stub_) s->Method(adUnitId); \
            return;                                                            \
        }                                                                      \
        callVoid(Name, {adUnitId});                                            \
    }

// Each use expands to a complete member definition, so no semicolon follows it.
MAX_UNIT_OP(showBanner, "ShowBanner")
MAX_UNIT_OP(hideBanner, "HideBanner")
MAX_UNIT_OP(destroyBanner, "DestroyBanner")
MAX_UNIT_OP(createMRec, "CreateMRec")
MAX_UNIT_OP(showMRec, "ShowMRec")
MAX_UNIT_OP(hideMRec, "HideMRec")
MAX_UNIT_OP(destroyMRec, "DestroyMRec")

void Max::updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY) {
    if (isUseStub_) {
        if (const std::shared_ptr<MaxStub> s = stub_) s->updateMRecPosition(adUnitId, pctWidth, centerX, centerY);
        return;
    }
    // The arguments are passed by position, so their order and types (text, double, two ints) have
    // to match what the native function reads.
    callVoid("UpdateMRecPosition", {adUnitId, pctWidth, centerX, centerY});
}

}  // namespace city
