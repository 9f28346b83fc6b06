#pragma once
#include <string>

namespace rt {

/// The device the runtime reports to the game: platform strings, screen and density.
///
/// The Linux program is the desktop build, which the game treats as its desktop (Windows)
/// host: the desktop profile's OS string therefore starts with "Windows". The iOS and Android
/// profiles let tests run the device paths; their manufacturer strings contain "iOS" / "Android".
struct DeviceProfile {
    enum class Kind { Desktop, Ios, Android };

    Kind kind = Kind::Desktop;
    /// Operating-system string, e.g. "iPhone OS 17.4 iPhone15,2" (third word: the version).
    std::string os;
    /// Manufacturer string, e.g. "Polkamore iOS".
    std::string manufacturer;
    /// Screen size in device pixels.
    int screenResolutionX = 0;
    int screenResolutionY = 0;
    /// Pixels per inch.
    double screenDPI = 96;
    /// The user's language code, e.g. "ja" or "en" (the factories take the host's, see systemLanguage).
    std::string language = systemLanguage();

    /// The desktop profile with a screen of w x h pixels.
    static DeviceProfile desktop(int w = 1920, int h = 1080);
    /// An iPhone (machine identifier "iPhone15,2") with a screen of w x h pixels.
    static DeviceProfile ios(int w = 1170, int h = 2532);
    /// An Android phone with a screen of w x h pixels.
    static DeviceProfile android(int w = 1080, int h = 2400);
    /// The host's language code: the part before "_", "." or "@" of the first set of LC_ALL,
    /// LC_MESSAGES and LANG, lower-cased; "en" when none is set or it is "C" or "POSIX".
    static std::string systemLanguage();
    /// "desktop", "ios" or "android".
    const char* kindName() const;

    /// The profile the runtime reports (desktop until set).
    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& p);
};

}  // namespace rt
