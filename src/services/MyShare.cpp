/*
 * Turns text and pictures into calls on a native share extension and pauses the game around the
 * sheet. shareStrImage and shareInstagram deactivate the hub before they open anything. The game
 * then resumes by one of two paths: the closed event reaching onStatus, or afterOpening when the
 * call returns a failure text. The constructor decides support once, and both pausing methods turn
 * back when it is absent.
 */
#include "services/MyShare.h"

#include "app/Main.h"
#include "app/MainShori.h"
#include "frameloft/utility/Device.h"
#include "runtime/ExtensionContext.h"
#include "runtime/Files.h"
#include "runtime/ShareNativeSide.h"
#include "runtime/StatusEvent.h"

namespace city {

namespace {
/// How a log line names a picture: its size.
std::string pictureText(const std::shared_ptr<rt::BitmapData>& img) {
    // A 640 by 480 picture gives "640x480"; a null one gives empty text, so callers may log
    // without a test.
    return img ? std::to_string(img->width()) + "x" + std::to_string(img->height()) : "";
}
/// The picture as it crosses to the native side: PNG bytes, or "" for none.
std::string pictureBytes(const std::shared_ptr<rt::BitmapData>& img) {
    return img ? img->encodePng() : "";
}
constexpr const char* kInstagramFile = "image.igo";
}  // namespace

MyShare::MyShare(bool enableDebugLog) : SystemBaseClass("MyShare", enableDebugLog) {
    rt::ShareNativeSide::ensureRegistered();
    context_ = rt::ExtensionContext::create(rt::ShareNativeSide::ID);
    const std::string version = context_ ? context_->call("version").asText() : "";
    logInfo(std::string("VERSION: ") + VERSION + ", Share.VERSION: " + (version.empty() ? "ERROR" : version));
    if (context_) context_->call("initCore");
    // A missing context counts as unsupported, so a true flag also guarantees that context_ is not
    // null.
    isSupportedPlatform = context_ && context_->call("isSupported").asBool();
    if (!isSupportedPlatform) {
        logInfo("この端末はサポートされていません。");
        return;
    }
    // Reached only where sharing is supported. Elsewhere no closed event would be heard, which is
    // why the pausing methods must return before they deactivate the hub.
    statusListener_ = context_->addEventListener(
        rt::StatusEvent::STATUS,
        [this](rt::Event& e) {
            auto& s = static_cast<rt::StatusEvent&>(e);
            onStatus(s.code, s.level);
        },
        0, false, life_.token());
}

MyShare::~MyShare() {
    if (!context_) return;
    // The handler captures this, so it is taken off before the shared context is disposed.
    context_->removeEventListener(statusListener_);
    context_->dispose();
}

std::string MyShare::shareText(const std::string& msg) {
    Main* app = Main::getInstance();
    const std::string name = app ? app->appName : "";
    const std::string link = app ? "https://" + app->domain + "/" + app->scheme : "";
    return name + "\n" + msg + "\n" + "アプリ→" + link;
}

void MyShare::_send_for_image(const std::string& msg, std::shared_ptr<rt::BitmapData> img) {
    shareStrImage(shareText(msg), std::move(img));
}

void MyShare::shareStrImage(const std::string& msg, std::shared_ptr<rt::BitmapData> img, const std::string& url) {
    logDebug("shareStrImage() @ _msg: " + msg);
    logDebug("shareStrImage() @ _img: " + pictureText(img));
    logDebug("shareStrImage() @ _url: " + url);
    if (!isSupportedPlatform) {
        logInfo("この端末はサポートされていません。");
        return;
    }
    // Pausing comes before opening, so a resume from a failure or a closed event always follows
    // the pause it ends.
    if (MainShori* hub = MainShori::instance()) hub->deactivate();
    openSheet(msg, img, url);
}

void MyShare::openSheet(const std::string& text, const std::shared_ptr<rt::BitmapData>& img, const std::string& url) {
    // An empty reply means the sheet opened. A missing context supplies its own failure text, so
    // both cases end in afterOpening.
    afterOpening(context_ ? context_->call("share", {text, pictureBytes(img), url}).asText() : "no share extension");
}

void MyShare::afterOpening(const std::string& failure) {
    if (failure.empty()) return;
    logError("toShare でERROR発生");
    logError(failure);
    // No closed event follows a sheet that never opened: end the program pause here.
    if (MainShori* hub = MainShori::instance(); hub && MainShori::chudanSystemFlg) hub->activate();
}

void MyShare::shareImage(std::shared_ptr<rt::BitmapData> img) {
    // The reply is not read: no pause was started here, so a failure has none to end.
    if (context_) context_->call("share", {"", pictureBytes(img), ""});
}

bool MyShare::isInstagram() const {
    return Device::isIos() && context_ &&
           context_->call("isInstalled", {"com.instagram.android", "instagram://app"}).asBool();
}

void MyShare::shareInstagram(std::shared_ptr<rt::BitmapData> img) {
    if (!isSupportedPlatform) {
        logInfo("shareInstagram() @ この端末はサポートされていません。");
        return;
    }
    // Passing this test also proves context_ is set, which the shareFile call below relies on.
    if (!isInstagram()) return;
    const std::string jpeg = img ? img->encodeJpeg(100) : "";
    // Covers both a null picture and an encoding that yielded no bytes.
    if (jpeg.empty()) {
        logError("shareInstagram() @ 画像を JPEG にできません。");
        return;
    }
    const std::filesystem::path file = rt::Files::storageDir() / kInstagramFile;
    const auto written = rt::Files::writeBytes(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()));
    if (!written) {
        logError("shareInstagram() @ " + file.string() + " に書けません: " + written.message);
        return;
    }
    // The pause waits until the picture is encoded and written, so the early returns above leave
    // the game running.
    if (MainShori* hub = MainShori::instance()) hub->deactivate();
    afterOpening(
        context_->call("shareFile", {file.string(), "com.instagram.ios", "com.instagram.exclusivegram", "", ""})
            .asText());
}

void MyShare::_send_for_movie(const std::string&, const std::string&) {
    logWarning("_send_for_movie() @ 現在この機能は使われていません");
}

void MyShare::onStatus(const std::string& code, const std::string& level) {
    // level: activity type + "::" + error text
    logDebug(code + "::" + level);
    // The level is not examined, so the game resumes however the sheet was closed.
    if (code == "share:closed") {
        if (MainShori* hub = MainShori::instance()) hub->activate();
    }
}

}  // namespace city
