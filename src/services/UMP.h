#pragma once
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/ExtensionContext.h"
#include "services/ConsentInformation.h"
#include "services/UMPStub.h"

namespace city {

/// The one door to the consent extension "jp.quillmarsh.UMP": each operation is one call of
/// "jp.quillmarsh.UMP." + its name; native codes become the shared texts and status notifications
/// become `ConsentInformationEvent`, `ConsentFormLoadEvent` and `ConsentFormEvent`, dispatched
/// by this object. On a host other than iOS and Android it answers through `UMPStub`. Without a
/// context queries answer their defaults and form operations dispatch a "Context is null." error.
class UMP : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "jp.quillmarsh.UMP";
    static constexpr const char* CLASS_NAME = "UMP";

    /// The single wrapper, constructed and set up on first request.
    static UMP& service();
    /// True on iOS, Android and the desktop host.
    static bool isSupported();
    /// The extension's version from its packaged descriptor, or "ERROR".
    static std::string VERSION();
    /// Drops the wrapper (its stub or context and `ConsentInformation`); the next request makes a fresh one.
    static void dispose();

    /// The debug geography text.
    std::string getDebugGeography();
    /// Whether this is a test device.
    bool isTestDevice();
    /// Shows the loaded form.
    void _show();
    /// Whether ads may be requested.
    bool _canRequestAds();
    /// The consent status text.
    std::string _getConsentStatus();
    /// The privacy-options requirement text.
    std::string _getPrivacyOptionsRequirementStatus();
    /// Whether a consent form is available.
    bool _isConsentFormAvailable();
    /// Starts an update with the JSON text of the parameters.
    void _requestConsentInfoUpdate(const std::string& paramJson);
    /// Forgets the stored consent.
    void _reset();
    /// Loads and shows the form only when required; ends with a dismissal.
    void loadAndShowConsentFormIfRequired();
    /// Loads the form; ends with a `ConsentFormLoadEvent`.
    void loadConsentForm();
    /// Shows the privacy-options form; ends with a dismissal.
    void showPrivacyOptionsForm();
    /// The consent information.
    ConsentInformation& getConsentInformation() { return ConsentInformation::getInstance(); }
    /// Creates the stub or the context once (nothing when one exists).
    void setup();

    /// True once set-up chose the simulation.
    bool isUseStub() const { return isUseStub_; }
    /// True while a native context exists.
    bool hasContext() const { return context_ != nullptr; }

    UMP();
    ~UMP() override;

private:
    rt::ExtensionValue callNative(const std::string& name);
    void onStatusEventHandler(const std::string& code, const std::string& level);

    std::shared_ptr<rt::ExtensionContext> context_;
    rt::EventDispatcher::ListenerId contextSub_ = 0;
    std::unique_ptr<UMPStub> stub_;
    bool isUseStub_ = false;
};

}  // namespace city
