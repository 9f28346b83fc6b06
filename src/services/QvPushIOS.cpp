/*
 * Registers an iOS device for push messages in two stages. Construction reads the push environment
 * from the application descriptor and, if one is found, creates the notifier and listens to its
 * status events. A later registration call subscribes, the token comes back as an event, and the
 * token handler passes it to the server and runs the stored callback.
 */
#include "services/QvPushIOS.h"

#include "frameloft/core/Log.h"
#include "runtime/Clock.h"
#include "runtime/HttpForm.h"
#include "runtime/NativeApplication.h"
#include "runtime/StatusEvent.h"
#include "services/ApiHelper.h"

namespace city {

namespace {
constexpr const char* kName = "QvPushIOS";
void info(const std::string& text) {
    Log::logInfo(kName, text);
}

void eraseFirst(std::string& s, const std::string& part) {
    const size_t at = s.find(part);
    if (at != std::string::npos) s.erase(at, part.size());
}
}  // namespace

// Whitespace is removed first so that the exact tag searches work however the descriptor is laid
// out. Production is tested before development and wins if both remain.
std::optional<std::string> QvPushIOS::environmentOf(const std::string& descriptorText) {
    std::string t;
    t.reserve(descriptorText.size());
    static const std::string ideographicSpace = "\xE3\x80\x80";
    for (size_t i = 0; i < descriptorText.size(); ++i) {
        const char c = descriptorText[i];
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') continue;
        if (descriptorText.compare(i, 3, ideographicSpace) == 0) {
            // The ideographic space takes three bytes in UTF-8: two are skipped here and the third
            // by the loop's own increment.
            i += 2;
            continue;
        }
        t += c;
    }
    // Commented entries contain the same tag text, so they must go before the search. With
    // development commented out and production active, "production" is returned. One occurrence of
    // each comment is removed.
    eraseFirst(t, "<!--<string>development</string>-->");
    eraseFirst(t, "<!--<string>production</string>-->");
    if (t.find("<string>production</string>") != std::string::npos) return "production";
    if (t.find("<string>development</string>") != std::string::npos) return "development";
    return std::nullopt;
}

QvPushIOS::QvPushIOS(std::string app_id, std::string client_id, std::string domain)
    : app_id_(std::move(app_id)), client_id_(std::move(client_id)), domain_(std::move(domain)) {
    info("QvPushIOS()");
    apn_div_ = environmentOf(rt::NativeApplication::instance().applicationDescriptor());
    // Without an environment no notifier is created, and _regist() then never subscribes.
    if (!apn_div_) {
        note("ERROR:app.xml");
        return;
    }
    note("apn_div: " + *apn_div_);
    notifier_ = rt::ExtensionContext::create(NOTIFIER_ID);
    if (!notifier_) return;
    notifier_->addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& ev) {
        auto& e = static_cast<rt::StatusEvent&>(ev);
        if (e.code == "token") {
            tokenHandler(e.level);
        } else if (e.code == "notification") {
            note("notification: " + e.level);
        } else if (e.code == "status") {
            info("statusHandler() @ status code: " + e.level);
        }
    });
}

// The status listener captures this, so the notifier is disposed of together with the object.
QvPushIOS::~QvPushIOS() {
    if (notifier_) notifier_->dispose();
}

void QvPushIOS::note(const std::string& text) {
    if (debugText) debugText(text);
}

void QvPushIOS::_regist(std::function<void()> completionCallback) {
    info("_regist() @ サービス登録開始...");
    completion_ = std::move(completionCallback);
    const int64_t now = rt::wallTimeMs() / 1000;
    // Times are in seconds. regDate_ starts at 0, so the first call passes; a call 59 seconds
    // after an accepted one stops here, one after 60 seconds goes on.
    if (now - regDate_ < 60) return;
    regDate_ = now;
    if (!notifier_) return;  // no notifier: no token can arrive
    if (notifier_->call("supportedNotificationStyles").asInt() > 0) {
        note("subscribe");
        notifier_->call("subscribe", {R"({"notificationStyles":["alert","badge","sound"]})"});
    }
}

// Reached through the "token" event. The token is masked in the log but sent in full in the query.
void QvPushIOS::tokenHandler(const std::string& token) {
    info("tokenHandler() @ token: " + Log::mask(token));
    const rt::HttpForm form{
        {"registration_id", token}, {"app_id", app_id_}, {"client_id", client_id_}, {"apn_div", apn_div_.value_or("")}};
    const std::string url = ApiHelper::serverUrl(domain_, "/APN/regist.php?" + form.encode());
    info("tokenHandler() @ サーバー登録開始...");
    // Created for the first token and reused for later ones.
    if (!http_) http_ = std::make_unique<rt::HttpClient>();
    http_->send(rt::HttpRequest::get(url, 24LL * 60 * 60 * 1000), [](const rt::HttpResponse& r) {
        if (r.completed()) {
            info("httpHandler() @ サーバー登録 Http Status => " + std::to_string(r.status));
            info("compHandler() @ サーバー登録完了");
        } else {
            info("iohandler() @ サーバー登録エラー");
        }
    });
    note("token sent");
    // Runs without regard to the server's answer, which is merely logged. The callback is moved
    // out first, so it may register again.
    if (auto cb = std::move(completion_)) cb();
}

}  // namespace city
