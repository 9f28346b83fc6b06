#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Utility.h"
#include "runtime/Point.h"

namespace rt {
class BitmapData;
class DisplayObject;
class TextField;
}  // namespace rt

namespace city {

/// The game's own text, number, display and link helpers (most superseded by `Str`, `Random` and
/// `SysUtil`, kept working). Links go through rt::Browser and read the app server and the app's
/// names from `Main`; without an application object they open nothing.
class MyUtil {
public:
    /// Thousands commas in the whole-number part (deprecated 2023/08/22: use Str::numberFormat).
    static std::string numberFormat(double n);
    /// Hours, minutes and seconds as texts of at least two digits; all "00" for 0 or less
    /// (deprecated 2023/08/22: use Str::secToTimeString).
    static std::array<std::string, 3> secToArray(int32_t seconds);
    /// A whole number of [nMin, nMax], equally likely (deprecated 2023/08/22: use Random::range).
    static int32_t xGetRandom(int32_t nMin, int32_t nMax);
    /// Same as Utility::trim (deprecated 2023/08/22: use Str::trim or Str::trimLineBreaks).
    static std::string trim(std::string_view str);
    /// "-" for negatives, the last `keta` integer digits zero-padded, then the fraction if any
    /// (deprecated 2023/08/22: use Str::zeroPadding).
    static std::string formatZero(double n, int keta);
    /// The number text with 万, 億, 兆, 京, 垓 after every four digits from the right.
    static std::string numberFormatJP(double n);
    /// ASCII digits to full-width digits (deprecated 2023/08/22: use Str::halfToFull).
    static std::string Han2Zen(std::string_view str);
    /// The stage coordinates of the object's origin (deprecated 2023/08/22).
    static rt::Point getGlobalPoint(const rt::DisplayObject& obj);
    /// A transparent copy of the picture scaled by `scale` (size cut to whole pixels) (deprecated 2023/11/01).
    static std::shared_ptr<rt::BitmapData> createReSizeBitmapData(const rt::BitmapData& bitmapData, double scale);
    /// An opaque black picture of (width x scale) by (height x scale) with `mc` drawn moved by
    /// (-posX, -posY), then scaled (deprecated 2023/11/01).
    static std::shared_ptr<rt::BitmapData> movieClipToBitmapData(rt::DisplayObject& mc, double posX, double posY,
                                                                 double width, double height, double scale);
    /// The press brightness: darker below 0 (multipliers 1 + l), lighter above (1 - l, offsets 255 l);
    /// the object's alpha is kept.
    static void meidoChange(rt::DisplayObject& obj, double lightness);
    /// One parser row of the field's text trimmed with Str::trim.
    static std::vector<std::string> textFieldToArray(const rt::TextField& textField, std::string_view kugiri,
                                                     int pos = 1);
    /// The master-text parser over the field's text: lines cut at carriage returns, the text and each
    /// line trimmed with Str::trim.
    static TextTable textFieldToArrayArray(const rt::TextField& textField, std::string_view kugiri, int pos1 = 1,
                                           int pos2 = 1);
    /// True when the runtime's language code is "ja".
    static bool checkJP();
    /// Opens `url` in the system browser, ignoring failures (deprecated 2023/11/01: use SysUtil::openUrl).
    static void webOpen(std::string_view url);
    /// Opens the app server's review page (deprecated 2021/10/21: use SysUtil::openReview).
    static void _review();
    /// Opens the app server's LINE share page with the share text of `str` (deprecated 2021/10/21).
    static void _line(std::string_view str);
    /// Opens the app server's Facebook share page with `in_msg` (deprecated 2021/10/21).
    static void _fb(std::string_view in_msg);
    /// Open the LINE chat list, the Twitter post screen, the Facebook messaging screen and the
    /// Instagram app by their address schemes (deprecated 2021/10/21: use SysUtil::openShare).
    static void _line_kidou();
    static void _tw_kidou();
    static void _fb_kidou();
    static void _insta_kidou();
    /// Opens the app server's friend page (deprecated 2021/10/21: use SysUtil::openLineFriend).
    static void _line_friend();
    /// Sets the field's text to the share text: the app name, `str` when not empty, "アプリ→" and the
    /// store link, each followed by a line break.
    static void setShare(rt::TextField& textFiled, std::string_view str);
    /// Puts the field's text on the clipboard, its first carriage return turned into a line feed.
    static void copyShare(const rt::TextField& textField);
    /// Milliseconds from `prevTime` (epoch ms) to now, never below 0; 0 for a negative `prevTime`
    /// (deprecated 2023/11/01).
    static double getElapsedTime(double prevTime);
};

}  // namespace city
