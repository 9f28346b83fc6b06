#pragma once
#include "runtime/NativeSide.h"

namespace city {

/// The tracking-authorisation extension of the desktop build: there is no tracking prompt, so the
/// status reads "authorized" and the extension reports itself unsupported. (The identifier fetch is
/// simulated by `MyIDFA` itself on this build.)
class TrackingDesktopSide : public rt::NativeSide {
public:
    /// Registers a desktop side for the tracking extension unless a side is registered already.
    static void installIfAbsent();
    /// Answers the status and support queries.
    rt::ExtensionValue call(const std::string& functionId, const std::vector<rt::ExtensionValue>& args) override;
};

}  // namespace city
