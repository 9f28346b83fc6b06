#include "services/SysUtil.h"

#include <cstdlib>

#include "app/Main.h"
#include "app/MainShori.h"
#include "frameloft/Random.h"
#include "runtime/Browser.h"
#include "runtime/HttpForm.h"
#include "services/MyShare.h"
#include "storage/BaseSharedObject.h"

namespace city {
namespace {
std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> f;
    return f;
}
}  // namespace

void SysUtil::setUrlOpener(std::function<void(const std::string&)> o) {
    opener() = std::move(o);
}

void SysUtil::openUrl(const std::string& url) {
    if (opener()) {
        opener()(url);
        return;
    }
    rt::Browser::openURL(url);  // a failure to open is ignored
}

std::string SysUtil::privacyPolicyUrl() {
    if (const char* e = std::getenv("POLKAMORE_PRIVACY_URL"); e && *e) return e;
    return "https://www.polkamore.invalid/privacy_policy.html";
}

void SysUtil::openPrivacyPolicy() {
    openUrl(privacyPolicyUrl());
}

void SysUtil::openReview() {
    Main* app = Main::getInstance();
    if (!app) return;
    rt::HttpForm q;
    q.add("app_id", std::to_string(app->appID));
    openUrl(q.appendTo("https://" + app->domain + "/api_v1/review.php"));
}

void SysUtil::openShare(const std::string& message, std::shared_ptr<rt::BitmapData> image, const std::string& url) {
    if (MainShori* hub = MainShori::instance(); hub && hub->share) hub->share->shareStrImage(message, image, url);
}

void SysUtil::openLineFriend() {
    Main* app = Main::getInstance();
    if (!app) return;
    openUrl("https://" + app->domain + "/qm-friend?" + std::to_string(app->appID) + "-banner");
}

void SysUtil::openContact() {
    Main* app = Main::getInstance();
    if (!app) return;
    openUrl("https://" + app->domain + "/api_v1/toiawase.php?app_name=" + rt::HttpForm::percentEncode(app->appName) +
            "&app_ver=" + rt::HttpForm::percentEncode(MainShori::vNo) +
            "&qm_user_id=" + rt::HttpForm::percentEncode(getUserId()));
}

std::string SysUtil::getUserId() {
    Main* app = Main::getInstance();
    if (!app || !app->so) return "";
    const rt::Value& stored = app->so->data.get("qm_user_id");
    if (stored.isText() && !stored.text().empty()) return stored.text();
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    for (int i = 0; i < 16; ++i) id += kLetters[Random::range(0, 51)];
    app->so->data["qm_user_id"] = id;
    app->so->flush();
    return id;
}

}  // namespace city
