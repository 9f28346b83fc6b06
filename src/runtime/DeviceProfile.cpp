/*
 * Builds the sets of platform facts the runtime can report and holds the one in force. The
 * factories take the screen size from the caller, while the language is read from the environment
 * as the object is made.
 */
#include "runtime/DeviceProfile.h"

#include <cstdlib>

namespace rt {

namespace {
DeviceProfile& slot() {
    // Built on first use and kept, so a later change to the environment does not reach it.
    static DeviceProfile p = DeviceProfile::desktop();
    return p;
}
}  // namespace

DeviceProfile DeviceProfile::desktop(int w, int h) {
    DeviceProfile p;
    p.kind = Kind::Desktop;
    p.os = "Windows 10 (Linux desktop build)";
    p.manufacturer = "Polkamore Desktop";
    p.screenResolutionX = w;
    p.screenResolutionY = h;
    p.screenDPI = 96;
    return p;
}

DeviceProfile DeviceProfile::ios(int w, int h) {
    DeviceProfile p;
    p.kind = Kind::Ios;
    p.os = "iPhone OS 17.4 iPhone15,2";
    p.manufacturer = "Polkamore iOS";
    p.screenResolutionX = w;
    p.screenResolutionY = h;
    p.screenDPI = 460;
    return p;
}

DeviceProfile DeviceProfile::android(int w, int h) {
    DeviceProfile p;
    p.kind = Kind::Android;
    p.os = "Linux 5.15 Android 14";
    p.manufacturer = "Polkamore Android";
    p.screenResolutionX = w;
    p.screenResolutionY = h;
    p.screenDPI = 420;
    return p;
}

std::string DeviceProfile::systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (!v || !*v) continue;
        std::string code(v);
        // "ja_JP.UTF-8" becomes "ja"; with no separator the search gives npos and the whole text
        // stays.
        code = code.substr(0, code.find_first_of("_.@"));
        // The first non-empty variable decides: LC_ALL=C gives "en" whatever LANG says.
        if (code.empty() || code == "C" || code == "POSIX") return "en";
        for (char& c : code)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return code;
    }
    return "en";
}

const char* DeviceProfile::kindName() const {
    switch (kind) {
        case Kind::Desktop:
            return "desktop";
        case Kind::Ios:
            return "ios";
        case Kind::Android:
            return "android";
    }
    return "desktop";
}

const DeviceProfile& DeviceProfile::current() {
    return slot();
}

void DeviceProfile::setCurrent(const DeviceProfile& p) {
    // Copies into the same object, so references handed out by current() see the new values.
    slot() = p;
}

}  // namespace rt
