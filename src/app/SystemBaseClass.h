#pragma once
#include <string>
#include <string_view>

#include "frameloft/core/BaseClass.h"
#include "frameloft/core/IFDisposable.h"
#include "runtime/Value.h"

namespace city {

class Main;

/// Base of every long-lived service object (the system hub, the platform and ad services):
/// disposal, the platform-support flag and access to the main store of the application object.
/// After `dispose` the main store must not be used; services return early once `isDisposed` is set.
class SystemBaseClass : public BaseClass, public IFDisposable {
public:
    /// A service logging as `name`; takes the application object registered at this moment.
    explicit SystemBaseClass(std::string name, bool enableDebugLog = false, IFLogger* logger = nullptr);

    /// Drops the application object and marks the service disposed.
    void dispose() override;
    /// `dispose`, then the base's debug entry "exit()".
    void exit() override;
    /// The base activation (debug entry, active flag on).
    void onActivate() override;
    /// The base deactivation (debug entry, active flag off).
    void onDeactivate() override;

    /// True once disposed.
    bool disposed() const { return isDisposed; }
    /// False when the service's native side does not exist on this device.
    bool supportedPlatform() const { return isSupportedPlatform; }

protected:
    /// The main store's value under `key`, or `defaultValue` when absent or null.
    rt::Value getFromDB(std::string_view key, rt::Value defaultValue) const;
    /// Stores `value` under `key` in the main store; flushes it when `flush` is true.
    void setForDB(std::string_view key, rt::Value value, bool flush = false);
    /// Flushes the main store (the result is ignored).
    void flushDB();

    Main* main;
    bool isDisposed = false;
    bool isSupportedPlatform = true;
};

}  // namespace city
