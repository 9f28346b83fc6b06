#pragma once
#include <memory>
#include <string>

#include "storage/ResetDialogScreen.h"
#include "storage/SqlErrorScreen.h"

namespace rt {
class DisplayObjectContainer;
class EventDispatcher;
}  // namespace rt

namespace city {

class BaseSharedObject;
class MyClickManager;

/// What the save stores and the transfer dialog need of the application frame. The application
/// object installs its own host at start-up; until then (and in most tests) the default host
/// answers: no stage (so the file stores stay active and write their primary copies), no root (so
/// no screen can be shown), the desktop build, no app server.
class StorageHost {
public:
    virtual ~StorageHost() = default;

    /// The dispatcher of the application's "activate", "deactivate" and "exiting" notifications
    /// (the stage of the application root); nullptr when the root or its stage cannot be reached.
    virtual rt::EventDispatcher* lifecycle() { return nullptr; }
    /// The application root that the stores' screens and the transfer dialog are put on; nullptr
    /// when it cannot be reached.
    virtual rt::DisplayObjectContainer* root() { return nullptr; }
    /// True while the application is paused (`chudanFlg` of the application object is 1).
    virtual bool paused() const { return false; }
    /// The visible area in stage units (`displayWidth`, `displayHeight` of the application object).
    virtual int displayWidth() const { return 640; }
    virtual int displayHeight() const { return 960; }
    /// The tap registry of the game's screens; nullptr when there is none.
    virtual MyClickManager* clickManager() { return nullptr; }
    /// The main store (`so` of the application object); nullptr before it is open.
    virtual std::shared_ptr<BaseSharedObject> mainStore() { return nullptr; }
    /// Opens the app server's contact form in the browser (`openContact` of the platform services).
    virtual void openContact() {}

    /// Builds the reset dialog's screen on the root; nullptr when there is no root.
    virtual std::shared_ptr<ResetDialogScreen> makeResetDialog();
    /// Builds the SQL store's error screen on the root; nullptr when there is no root.
    virtual std::shared_ptr<SqlErrorScreen> makeSqlErrorScreen();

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
