/*
 * Stands in for the notification extension by keeping its state in memory. call() picks the action
 * by function name: the first three names answer on any profile, and the rest go on only where
 * supported() holds. "setup" must come before "schedule", and "dispose" takes that permission away
 * again.
 */
#include "runtime/LocalNotificationNativeSide.h"

#include "runtime/DeviceProfile.h"

namespace rt {

namespace {
bool supported() {
    return DeviceProfile::current().kind != DeviceProfile::Kind::Desktop;
}
// A missing argument reads as empty text, or as 0 in number(), so a short argument list does not
// fail the call.
std::string text(const std::vector<ExtensionValue>& args, size_t i) {
    return i < args.size() ? args[i].asText() : "";
}
int32_t number(const std::vector<ExtensionValue>& args, size_t i) {
    return i < args.size() ? args[i].asInt() : 0;
}
}  // namespace

std::shared_ptr<NativeSide> LocalNotificationNativeSide::ensureRegistered() {
    // Looking first keeps a side registered earlier in use instead of replacing it.
    if (auto side = findNativeSide(ID)) return side;
    auto side = std::make_shared<LocalNotificationNativeSide>();
    registerNativeSide(ID, side);
    return side;
}

ExtensionValue LocalNotificationNativeSide::call(const std::string& fn, const std::vector<ExtensionValue>& args) {
    if (fn == "version") return "1.0.0-sim";
    if (fn == "isSupported") return supported();
    if (fn == "initCore") return true;
    // On the desktop profile this also catches unknown names, which get false; elsewhere they fall
    // through to the empty value at the end.
    if (!supported()) return false;
    if (fn == "setup") {
        setUp_ = true;
        return true;
    }
    if (fn == "authorisationStatus") return setUp_ ? "authorised" : "not_determined";
    if (fn == "schedule") {
        if (!setUp_) return false;
        scheduled_.push_back({number(args, 0), text(args, 1), text(args, 2), text(args, 3), text(args, 4),
                              text(args, 5), number(args, 6)});
        return true;
    }
    if (fn == "cancelAll") {
        scheduled_.clear();
        return true;
    }
    if (fn == "setBadgeNumber") {
        badge_ = number(args, 0);
        return true;
    }
    if (fn == "canOpenDeviceSettings") return true;
    if (fn == "openDeviceSettings") {
        ++settingsOpened_;
        return true;
    }
    if (fn == "dispose") {
        // The badge number and the count of opened settings survive this.
        setUp_ = false;
        scheduled_.clear();
        return true;
    }
    return {};
}

}  // namespace rt
