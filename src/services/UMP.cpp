/*
 * Connects the game to the consent extension through one shared wrapper held in slot. service
 * creates it, and setup gives it a native context or, off iOS and Android, a UMPStub. Operations
 * ask the stub first, then the context, and otherwise fall back to a default, an error event or
 * nothing. Results of updates and forms come back as status events, which onStatusEventHandler
 * turns into typed events for this object's listeners. Stub and native events share that handler,
 * so listeners get the same event types from both.
 */
#include "services/UMP.h"

#include <nlohmann/json.hpp>

#include "frameloft/utility/Device.h"
#include "runtime/ExtensionDescriptor.h"
#include "runtime/StatusEvent.h"
#include "services/ConsentFormEvent.h"
#include "services/ConsentFormLoadEvent.h"
#include "services/ConsentInformationEvent.h"
#include "services/ConsentStatus.h"
#include "services/DebugGeography.h"
#include "services/FormErrorCode.h"
#include "services/FormStatus.h"
#include "services/PrivacyOptionsRequirementStatus.h"
#include "services/RequestErrorCode.h"
#include "services/ump/Log.h"

namespace city {

namespace {
std::shared_ptr<UMP>& slot() {
    static std::shared_ptr<UMP> s;
    return s;
}
constexpr const char* kNoContext = "Context is null.";

// The error object of a failure level; a level that breaks the format gives code -1 and the level as message.
std::pair<int, std::string> readError(const std::string& level) {
    // Parsing runs with exceptions off, so malformed text yields a discarded value that fails the
    // is_object test. A level of {"error_code":3,"message":"x"} gives 3 and "x", while plain text
    // such as "timeout" gives -1 and "timeout". A missing or non-text message becomes empty.
    const nlohmann::json j = nlohmann::json::parse(level, nullptr, false);
    if (j.is_object() && j.contains("error_code") && j["error_code"].is_number_integer()) {
        std::string message = j.contains("message") && j["message"].is_string() ? j["message"].get<std::string>() : "";
        return {j["error_code"].get<int>(), message};
    }
    return {-1, level};
}
}  // namespace

UMP& UMP::service() {
    if (!slot()) {
        // The slot is filled before setup runs, so a call to service from inside setup finds this
        // object and does not build a second one.
        slot() = std::make_shared<UMP>();
        slot()->setup();
    }
    return *slot();
}

bool UMP::isSupported() {
    return Device::isIos() || Device::isAndroid() || Device::isWindows();
}

std::string UMP::VERSION() {
    const rt::ExtensionDescriptor d = rt::ExtensionDescriptor::read(EXTENSION_ID);
    const std::string v = d.ok() ? d.versionNumber() : "";
    if (!d.ok() || v.empty()) {
        const std::string why = d.ok() ? "Error: no versionNumber element" : d.error();
        ump::Log::e("getExtensionVersion() @ " + why);
        ump::Log::e("    at UMP.VERSION (ExtensionDescriptor " + std::string(EXTENSION_ID) + ")");
        return "ERROR";
    }
    return v;
}

void UMP::dispose() {
    // Moving the pointer out empties the slot first, so a service call during teardown gets a
    // fresh wrapper, while self keeps the old one alive until this function ends.
    std::shared_ptr<UMP> self = std::move(slot());
    if (self) {
        if (self->stub_) {
            self->stub_->removeAllEventListeners();
            self->stub_->dispose();
        }
        if (self->context_) {
            self->context_->removeEventListener(self->contextSub_);
            self->context_->dispose();
        }
        self->stub_.reset();
        self->context_.reset();
    }
    ConsentInformation::dispose();
}

UMP::UMP() {
    ump::Log::setClassName(CLASS_NAME);
    if (!isSupported()) ump::Log::e("Unsupported platform. All calls will be ignored.");
}

UMP::~UMP() {
    // The static dispose has already emptied context_, so this acts only on a wrapper destroyed by
    // another route.
    if (context_) context_->dispose();
}

void UMP::setup() {
    // If creating the context failed, both pointers are still null and a later setup tries again.
    if (context_ || (isUseStub_ && stub_)) return;
    // The choice looks only at iOS and Android, so a platform that isSupported rejects also gets
    // the stub.
    isUseStub_ = !Device::isIos() && !Device::isAndroid();
    if (isUseStub_) {
        stub_ = std::make_unique<UMPStub>();
        stub_->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& e) {
            auto& s = static_cast<rt::StatusEvent&>(e);
            onStatusEventHandler(s.code, s.level);
        });
        return;
    }
    context_ = rt::ExtensionContext::create(EXTENSION_ID);
    if (!context_) return;
    contextSub_ = context_->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& e) {
        auto& s = static_cast<rt::StatusEvent&>(e);
        onStatusEventHandler(s.code, s.level);
    });
}

rt::ExtensionValue UMP::callNative(const std::string& name) {
    // Uses context_ without a check, so each caller has to test it first.
    return context_->call(std::string(EXTENSION_ID) + "." + name);
}

std::string UMP::getDebugGeography() {
    if (stub_) return stub_->getDebugGeography();
    if (!context_) return DebugGeography::DEBUG_GEOGRAPHY_DISABLED;
    return DebugGeography::convert(callNative("GetDebugGeography").asInt());
}

