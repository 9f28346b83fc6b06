/*
 * Stateless helpers that format numbers and times, parse text fields, copy and tint display
 * objects, and open links. The links to the app server share one path: appServer builds the
 * address from Main, HttpForm adds the parameters where there are any, and openIfAny passes a
 * non-empty result to webOpen. The app launchers go straight to webOpen with fixed addresses and
 * need no Main.
 */
#include "app/MyUtil.h"

#include <cmath>

#include "app/Main.h"
#include "app/Utility.h"
#include "frameloft/utility/Random.h"
#include "frameloft/utility/Str.h"
#include "runtime/BitmapData.h"
#include "runtime/Browser.h"
#include "runtime/Clipboard.h"
#include "runtime/Clock.h"
#include "runtime/DeviceProfile.h"
#include "runtime/HttpForm.h"
#include "runtime/TextField.h"

namespace city {

std::string MyUtil::numberFormat(double n) {
    return Str::numberFormat(n);
}

std::array<std::string, 3> MyUtil::secToArray(int32_t seconds) {
    if (seconds <= 0) return {"00", "00", "00"};
    // 3725 seconds give 1 hour and a rest of 125, so "01", "02", "05". Hours are not wrapped into
    // days: 360000 seconds give "100" for the hours.
    const int32_t h = seconds / 3600;
    const int32_t rest = seconds % 3600;
    auto two = [](int32_t v) {
        std::string s;
        if (v < 10) s += '0';
        s += std::to_string(v);
        return s;
    };
    return {two(h), two(rest / 60), two(rest % 60)};
}

int32_t MyUtil::xGetRandom(int32_t nMin, int32_t nMax) {
    const double span = static_cast<double>(nMax) - static_cast<double>(nMin) + 1.0;
    // An empty or reversed range ends here with nMin. For 3 to 5 the span is 3, and a draw of 0.7
    // gives 2.1, cut to 2, so the result is 5.
    if (span <= 1.0) return nMin;
    return static_cast<int32_t>(std::trunc(Random::next() * span)) + nMin;
}

std::string MyUtil::trim(std::string_view str) {
    return Utility::trim(str);
}

std::string MyUtil::formatZero(double n, int keta) {
    if (keta < 1) keta = 1;
    std::string out = n < 0 ? "-" : "";
    const double a = std::fabs(n);
    // The sign is already written, so only the magnitude is padded and cut: -7.5 with keta 3
    // becomes "-007.5", while 12345 keeps only "345". Padding first guarantees at least keta
    // characters, so the subtraction for substr cannot wrap.
    std::string whole = Str::numberText(std::trunc(a));
    if (static_cast<int>(whole.size()) < keta) whole.insert(0, static_cast<size_t>(keta) - whole.size(), '0');
    out += whole.substr(whole.size() - static_cast<size_t>(keta));
    const std::string text = Str::numberText(a);
    const size_t dot = text.find('.');
    // In exponent notation the dot belongs to the mantissa, so no fraction is added then.
    if (dot != std::string::npos && text.find('e') == std::string::npos) out += text.substr(dot);
    return out;
}

std::string MyUtil::numberFormatJP(double n) {
    static const char* const units[] = {"万", "億", "兆", "京", "垓"};
    std::string text = Str::numberText(n);
    // This one value is shown as 9999兆9999億9999万9999 instead of with a 京 group.
    if (text == "10000000000000000") text = "9999999999999999";
    std::string out;
    const size_t len = text.size();
    for (size_t i = 0; i < len; ++i) {
        out += text[i];
        const size_t rest = len - 1 - i;  // characters to the right of this one
        // In 123456789 the 1 has eight digits to its right, so boundary 2 adds 億, and the 5 has
        // four, adding 万: 1億2345万6789. Groups of zeros are written out too, and beyond 垓 no
        // further unit is added.
        if (rest > 0 && rest % 4 == 0) {
            const size_t boundary = rest / 4;  // 1 = first four from the right
            if (boundary <= 5) out += units[boundary - 1];
        }
    }
    return out;
}

std::string MyUtil::Han2Zen(std::string_view str) {
    std::string out;
    for (char c : str) {
        // Working byte by byte is enough because the bytes of a multi-byte UTF-8 character are all
        // above the ASCII range. A '7' becomes EF BC 97.
        if (c >= '0' && c <= '9') {
            out += "\xEF\xBC";  // U+FF10..U+FF19
            out += static_cast<char>(0x90 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

double MyUtil::getElapsedTime(double prevTime) {
    if (prevTime < 0) return 0;
    const double d = static_cast<double>(rt::wallTimeMs()) - prevTime;
    // The wall clock can be set back, which would make the difference negative.
    return d > 0 ? d : 0;
}

namespace {

// "https://" + the app server + `path`; empty without an application object.
std::string appServer(std::string_view path) {
    // The path is appended without a separator, so it has to begin with a slash.
    const Main* app = Main::getInstance();
    if (!app) return {};
    return "https://" + app->domain + std::string(path);
}

void openIfAny(const std::string& url) {
    if (!url.empty()) MyUtil::webOpen(url);
}

}  // namespace

rt::Point MyUtil::getGlobalPoint(const rt::DisplayObject& obj) {
    return obj.localToGlobal({0, 0});
}

std::shared_ptr<rt::BitmapData> MyUtil::createReSizeBitmapData(const rt::BitmapData& bitmapData, double scale) {
    // The casts drop fractions: a width of 15 at scale 0.5 gives 7 pixels. The fill has alpha 0,
    // so pixels the drawing leaves untouched stay transparent.
    auto out = std::make_shared<rt::BitmapData>(static_cast<int>(bitmapData.width() * scale),
                                                static_cast<int>(bitmapData.height() * scale), true, 0x00FFFFFF);
    out->draw(bitmapData, rt::Matrix(scale, 0, 0, scale, 0, 0));
    return out;
}

std::shared_ptr<rt::BitmapData> MyUtil::movieClipToBitmapData(rt::DisplayObject& mc, double posX, double posY,
                                                              double width, double height, double scale) {
    auto out = std::make_shared<rt::BitmapData>(static_cast<int>(width * scale), static_cast<int>(height * scale),
                                                false, 0xFF000000);
    // The matrix scales before it moves, so the offsets are scaled too: with posX 40 and scale 2,
    // the point 40 lands at 80 - 80 = 0.
    out->draw(mc, rt::Matrix(scale, 0, 0, scale, -posX * scale, -posY * scale));
    return out;
}

void MyUtil::meidoChange(rt::DisplayObject& obj, double lightness) {
    rt::ColorTransform ct;
    // At -0.3 each channel is multiplied by 0.7. At 0.2 it is multiplied by 0.8 and raised by 51,
    // so 100 becomes 131 and 255 stays 255.
    if (lightness < 0) {
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 + lightness;
    } else {
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - lightness;
        ct.redOffset = ct.greenOffset = ct.blueOffset = 255 * lightness;
    }
    // The transform is built from scratch, so without this line a translucent object would be
    // given full alpha.
    ct.alphaMultiplier = obj.alpha();
    obj.setColorTransform(ct);
}

std::vector<std::string> MyUtil::textFieldToArray(const rt::TextField& textField, std::string_view kugiri, int pos) {
    return Utility::getStringToArray(Str::trim(textField.text()), kugiri, pos);
}

TextTable MyUtil::textFieldToArrayArray(const rt::TextField& textField, std::string_view kugiri, int pos1, int pos2) {
    // The master-text parser with the text field's line break ("\r") and Str::trim.
    TextTable table(static_cast<size_t>(pos1 > 0 ? pos1 : 0));
    const std::string text = Str::trim(textField.text());
    if (text.empty()) return table;
    size_t at = 0;
    // After the last line at becomes size + 1, which ends the loop.
    while (at <= text.size()) {
        size_t end = text.find('\r', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        if (line.empty()) break;  // the first exactly empty line ends the table
        std::vector<std::string> row(static_cast<size_t>(pos2 > 0 ? pos2 : 0));
        const std::string trimmed = Str::trim(line);
        for (std::string_view field : Utility::getStringToArray(trimmed, kugiri, 0)) {
            // The first empty field ends the row, so fields after a gap are dropped.
            if (field.empty()) break;
            row.emplace_back(field);
        }
        table.push_back(std::move(row));
        at = end + 1;
    }
    return table;
}

bool MyUtil::checkJP() {
    return rt::DeviceProfile::current().language == "ja";
}

void MyUtil::webOpen(std::string_view url) {
    rt::Browser::openURL(url);  // a failure to open is ignored
}

void MyUtil::_review() {
    const Main* app = Main::getInstance();
    if (!app) return;
    openIfAny(rt::HttpForm{{"app_id", std::to_string(app->appID)}}.appendTo(appServer("/api_v1/review.php")));
}

void MyUtil::_line(std::string_view str) {
    const Main* app = Main::getInstance();
    if (!app) return;
    // Unlike setShare, this keeps the line for str even when it is empty, and links by appPrefix
    // instead of scheme.
    const std::string share = app->appName + "\n" + std::string(str) + "\nアプリ→" + appServer("/qm-" + app->appPrefix);
    openIfAny(rt::HttpForm{{"in_msg", share}}.appendTo(appServer("/api_v1/line_ver2.php")));
}

void MyUtil::_fb(std::string_view in_msg) {
    const Main* app = Main::getInstance();
    if (!app) return;
    const rt::HttpForm q{{"app_id", std::to_string(app->appID)}, {"fb_ins", "1"}, {"in_msg", std::string(in_msg)}};
    openIfAny(q.appendTo(appServer("/api_v1/fb.php")));
}

void MyUtil::_line_kidou() {
    webOpen("line://nv/chat");
}

void MyUtil::_tw_kidou() {
    webOpen("twitter://post?message=");
}

void MyUtil::_fb_kidou() {
    webOpen("fb://messaging");
}

void MyUtil::_insta_kidou() {
    webOpen("instagram://app");
}

void MyUtil::_line_friend() {
    const Main* app = Main::getInstance();
    if (!app) return;
    openIfAny(appServer("/qm-friend?" + std::to_string(app->appID) + "-banner"));
}

void MyUtil::setShare(rt::TextField& textFiled, std::string_view str) {
    const Main* app = Main::getInstance();
    if (!app) return;
    std::string text = app->appName + "\n";
    if (!str.empty()) text += std::string(str) + "\n";
    text += "アプリ→" + appServer("/" + app->scheme) + "\n";
    textFiled.setText(text);
}

void MyUtil::copyShare(const rt::TextField& textField) {
    std::string text = textField.text();
    // Only the local copy is changed; the field keeps its text.
    if (const size_t cr = text.find('\r'); cr != std::string::npos) text[cr] = '\n';
    rt::Clipboard::setText(text);
}

}  // namespace city
