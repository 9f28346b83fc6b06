#pragma once
#include <memory>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/BitmapData.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"

namespace rt {
class ExtensionContext;
}

namespace city {

/// The share sheet: a text with an optional picture and link. While the sheet is open the game is
/// paused as a program pause; the sheet's closed event resumes it. Unsupported on the desktop build,
/// where it only logs and pauses nothing.
class MyShare : public SystemBaseClass {
public:
    /// The version of the service.
    static constexpr const char* VERSION = "1.0.2";

    /// Logs the versions, prepares the extension and, where supported, listens to its events.
    explicit MyShare(bool enableDebugLog = false);
    ~MyShare() override;

    /// Shares the game's name, `_msg` and "アプリ→" + the store-redirect link, one a line, with `_img`.
    void _send_for_image(const std::string& _msg, std::shared_ptr<rt::BitmapData> _img = nullptr);
    /// Pauses the game (program pause) and opens the sheet with the text, the picture and the link.
    void shareStrImage(const std::string& _msg, std::shared_ptr<rt::BitmapData> _img = nullptr,
                       const std::string& _url = "");
    /// Opens the sheet with the picture alone (no support test, no pause).
    void shareImage(std::shared_ptr<rt::BitmapData> _img);
    /// On iOS with the photo-sharing application installed: the picture as a JPEG (quality 100) in
    /// "image.igo" of the storage directory, a program pause and the sheet for that file.
    void shareInstagram(std::shared_ptr<rt::BitmapData> _img);
    /// Not in use: logs a warning.
    void _send_for_movie(const std::string& _msg, const std::string& _url = "");

    /// True where the share sheet exists.
    bool isSupported() const { return isSupportedPlatform; }
    /// True on iOS when the photo-sharing application is installed.
    bool isInstagram() const;
    /// The text `_send_for_image` shares for `_msg`.
    static std::string shareText(const std::string& _msg);

private:
    void onStatus(const std::string& code, const std::string& level);
    void openSheet(const std::string& text, const std::shared_ptr<rt::BitmapData>& img, const std::string& url);
    /// Logs a sheet that failed to open (`failure` not empty) and ends the program pause it started.
    void afterOpening(const std::string& failure);

    std::shared_ptr<rt::ExtensionContext> context_;
    rt::EventDispatcher::ListenerId statusListener_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
