/*
 * Plays back scripted events and answers by function id and records the calls. attach() stores the
 * emitter that emit() sends through, and call() logs first, then emits, then looks up the answer.
 */
#include "support/ScriptedNativeSide.h"

namespace testsupport {

std::shared_ptr<ScriptedNativeSide> ScriptedNativeSide::install(const std::string& extensionId, Delivery delivery) {
    auto side = std::make_shared<ScriptedNativeSide>(delivery);
    rt::registerNativeSide(extensionId, side);
    return side;
}

void ScriptedNativeSide::emit(const std::string& code, const std::string& level) {
    if (delivery_ == Delivery::InsideCall) {
        emitter_.emitNow(code, level);
    } else {
        emitter_.emitLater(code, level);
    }
}

bool ScriptedNativeSide::attach(rt::StatusEmitter events) {
    // A refusal leaves the emitter and the attached flag as they were.
    if (refuse_) return false;
    emitter_ = std::move(events);
    attached_ = true;
    return true;
}

rt::ExtensionValue ScriptedNativeSide::call(const std::string& functionId,
                                            const std::vector<rt::ExtensionValue>& args) {
    calls_.push_back({functionId, args});
    auto ev = events_.find(functionId);
    if (ev != events_.end()) {
        const std::vector<Status> events = ev->second;  // a listener may re-script meanwhile
        for (const Status& s : events) emit(s.code, s.level);
    }
    // Looked up after the events, so a listener run inside the call can still change this call's
    // answer.
    auto it = answers_.find(functionId);
    return it == answers_.end() ? rt::ExtensionValue() : it->second;
}

void ScriptedNativeSide::detach() {
    attached_ = false;
    emitter_ = rt::StatusEmitter();
}

}  // namespace testsupport
