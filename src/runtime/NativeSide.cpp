/*
 * Keeps one process-wide map from extension id to native side, shared by pointer, so replacing or
 * removing an entry does not destroy a side that others still hold.
 */
#include "runtime/NativeSide.h"

#include <map>

namespace rt {

namespace {
std::map<std::string, std::shared_ptr<NativeSide>>& registry() {
    static std::map<std::string, std::shared_ptr<NativeSide>> r;
    return r;
}
}  // namespace

void registerNativeSide(const std::string& extensionId, std::shared_ptr<NativeSide> side) {
    if (side) {
        registry()[extensionId] = std::move(side);
    } else {
        // A null side removes the entry, so the map never stores null.
        registry().erase(extensionId);
    }
}

void unregisterNativeSide(const std::string& extensionId) {
    registry().erase(extensionId);
}

std::shared_ptr<NativeSide> findNativeSide(const std::string& extensionId) {
    auto it = registry().find(extensionId);
    return it == registry().end() ? nullptr : it->second;
}

void clearNativeSides() {
    registry().clear();
}

}  // namespace rt
