#pragma once
#include <memory>
#include <string>

#include "app/SystemBaseClass.h"

namespace rt {
class ExtensionContext;
}

namespace city {

/// Firebase: started once the player has been through the opt-in chain, then told the revenue of
/// every paid ad impression (the standard ad_impression event). Unsupported on the desktop build,
/// where nothing starts and every impression is skipped.
class MyFirebase : public SystemBaseClass {
public:
    /// Logs the extension's version; starts nothing.
    explicit MyFirebase(bool enableDebugLog = false);
    ~MyFirebase() override;

    /// Starts the Firebase app unless started already or unsupported; a failed start may be retried by a later call.
    void initialize();
    /// Reports one paid impression; dropped (not kept) before the start.
    void logAdImpression(const std::string& adUnitId, const std::string& adFormat, const std::string& adNetworkName,
                         double revenue, const std::string& adPlatform = "AppLovin",
                         const std::string& currency = "USD");

    /// True once the Firebase app has started.
    bool initialized() const { return isInitialized; }
    /// @deprecated alias of `initialized`.
    bool isStarted() const { return isInitialized; }

private:
    bool isInitialized = false;
    std::shared_ptr<rt::ExtensionContext> context_;
};

}  // namespace city
