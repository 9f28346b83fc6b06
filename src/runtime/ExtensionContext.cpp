#include "runtime/ExtensionContext.h"

#include "runtime/StatusEvent.h"

namespace rt {

ExtensionContext::ExtensionContext(Key, std::string id, std::shared_ptr<NativeSide> side)
    : id_(std::move(id)), side_(std::move(side)) {}

std::shared_ptr<ExtensionContext> ExtensionContext::create(const std::string& extensionId) {
    std::shared_ptr<NativeSide> side = findNativeSide(extensionId);
    if (!side) return nullptr;
    auto ctx = std::make_shared<ExtensionContext>(Key{}, extensionId, side);
    if (!side->attach(StatusEmitter(ctx))) {
        ctx->side_.reset();  // refused: never attached, so no detach
        return nullptr;
    }
    return ctx;
}

ExtensionContext::~ExtensionContext() {
    dispose();
}

ExtensionValue ExtensionContext::call(const std::string& functionId, const std::vector<ExtensionValue>& args) {
    if (!side_) return {};
    // Keep this context and its side alive for the whole call: a listener of an event sent inside
    // the call may dispose or drop the context.
    const std::shared_ptr<ExtensionContext> self = weak_from_this().lock();
    std::shared_ptr<NativeSide> side = side_;
    return side->call(functionId, args);
}

void ExtensionContext::dispose() {
    if (!side_) return;
    std::shared_ptr<NativeSide> side = std::move(side_);
    side_.reset();
    side->detach();
}

void ExtensionContext::deliverStatus(const std::string& code, const std::string& level) {
    if (!side_) return;
    StatusEvent e(code, level);
    dispatchEvent(e);
}

}  // namespace rt
