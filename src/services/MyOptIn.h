#pragma once
#include <deque>
#include <functional>

#include "app/SystemBaseClass.h"
#include "runtime/Lifetime.h"

namespace city {

class MyIDFA;
class MyPushNotifications;
class MyUMP;

/// The opt-in chain: push permission, tracking authorisation and the consent form, each only when
/// still needed, in that order. Construction starts the consent-information update; its end builds
/// the chain. A chain with steps waits for `call`; an empty one completes at once. Every end of an
/// identifier fetch advances the chain while it may advance, so the completion can run more than
/// once. A step that falls due while the service is inactive waits (one slot) for `onActivate`.
/// The services are reached through the system hub's fields.
class MyOptIn : public SystemBaseClass {
public:
    /// Stores the completion and starts the consent-information update (on the desktop build the
    /// update is skipped and the chain is built, maybe completed, before the constructor returns).
    explicit MyOptIn(std::function<void()> completionCallback, bool enableDebugLog = false, IFLogger* logger = nullptr);
    /// Hands the chain over to run; later calls (and calls after a completion) do nothing.
    void call();
    /// Marks the service active and runs a parked step.
    void onActivate() override;

    /// The completion has run at least once (read-only).
    const bool& optInCompleted;

    /// The push service's `hasAuthorisation`.
    bool hasAuthorisationPush() const;
    /// The push service's `isAuthorisationRequired`.
    bool isRequiredOptInPush() const;
    /// The tracking service's `hasAuthorisation`.
    bool hasAuthorisationIDFA() const;
    /// The tracking service's `isAuthorisationRequired`.
    bool isRequiredOptInIDFA() const;
    /// The consent service's `isConsentRequired`.
    bool isRequiredOptInUMP() const;

    /// The consent step: shows the consent form only to a player who allowed tracking.
    void optInUMP();

private:
    enum class Step { Push, IDFA, UMP };

    static MyPushNotifications* push();
    static MyIDFA* tracking();
    static MyUMP* consent();

    void setupUMP();
    void setupUMPCompletionCallback(bool success);
    void setupRequiredOptIn();
    void callNextOptIn();
    void run(Step step);
    void optInPush();
    void registerPush();
    void optInIDFA();
    void getIDFARequest();
    void complete();

    std::function<void()> _completionCallback;
    std::deque<Step> _optInChain;
    bool _isAlreadySetupRequiredOptIn = false;
    bool _isAlreadyCalledOptInFlow = false;
    bool _optInCompleted = false;
    bool _blockNextOptIn = false;
    bool _canCallNextOptIn = false;
    bool _hasWaitingOptIn = false;
    Step _waitingOptIn = Step::Push;
    bool _isUmpSetupCompleted = false;
    rt::Lifetime life_;
};

}  // namespace city
