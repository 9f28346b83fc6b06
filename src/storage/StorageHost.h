#pragma once
#include <memory>
#include <string>

#include "storage/ResetDialogScreen.h"
#include "storage/SqlErrorScreen.h"

namespace rt {
class EventDispatcher;
}

namespace city {

/// What the save stores need of the application frame. The application object installs its own
/// host at start-up; until then (and in most tests) the default host answers: no stage (so the file
/// stores stay active and write their primary copies), no screens, the desktop build, no app server.
class StorageHost {
public:
    virtual ~StorageHost() = default;

    /// The dispatcher of the application's "activate", "deactivate" and "exiting" notifications
    /// (the stage of the application root); nullptr when the root or its stage cannot be reached.
    virtual rt::EventDispatcher* lifecycle() { return nullptr; }
    /// Builds the reset dialog's screen; nullptr when there is no root to show it on.
    virtual std::unique_ptr<ResetDialogScreen> makeResetDialog() { return nullptr; }
    /// Builds the SQL store's error screen; nullptr when there is no root to show it on.
    virtual std::unique_ptr<SqlErrorScreen> makeSqlErrorScreen() { return nullptr; }

    /// True on an Android device (the SQL store's SD-card mode applies only there).
    virtual bool isAndroid() const { return false; }
    /// True on the desktop development build (the master database may be missing and opens read-write).
    virtual bool isDesktop() const { return true; }
    /// The app server's host, optionally with ":port" (`domain` of the application object).
    virtual std::string domain() const { return {}; }
    /// The application id sent with every app-server request (`appID` of the application object).
    virtual int appID() const { return 106; }

    /// The installed host, or the default one.
    static StorageHost& current();
    /// Installs `host` (not owned; nullptr restores the default host).
    static void install(StorageHost* host);
};

}  // namespace city
