#pragma once
#include <optional>
#include <string>

namespace city {

/// Which platform the application runs on and, on iOS, which model: every answer is derived from
/// the runtime's operating-system and manufacturer strings, read once per run and cached.
class Device {
public:
    /// Version of the class, shown by `INFO`.
    static constexpr const char* VERSION = "0.6.0";

    /// "ios", "android", "windows" or "other"; the manufacturer string decides before the OS string.
    static std::string osName();
    /// True on iOS (iPhone and iPad).
    static bool isIos() { return osName() == OS_IOS; }
    /// True on Android.
    static bool isAndroid() { return osName() == OS_ANDROID; }
    /// True on the desktop development build.
    static bool isWindows() { return osName() == OS_WINDOWS; }
    /// True on an iPad.
    static bool isIpad();
    /// The OS version word ("-1" off iOS and Windows or without an OS string); empty when the
    /// OS string has too few words (asked again next time).
    static std::optional<std::string> osVersion();
    /// The model name on iOS ("unknown" for an unlisted identifier); empty elsewhere.
    static std::optional<std::string> hardware();
    /// On iOS whether the model has a notch; false elsewhere.
    static bool hasNotch();
    /// On iOS whether the model has a dynamic island; false elsewhere.
    static bool hasDynamicIsland();
    /// Writes the listing of every answer to the debug console.
    static void INFO();
    /// Forgets every cached answer and the runtime's strings (tests that switch the device profile).
    static void reset();

protected:
    static constexpr const char* OS_IOS = "ios";
    static constexpr const char* OS_ANDROID = "android";
    static constexpr const char* OS_WINDOWS = "windows";
    static constexpr const char* OS_OTHER = "other";
};

}  // namespace city
