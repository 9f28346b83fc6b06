#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/NativeSide.h"

namespace testsupport {

/// A native side whose answers and status events a test scripts. It records every call and
/// serves one context at a time. Events go out either inside the causing call or at the next
/// rt::pumpMain, as chosen.
class ScriptedNativeSide : public rt::NativeSide {
public:
    enum class Delivery {
        InsideCall,  ///< dispatched before the call returns
        NextPump,    ///< queued for the next rt::pumpMain
    };
    /// One recorded call.
    struct Call {
        std::string functionId;
        std::vector<rt::ExtensionValue> args;
    };
    /// One scripted status event.
    struct Status {
        std::string code;
        std::string level;
    };

    explicit ScriptedNativeSide(Delivery delivery = Delivery::NextPump) : delivery_(delivery) {}

    /// Creates a side and registers it for `extensionId`.
    static std::shared_ptr<ScriptedNativeSide> install(const std::string& extensionId,
                                                       Delivery delivery = Delivery::NextPump);

    /// How events are delivered from now on.
    void setDelivery(Delivery d) { delivery_ = d; }
    /// Makes context creation fail (or succeed again).
    void refuseAttach(bool refuse = true) { refuse_ = refuse; }
    /// The answer to every later call of `functionId` (none when unscripted).
    void answer(const std::string& functionId, rt::ExtensionValue value) { answers_[functionId] = std::move(value); }
    /// The events sent on every later call of `functionId`, in order.
    void emitOn(const std::string& functionId, std::vector<Status> events) { events_[functionId] = std::move(events); }
    /// Sends one event now, outside any call, with the current delivery.
    void emit(const std::string& code, const std::string& level);

    /// The calls so far.
    const std::vector<Call>& calls() const { return calls_; }
    /// True while a context is attached.
    bool attached() const { return attached_; }

    bool attach(rt::StatusEmitter events) override;
    rt::ExtensionValue call(const std::string& functionId, const std::vector<rt::ExtensionValue>& args) override;
    void detach() override;

private:
    Delivery delivery_;
    bool refuse_ = false;
    bool attached_ = false;
    rt::StatusEmitter emitter_;
    std::map<std::string, rt::ExtensionValue> answers_;
    std::map<std::string, std::vector<Status>> events_;
    std::vector<Call> calls_;
};

}  // namespace testsupport
