#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/ExtensionValue.h"
#include "runtime/StatusEmitter.h"

namespace rt {

/// The native half of an extension, simulated in this program: it answers calls by function id and
/// may send status events. One side is registered per extension id and serves the contexts created
/// for that id.
class NativeSide {
public:
    virtual ~NativeSide() = default;
    /// A context is being created; `events` reaches it until detach. Answering false makes the creation fail.
    virtual bool attach(StatusEmitter events) {
        (void)events;
        return true;
    }
    /// Answers one call synchronously (none for a call without an answer).
    virtual ExtensionValue call(const std::string& functionId, const std::vector<ExtensionValue>& args) = 0;
    /// The context was disposed; its emitter is dead from now on.
    virtual void detach() {}
};

/// Makes `side` the native side of `extensionId` for contexts created from now on (replaces any earlier one).
void registerNativeSide(const std::string& extensionId, std::shared_ptr<NativeSide> side);
/// Removes the side of `extensionId`; existing contexts keep theirs.
void unregisterNativeSide(const std::string& extensionId);
/// The side registered for `extensionId`, or null.
std::shared_ptr<NativeSide> findNativeSide(const std::string& extensionId);
/// Removes every registered side (tests).
void clearNativeSides();

}  // namespace rt
