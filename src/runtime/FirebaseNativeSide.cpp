/*
 * Answers the functions of a Firebase extension in process, chosen by name; events are accepted
 * only after a successful start and are then kept in memory in call order.
 */
#include "runtime/FirebaseNativeSide.h"

#include "runtime/DeviceProfile.h"

namespace rt {

namespace {
bool supported() {
    return DeviceProfile::current().kind != DeviceProfile::Kind::Desktop;
}
}  // namespace

std::shared_ptr<NativeSide> FirebaseNativeSide::ensureRegistered() {
    if (auto side = findNativeSide(ID)) return side;
    auto side = std::make_shared<FirebaseNativeSide>();
    registerNativeSide(ID, side);
    return side;
}

ExtensionValue FirebaseNativeSide::call(const std::string& fn, const std::vector<ExtensionValue>& args) {
    if (fn == "version") return "1.0.0-sim";
    if (fn == "isSupported") return supported();
    if (fn == "initializeApp") {
        started_ = supported();
        return started_;
    }
    if (fn == "getOptions") return started_ ? "projectId: polkamore-sim, apiKey: (simulated)" : "";
    if (fn == "logEvent") {
        if (!started_ || args.empty()) return false;
        LoggedEvent e{args[0].asText(), {}};
        // Names and values are read in pairs after the event name, and a last name without a value
        // is dropped: with four arguments only places 1 and 2 form a pair.
        for (size_t i = 1; i + 1 < args.size(); i += 2) e.params.emplace_back(args[i].asText(), args[i + 1]);
        events_.push_back(std::move(e));
        return true;
    }
    return {};
}

}  // namespace rt
