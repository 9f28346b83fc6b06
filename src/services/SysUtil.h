#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/BitmapData.h"

namespace city {

/// Static facade for game code, without state of its own: the maker's web pages in the browser,
/// the store-redirect address, analytics events with zero-padded numbers, the share, push and
/// local-notification shortcuts, and the play-time and ad-view counters. Services are found through
/// the system hub, settings through the application object; without them the operations do nothing
/// and answer false, 0 or "".
class SysUtil {
public:
    // ---- browser links (all HTTPS) ----
    /// Opens an address in the system browser (or its scheme's application); failures are ignored.
    static void openUrl(const std::string& url);
    /// Opens the maker's privacy-policy page.
    static void openPrivacyPolicy();
    /// Opens the app server's review page for this application.
    static void openReview();
    /// Opens the app server's contact form with the application's name, version and the user id.
    static void openContact();
    /// Opens the app server's page that adds the maker's messenger account as a friend.
    static void openLineFriend();
    /// Opens the maker's social-network account page.
    static void openOfficialTwitter();
    /// The store-redirect address "/qm-" + `appPrefix` (the application's when none is given); opens nothing.
    static std::string storeRedirectUrl(const std::optional<std::string>& appPrefix = std::nullopt);

    // ---- share ----
    /// Hands a message, an optional picture and an optional link to the share service.
    static void openShare(const std::string& message, std::shared_ptr<rt::BitmapData> image = nullptr,
                          const std::string& url = "");

    // ---- analytics events ----
    /// Queues a plain event; a number other than -1 is appended as "-" + the number padded to `eventNumberDigit`.
    static void sendEvent(const std::string& eventName, int eventNumber = -1, unsigned eventNumberDigit = 3);
    /// The same for a unique event.
    static void sendEventUnique(const std::string& eventName, int eventNumber = -1, unsigned eventNumberDigit = 3);
    /// The first-time "Begin" stage event, and the total one while the stage was never cleared.
    static void sendStageStartEvent(int stageNo, bool isCleared);
    /// The first-time "Clear" stage event, and the total one while the stage was never cleared.
    static void sendStageClearEvent(int stageNo, bool isCleared);
    /// The unique event "hint-" + stage + "-" + hint, both padded to 3.
    static void sendStageHintEvent(int stageNo, int hintNo);
    /// The plain event "AfterPart-" + stage padded to 3.
    static void sendAfterEvent(int stageNo);
    /// Needs a server-access component, which this application has none of: logs the error and sends nothing.
    static void sendDebugData(const std::string& className, const std::string& eventName, const std::string& data);

    // ---- push and local notifications ----
    /// The push service's support flag.
    static bool isSupportedPushNotification();
    /// Whether push notifications are authorised.
    static bool hasPushNotificationAuth();
    /// Whether the push settings of the device can be opened.
    static bool canOpenPushNotificationDeviceSettings();
    /// Opens the device's push settings.
    static void openPushNotificationDeviceSettings();
    /// The local-notification service's support flag.
    static bool isSupportedLocalNotification();
    /// Whether local notifications are authorised (false while they are off).
    static bool hasLocalNotificationAuth();
    /// Whether the local-notification settings of the device can be opened.
    static bool canOpenLocalNotificationDeviceSettings();
    /// Opens the device's local-notification settings.
    static void openLocalNotificationDeviceSettings();
    /// Switches local notifications on.
    static void initLocalNotification(bool enableNotificationsWhenActive = false);
    /// Schedules one local notification.
    static void reserveLocalNotification(const std::string& title, const std::string& message, int delaySec,
                                         const std::string& channelId = "app_channel");
    /// Cancels every scheduled local notification.
    static void cancelReservedLocalNotifications();

    // ---- counters ----
    /// Whole seconds of foreground play ("System.PlayTimeSec"), 0 when missing.
    static int getPlayTimeSec();
    /// Interstitials viewed, as counted by the ad facade ("System.ISCount" of the main store).
    static int getISViewsCount();
    /// Rewarded videos viewed, as counted by the ad facade ("System.RVCount" of the main store).
    static int getRVViewsCount();
    /// Play time and both view counts back to 0, then one flush of the main store.
    static void resetPlayData();

    // ---- deprecated ----
    /// @deprecated 2023/08/22, use ServerAccessManager.userId: the main store's "qm_user_id", made
    /// (16 letters a-z, A-Z), stored and flushed when absent.
    static std::string getUserId();
    /// @deprecated 2023/08/22, use Str::zeroPadding.
    static std::string zeroPadding(double number, unsigned digit = 3);

    // ---- settings ----
    /// Host of the maker's web site (environment POLKAMORE_WEB_DOMAIN overrides the default).
    static std::string webDomain();
    /// The maker's social-network account page (environment POLKAMORE_SNS_URL overrides the default).
    static std::string officialTwitterUrl();
    /// The privacy-policy page: "/app_p/privacy.html" on the maker's web site.
    static std::string privacyPolicyUrl();
    /// The opener of off-screen runs: logs the address with its query values masked (they carry the user id).
    static void logUrl(const std::string& url);
    /// Replaces how addresses are opened (tests and the headless program; empty restores the browser).
    static void setUrlOpener(std::function<void(const std::string&)> opener);
};

}  // namespace city
