#pragma once
#include <memory>
#include <string>

namespace rt {

class ExtensionContext;

/// The handle through which a native side sends status events to its context. Copyable; once the
/// context is disposed or gone, every emission is dropped.
class StatusEmitter {
public:
    /// An emitter bound to nothing.
    StatusEmitter() = default;

    /// Dispatches the event at once (main thread only): during a call it arrives before the call returns.
    void emitNow(const std::string& code, const std::string& level) const;
    /// Queues the event for the next rt::pumpMain, in emission order (safe from any thread).
    void emitLater(std::string code, std::string level) const;
    /// True while the context can still receive events.
    bool alive() const;

private:
    friend class ExtensionContext;
    explicit StatusEmitter(std::weak_ptr<ExtensionContext> ctx) : ctx_(std::move(ctx)) {}
    std::weak_ptr<ExtensionContext> ctx_;
};

}  // namespace rt
