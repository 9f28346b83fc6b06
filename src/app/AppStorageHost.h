#pragma once
#include "storage/StorageHost.h"

namespace city {

class Main;

/// What the save stores need of the running application: its lifecycle notifications, the
/// platform and the app server's settings of the application object.
class AppStorageHost : public StorageHost {
public:
    /// A host over `main`'s settings.
    explicit AppStorageHost(Main& main) : main_(main) {}
    /// The application's activate, deactivate and exiting notifications.
    rt::EventDispatcher* lifecycle() override;
    /// The application object.
    rt::DisplayObjectContainer* root() override;
    /// True while the application is paused.
    bool paused() const override;
    /// The visible area in stage units.
    int displayWidth() const override;
    int displayHeight() const override;
    /// The application's tap registry.
    MyClickManager* clickManager() override;
    /// The main store.
    std::shared_ptr<BaseSharedObject> mainStore() override;
    /// Opens the app server's contact form.
    void openContact() override;
    /// True on an Android device.
    bool isAndroid() const override;
    /// True on the desktop development build.
    bool isDesktop() const override;
    /// The app server's host.
    std::string domain() const override;
    /// The application id.
    int appID() const override;

private:
    Main& main_;
};

}  // namespace city
