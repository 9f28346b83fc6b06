/*
 * Passes a code and a level to a context that is held weakly, either at once or through a task on
 * the main thread, so an emitter never keeps its context alive.
 */
#include "runtime/StatusEmitter.h"

#include "runtime/ExtensionContext.h"
#include "runtime/MainThread.h"

namespace rt {

void StatusEmitter::emitNow(const std::string& code, const std::string& level) const {
    if (std::shared_ptr<ExtensionContext> ctx = ctx_.lock()) ctx->deliverStatus(code, level);
}

void StatusEmitter::emitLater(std::string code, std::string level) const {
    // The task owns its copies, so it may outlive this emitter.
    postToMain([ctx = ctx_, code = std::move(code), level = std::move(level)] {
        if (std::shared_ptr<ExtensionContext> c = ctx.lock()) c->deliverStatus(code, level);
    });
}

bool StatusEmitter::alive() const {
    std::shared_ptr<ExtensionContext> ctx = ctx_.lock();
    return ctx && !ctx->disposed();
}

}  // namespace rt
