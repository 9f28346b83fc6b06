#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SystemBaseClass.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Timers.h"
#include "services/ConsentRequestParameters.h"

namespace city {

/// The consent service: runs the consent-information update (retrying network failures with
/// growing delays, without limit), shows the consent form, and answers the consent questions by
/// asking the consent platform afresh each time (it keeps no status of its own).
class MyUMP : public SystemBaseClass {
public:
    /// Logs the extension's version.
    explicit MyUMP(bool enableDebugLog = false, IFLogger* logger = nullptr);
    ~MyUMP() override;

    /// Hashed test devices for later updates (none: an empty list, which still selects debug settings).
    static void setTestDeviceIds(std::optional<std::vector<std::string>> hashIds = std::nullopt);

    /// True unless the status is "unknown" (with a warning) or "required".
    bool isConsentObtained();
    /// True only for "required"; "unknown" warns.
    bool isConsentRequired();
    /// The platform's consent status text.
    std::string consentStatus() const;
    /// Whether the privacy-options form is required. Nothing reads it.
    bool isPrivacyOptionsRequired() const;
    /// Whether ads may be requested.
    bool canRequestAds() const;

    /// Runs the update; `callback(success)` once, false only for a failure other than a network one.
    void requestConsentInfoUpdate(std::function<void(bool)> callback);
    /// Loads and shows the form; `callback()` once when closed, or at once when none can be shown.
    void showConsentForm(std::function<void()> callback);
    /// Lets the platform show the form only when required; `callback()` when it reports it closed.
    void loadAndShowConsentFormIfRequired(std::function<void()> callback);
    /// Forgets the stored consent.
    void resetConsentStatus();
    /// Drops the stored request parameters.
    void dispose() override;

    /// Retries made so far (never reset).
    int retryCount() const { return _retryCount; }

private:
    void sendUpdate();
    void unlistenUpdate();
    void unlistenForm();
    void onDismissed(rt::Event& e);
    std::string statusBlock(const std::string& head, bool withDebug);

    static std::optional<std::vector<std::string>>& testDeviceIds();

    std::shared_ptr<ConsentRequestParameters> _requestParams;
    int _retryCount = 0;
    rt::Timers::Id _retryTimer = 0;
    std::function<void(bool)> _setupCompletionCallback;
    std::function<void()> _formDismissedCallback;
    std::vector<rt::EventDispatcher::ListenerId> updateSubs_;
    std::vector<rt::EventDispatcher::ListenerId> formSubs_;
    rt::Lifetime life_;
};

}  // namespace city
