#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/ExtensionContext.h"
#include "runtime/Lifetime.h"
#include "runtime/Timers.h"

namespace city {

/// Tracking authorisation and the advertising identifier, through the tracking extension
/// (`EXTENSION_ID`). The extension's protocol: calls `FN_*`; status events `EV_REQUEST_COMPLETE`
/// and `EV_AUTHORISATION_CHANGED` (level: the status), `EV_IDFA_COMPLETE` (level: JSON object with
/// "identifier" and "isLimitAdTrackingEnabled") and `EV_IDFA_ERROR`. On the desktop build the
/// identifier fetch is simulated: "dummy-idfa" one second after the request.
class MyIDFA : public SystemBaseClass {
public:
    static constexpr const char* EXTENSION_ID = "native.TrackingAuthorisation";
    static constexpr const char* FN_IS_SUPPORTED = "isSupported";
    static constexpr const char* FN_AUTHORISATION_STATUS = "authorisationStatus";
    static constexpr const char* FN_REQUEST_AUTHORISATION = "requestAuthorisation";
    static constexpr const char* FN_GET_IDFA = "getIDFA";
    static constexpr const char* EV_REQUEST_COMPLETE = "authorisation_request_complete";
    static constexpr const char* EV_AUTHORISATION_CHANGED = "authorisation_changed";
    static constexpr const char* EV_IDFA_COMPLETE = "idfa_complete";
    static constexpr const char* EV_IDFA_ERROR = "idfa_error";
    static constexpr const char* STATUS_NOT_DETERMINED = "not_determined";
    static constexpr const char* STATUS_AUTHORIZED = "authorized";
    static constexpr const char* ZERO_IDFA = "00000000-0000-0000-0000-000000000000";

    /// Opens the extension (on the desktop build its simulated side) and logs its version.
    explicit MyIDFA(bool enableDebugLog = false, IFLogger* logger = nullptr);
    ~MyIDFA() override;

    /// The identifier of the last fetch; none until a fetch succeeds and again after a failed one.
    const std::optional<std::string>& idfa() const;
    /// The status is authorised.
    bool hasAuthorisation() { return authorisationStatus() == STATUS_AUTHORIZED; }
    /// The extension's current status text.
    std::string authorisationStatus();
    /// The status is not determined (the player has not been asked).
    bool isAuthorisationRequired() { return authorisationStatus() == STATUS_NOT_DETERMINED; }
    /// An identifier is held.
    bool hasIDFA() const { return _idfa.has_value(); }
    /// An identifier is held and is neither empty nor all zeros.
    bool hasValidIDFA() const { return _idfa && !_idfa->empty() && *_idfa != ZERO_IDFA; }

    /// Settles the authorisation question; `callback()` once, whatever the answer.
    void requestAuthorisation(std::function<void()> callback);
    /// Fetches the identifier; `callback()` once, after success or failure.
    void getIDFA(std::function<void()> callback);
    /// Releases the extension and the pending timer.
    void dispose() override;

private:
    void unlistenFetch();

    std::shared_ptr<rt::ExtensionContext> context_;
    std::optional<std::string> _idfa;
    std::function<void()> _authorisationCallback;
    std::function<void()> _idfaCallback;
    rt::Timers::Id _dummyGetIDFATimer = 0;
    rt::EventDispatcher::ListenerId changedSub_ = 0, requestSub_ = 0, fetchOkSub_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
