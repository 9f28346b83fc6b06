#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/NativeSide.h"

namespace rt {

/// The simulated native side of the Firebase extension. Supported on the iOS and Android profiles
/// only (the desktop build has no Firebase); there the app starts at once and logged analytics
/// events are recorded. Functions: "version", "isSupported", "initializeApp" (true when started),
/// "getOptions" (a text), "logEvent" (name, then alternating parameter names and values).
class FirebaseNativeSide : public NativeSide {
public:
    /// The extension id.
    static constexpr const char* ID = "native.Firebase";

    /// One logged analytics event.
    struct LoggedEvent {
        std::string name;
        std::vector<std::pair<std::string, ExtensionValue>> params;
    };

    /// Registers a simulated side for `ID` unless a side is registered already; answers the side in use.
    static std::shared_ptr<NativeSide> ensureRegistered();

    ExtensionValue call(const std::string& functionId, const std::vector<ExtensionValue>& args) override;

    /// True once the app was started.
    bool started() const { return started_; }
    /// The events logged so far.
    const std::vector<LoggedEvent>& events() const { return events_; }

private:
    bool started_ = false;
    std::vector<LoggedEvent> events_;
};

}  // namespace rt
