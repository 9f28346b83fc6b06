#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/ExtensionContext.h"
#include "runtime/HttpClient.h"

namespace city {

/// iOS push registration: subscribes to the runtime's remote-notification service
/// (`NOTIFIER_ID`; calls "supportedNotificationStyles" (count) and "subscribe" (options JSON);
/// status events "token" (level: device token), "notification" and "status" (level: code)) and
/// sends the device token by GET to the push-registration server's "/APN/regist.php".
class QvPushIOS {
public:
    static constexpr const char* NOTIFIER_ID = "native.RemoteNotifications";

    /// Reads the push environment from the application descriptor and prepares the notifier
    /// (none when the descriptor names neither environment).
    QvPushIOS(std::string app_id, std::string client_id, std::string domain);
    ~QvPushIOS();
    QvPushIOS(const QvPushIOS&) = delete;
    QvPushIOS& operator=(const QvPushIOS&) = delete;

    /// Subscribes for the device token; `completionCallback()` once the token has been sent.
    /// A second call within 60 seconds is ignored.
    void _regist(std::function<void()> completionCallback);

    /// "production", "development", or none when the descriptor names neither.
    const std::optional<std::string>& apn_div() const { return apn_div_; }
    /// Receives the progress notes (nothing attaches one in the game).
    std::function<void(const std::string&)> debugText;

    /// The environment named by descriptor text (commented-out forms ignored), or none.
    static std::optional<std::string> environmentOf(const std::string& descriptorText);

private:
    void note(const std::string& text);
    void tokenHandler(const std::string& token);

    std::string app_id_, client_id_, domain_;
    std::optional<std::string> apn_div_;
    std::shared_ptr<rt::ExtensionContext> notifier_;
    int64_t regDate_ = 0;
    std::function<void()> completion_;
    std::unique_ptr<rt::HttpClient> http_;
};

}  // namespace city
