#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/ExtensionValue.h"
#include "runtime/NativeSide.h"

namespace rt {

/// A context of one native extension: synchronous calls by function id with typed arguments, and
/// StatusEvents ("status", code and level) dispatched on the main thread, either inside the causing
/// call or at a later pump, as the native side chooses. The context stays alive while a call or an
/// event dispatch is running, even when its owner drops it meanwhile.
class ExtensionContext : public EventDispatcher, public std::enable_shared_from_this<ExtensionContext> {
public:
    /// A context for `extensionId`, or null when no native side is registered or the side refuses.
    static std::shared_ptr<ExtensionContext> create(const std::string& extensionId);
    /// Disposes.
    ~ExtensionContext() override;

    /// The extension id.
    const std::string& extensionId() const { return id_; }
    /// Calls `functionId` and answers the native side's value (none once disposed).
    ExtensionValue call(const std::string& functionId, const std::vector<ExtensionValue>& args = {});
    /// Detaches the native side: no more calls reach it and pending events are dropped. Idempotent.
    void dispose();
    /// True after dispose.
    bool disposed() const { return side_ == nullptr; }

private:
    struct Key {};

public:
    /// Use create() (the key keeps construction private while make_shared can reach it).
    ExtensionContext(Key, std::string id, std::shared_ptr<NativeSide> side);

private:
    friend class StatusEmitter;
    /// Dispatches a StatusEvent now; ignored once disposed.
    void deliverStatus(const std::string& code, const std::string& level);

    std::string id_;
    std::shared_ptr<NativeSide> side_;
};

}  // namespace rt
