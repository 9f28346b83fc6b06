#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/NativeSide.h"

namespace rt {

/// The simulated native side of the share-sheet extension. Supported on the iOS and Android profiles
/// only. Opening the sheet records the share and, at the next pump, reports "share:complete" and then
/// "share:closed" (level: activity type + "::" + error text). No other application is installed.
/// Functions: "version", "isSupported", "initCore", "share" (text, picture as PNG bytes or "", link;
/// answers "" when the sheet opened, else the error's message), "shareFile" (path, package, type,
/// title, message; answers like "share"), "isInstalled" (package, scheme).
class ShareNativeSide : public NativeSide {
public:
    /// The extension id.
    static constexpr const char* ID = "native.Share";

    /// One opened sheet.
    struct Shared {
        std::string text;
        std::string image;  ///< PNG bytes, "" without a picture
        std::string url;
    };

    /// Registers a simulated side for `ID` unless a side is registered already; answers the side in use.
    static std::shared_ptr<NativeSide> ensureRegistered();

    bool attach(StatusEmitter events) override;
    ExtensionValue call(const std::string& functionId, const std::vector<ExtensionValue>& args) override;
    void detach() override;

    /// The sheets opened so far.
    const std::vector<Shared>& shared() const { return shared_; }

private:
    StatusEmitter emitter_;
    std::vector<Shared> shared_;
};

}  // namespace rt