bool UMP::isTestDevice() {
    if (stub_) return stub_->isTestDevice();
    return context_ && callNative("IsTestDevice").asBool();
}

void UMP::_show() {
    if (stub_) return stub_->show();
    if (context_) callNative("Show");
}

bool UMP::_canRequestAds() {
    if (stub_) return stub_->canRequestAds();
    return context_ && callNative("CanRequestAds").asBool();
}

std::string UMP::_getConsentStatus() {
    if (stub_) return stub_->getConsentStatus();
    if (!context_) return ConsentStatus::UNKNOWN;
    return ConsentStatus::convert(callNative("GetConsentStatus").asInt());
}

std::string UMP::_getPrivacyOptionsRequirementStatus() {
    if (stub_) return stub_->getPrivacyOptionsRequirementStatus();
    if (!context_) return PrivacyOptionsRequirementStatus::UNKNOWN;
    return PrivacyOptionsRequirementStatus::convert(callNative("GetPrivacyOptionsRequirementStatus"));
}

bool UMP::_isConsentFormAvailable() {
    if (stub_) return stub_->isConsentFormAvailable();
    if (!context_) return false;
    // The two platforms are asked different questions: Android answers with a Boolean, iOS with a
    // form status number that counts as available only when it converts to AVAILABLE.
    if (Device::isAndroid()) return callNative("IsConsentFormAvailable").asBool();
    if (Device::isIos()) return FormStatus::convert(callNative("GetFormStatus").asInt()) == FormStatus::AVAILABLE;
    return false;
}

void UMP::_requestConsentInfoUpdate(const std::string& paramJson) {
    // The stub dispatches its result before this call returns, so listeners must be attached
    // beforehand.
    if (stub_) return stub_->requestConsentInfoUpdate(paramJson);
    if (context_) context_->call(std::string(EXTENSION_ID) + ".RequestConsentInfoUpdate", {paramJson});
}

void UMP::_reset() {
    if (stub_) return stub_->reset();
    if (context_) callNative("Reset");
}

void UMP::loadAndShowConsentFormIfRequired() {
    if (stub_) return stub_->loadAndShowConsentFormIfRequired();
    // The error event is dispatched inside this call, so a listener waiting for the form to end
    // still gets an answer when there is no context.
    if (!context_) {
        ConsentFormEvent e = ConsentFormEvent::createErrorEvent(kNoContext);
        dispatchEvent(e);
        return;
    }
    callNative("LoadAndShowConsentFormIfRequired");
}

void UMP::loadConsentForm() {
    if (stub_) return stub_->loadConsentForm();
    if (!context_) {
        ConsentFormLoadEvent e = ConsentFormLoadEvent::createErrorEvent(kNoContext);
        dispatchEvent(e);
        return;
    }
    callNative("LoadConsentForm");
}

void UMP::showPrivacyOptionsForm() {
    if (stub_) return stub_->showPrivacyOptionsForm();
    if (!context_) {
        ConsentFormEvent e = ConsentFormEvent::createErrorEvent(kNoContext);
        dispatchEvent(e);
        return;
    }
    callNative("ShowPrivacyOptionsForm");
}

// A fragment of the code selects the event family, then the exact success name is compared. Any
// other code in the update or load family therefore counts as a failure, and its level is read as
// an error object.
void UMP::onStatusEventHandler(const std::string& code, const std::string& level) {
    if (code.empty()) return;
    const std::shared_ptr<UMP> keep = slot();  // a listener may dispose the wrapper
    if (code.find("consent_info_") != std::string::npos) {
        if (code == ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS) {
            ConsentInformationEvent e(code);
            dispatchEvent(e);
        } else {
            const auto [original, message] = readError(level);
            // The same error number is looked up in a different table on iOS than elsewhere. The
            // original number travels in FormError beside the converted text.
            const std::string text =
                Device::isIos() ? RequestErrorCode::convert(original) : FormErrorCode::convert(original);
            ConsentInformationEvent e(code, FormError(original, text, message));
            dispatchEvent(e);
        }
    } else if (code.find("consent_form_load_") != std::string::npos) {
        if (code == ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS) {
            // Each successful load hands listeners a new ConsentForm; a failed load carries a null
            // form and an error instead.
            ConsentFormLoadEvent e(code, std::make_shared<ConsentForm>(), std::nullopt);
            dispatchEvent(e);
        } else {
            const auto [original, message] = readError(level);
            ConsentFormLoadEvent e(code, nullptr, FormError(original, FormErrorCode::convert(original), message));
            dispatchEvent(e);
        }
    } else if (code.find("consent_form_dismissed") != std::string::npos) {
        // An empty level means the form closed without an error. The stub sends empty levels, so
        // its dismissals take this branch.
        if (level.empty()) {
            ConsentFormEvent e;
            dispatchEvent(e);
        } else {
            const auto [original, message] = readError(level);
            ConsentFormEvent e(FormError(original, FormErrorCode::convert(original), message));
            dispatchEvent(e);
        }
    } else {
        ump::Log::w("onStatusEventHandler() @ Received unsupported status event. EventCode: " + code);
    }
}

}  // namespace city
