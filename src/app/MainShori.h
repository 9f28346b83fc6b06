#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/EventDispatcher.h"

namespace rt {
class DisplayObject;
}

namespace city {

class Migration;
class MyAnalytics;
class MyFirebase;
class MyIDFA;
class MyNotifications;
class MyOptIn;
class MyPushNotifications;
class MyShare;
class MyTenjin;
class MyUMP;

/// The system hub: prepares the stage and the visible area, creates the platform and ad services,
/// and is the one place where the application pauses, resumes, reboots to the title and exits.
/// A pause of the program's own (around video ads and the share sheet) sets `chudanSystemFlg` and
/// can be ended only by the program; the operating system's resume is ignored meanwhile.
class MainShori : public SystemBaseClass {
public:
    /// Records the activation time; the first instance registers itself as `instance()`.
    MainShori();
    ~MainShori() override;

    /// The first hub constructed (nullptr before, and after it is destroyed).
    static MainShori* instance();

    /// Stage, visible area and service set-up; the application object calls it with the defaults.
    void init(const std::string& lang = "ja", bool enableDebugLog = false);
    /// Pause; `fromSystem` true when the program itself asks.
    void deactivate(bool fromSystem = true);
    /// Resume; `fromSystem` true when the program itself asks.
    void activate(bool fromSystem = true);
    /// Completion of the opt-in chain: Firebase, attribution's opt-in, then the ad set-up.
    void initAfterOptIn();
    /// Back to the title scene.
    void reboot(Main& main);
    /// Ends the application on the exit notification.
    void exit() override;

    /// The runtime version named by the application descriptor; "0" when it cannot be read.
    static std::string getAirVerFromManifest();
    /// The descriptor's version number; "" when absent or unreadable.
    static std::string getAppVerFromManifest();

    /// @deprecated 2021/11/11: use `activate()`.
    static void _active(Main& main, int _chudan_sec = 900);
    /// @deprecated 2021/11/11: use `deactivate()`.
    static void _chudan(Main& main, bool playVideo = false);

    // ---- services created by `init` ----
    std::unique_ptr<MyShare> share;
    std::unique_ptr<MyPushNotifications> pushNotification;
    std::unique_ptr<MyNotifications> notification;
    std::unique_ptr<MyAnalytics> analytics;
    std::unique_ptr<MyFirebase> firebase;
    std::unique_ptr<MyTenjin> tenjin;
    std::unique_ptr<MyIDFA> idfa;
    std::unique_ptr<MyUMP> ump;
    std::unique_ptr<MyOptIn> optIn;
    std::unique_ptr<Migration> migration;

    // ---- screen values set by `init` ----
    /// The stage's size in device pixels, read with scaling off.
    static double STAGE_WIDTH, STAGE_HEIGHT;
    /// The screen's resolution in device pixels (the stage's reported size on the desktop build).
    static double screenResolutionX, screenResolutionY;
    /// The visible area from the aspect ratio, before the desktop override and the cap.
    static double originalDisplayWidth, originalDisplayHeight;
    /// Device pixels per stage unit.
    static double screenScale;
    /// Black bands are needed above and below the visible area.
    static bool kuroobiFlg;
    /// Forces black bands whenever the cap applies.
    static constexpr bool USE_FILL_BLACK = false;
    /// The runtime version of the descriptor.
    static std::string airVer;
    /// The application's version number.
    static std::string vNo;
    /// Set while a pause requested by the program itself is in effect.
    static bool chudanSystemFlg;

    /// Epoch milliseconds of the last activation (construction, then each resume).
    int64_t activationTimeMs() const { return activationTime_; }

private:
    bool checkReboot();
    void showResumeInterstitial();
    void silenceEveryFrame();
    void addPlayTime();

    int64_t activationTime_;
    std::shared_ptr<rt::DisplayObject> silencer_;
    std::vector<std::pair<rt::EventDispatcher*, rt::EventDispatcher::ListenerId>> lifecycleSubs_;
    rt::Lifetime life_;
};

}  // namespace city
