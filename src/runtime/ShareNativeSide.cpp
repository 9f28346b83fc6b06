/*
 * Answers the share extension's calls from a simulation that depends on the current device
 * profile. Attaching stores the emitter through which a successful share later reports its two
 * events, and detaching swaps it for an empty one. Recorded shares outlive a detach.
 */
#include "runtime/ShareNativeSide.h"

#include "runtime/DeviceProfile.h"

namespace rt {

namespace {
bool supported() {
    return DeviceProfile::current().kind != DeviceProfile::Kind::Desktop;
}
std::string arg(const std::vector<ExtensionValue>& args, size_t i) {
    // Missing trailing arguments read as "", so a "share" call with just a text records an empty
    // image and link.
    return i < args.size() ? args[i].asText() : "";
}
}  // namespace

std::shared_ptr<NativeSide> ShareNativeSide::ensureRegistered() {
    // A side registered earlier stays in use, whatever its type, hence the base-class return type.
    if (auto side = findNativeSide(ID)) return side;
    auto side = std::make_shared<ShareNativeSide>();
    registerNativeSide(ID, side);
    return side;
}

bool ShareNativeSide::attach(StatusEmitter events) {
    emitter_ = std::move(events);
    return true;
}

void ShareNativeSide::detach() {
    emitter_ = StatusEmitter();
}

ExtensionValue ShareNativeSide::call(const std::string& fn, const std::vector<ExtensionValue>& args) {
    if (fn == "version") return "1.0.0-sim";
    if (fn == "isSupported") return supported();
    if (fn == "initCore") return true;
    if (fn == "isInstalled") return false;
    if (fn == "share" || fn == "shareFile") {
        // Checked before recording, so a refused share leaves neither a record nor events.
        if (!supported()) return "share sheet unavailable";
        // "shareFile" keeps just its first argument, the path, in the text field; its other
        // arguments are not recorded.
        shared_.push_back({arg(args, 0), fn == "share" ? arg(args, 1) : "", fn == "share" ? arg(args, 2) : ""});
        // The simulated user picks the first activity and closes the sheet.
        emitter_.emitLater("share:complete", "sim.activity::");
        // Queued after the completion event, because the sheet reports its result before it
        // closes.
        emitter_.emitLater("share:closed", "sim.activity::");
        return "";
    }
    return {};
}

}  // namespace rt
