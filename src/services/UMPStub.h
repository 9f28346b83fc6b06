#pragma once
#include <string>

#include "runtime/EventDispatcher.h"

namespace city {

/// The desktop simulation of the consent extension: consent not required, ads allowed. Its status
/// events (`rt::StatusEvent`, empty level) are dispatched inside the causing call.
class UMPStub : public rt::EventDispatcher {
public:
    /// "disabled".
    std::string getDebugGeography() const { return "disabled"; }
    /// False.
    bool isTestDevice() const { return false; }
    /// Sends "consent_form_dismissed".
    void show() { status("consent_form_dismissed"); }
    /// True.
    bool canRequestAds() const { return true; }
    /// "not_required".
    std::string getConsentStatus() const { return "not_required"; }
    /// "not_required".
    std::string getPrivacyOptionsRequirementStatus() const { return "not_required"; }
    /// True.
    bool isConsentFormAvailable() const { return true; }
    /// Sends "consent_info_update_success"; the parameters are ignored.
    void requestConsentInfoUpdate(const std::string& paramJson) {
        (void)paramJson;
        status("consent_info_update_success");
    }
    /// Nothing.
    void reset() {}
    /// Sends "consent_form_dismissed".
    void loadAndShowConsentFormIfRequired() { status("consent_form_dismissed"); }
    /// Sends "consent_form_load_success".
    void loadConsentForm() { status("consent_form_load_success"); }
    /// Sends "consent_form_dismissed".
    void showPrivacyOptionsForm() { status("consent_form_dismissed"); }
    /// Nothing.
    void dispose() {}

private:
    void status(const std::string& code);
};

}  // namespace city
