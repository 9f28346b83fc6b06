#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/BitmapData.h"

namespace city {

/// Static facade for game code: browser links and the share sheet.
class SysUtil {
public:
    /// Opens an address in the system browser (or its scheme's application); failures are ignored.
    static void openUrl(const std::string& url);
    /// Opens the maker's privacy-policy page.
    static void openPrivacyPolicy();
    /// Opens the app server's review page for this application.
    static void openReview();
    /// Hands a message, an optional picture and an optional link to the share service.
    static void openShare(const std::string& message, std::shared_ptr<rt::BitmapData> image = nullptr,
                          const std::string& url = "");
    /// Opens the app server's friend page.
    static void openLineFriend();
    /// Opens the app server's contact form with the application's name, version and user id.
    static void openContact();
    /// @deprecated: the main store's "qm_user_id", made (16 letters a-z, A-Z) and stored when absent.
    static std::string getUserId();

    /// The privacy-policy page (environment POLKAMORE_PRIVACY_URL overrides the default).
    static std::string privacyPolicyUrl();
    /// Replaces how addresses are opened (tests and the headless program; empty restores the browser).
    static void setUrlOpener(std::function<void(const std::string&)> opener);
};

}  // namespace city
