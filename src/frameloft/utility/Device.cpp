/*
 * Answers platform questions from two runtime strings, the OS and the manufacturer. Each answer is
 * worked out on first use and kept in one process-wide Cache. Later answers build on earlier ones:
 * osName() comes first, isIpad() relies on it, osVersion() and hardware() rely on both, and the
 * notch and island checks rely on hardware(). Emptying the cache with reset() makes the whole
 * chain run again.
 */
#include "frameloft/utility/Device.h"

#include <regex>
#include <sstream>
#include <vector>

#include "frameloft/core/Log.h"
#include "frameloft/utility/IosHardware.h"
#include "runtime/DeviceProfile.h"
#include "runtime/RtLog.h"

namespace city {
namespace {

// An empty optional means not worked out yet. isIpad has no such state, so it is meaningful only
// once osName has been filled.
struct Cache {
    std::optional<std::string> orgOs, orgManufacturer;
    std::optional<std::string> osName, osVersion, hardware;
    std::optional<std::string> hasNotch, hasDynamicIsland;
    bool isIpad = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

const std::string& orgOs() {
    Cache& c = cache();
    if (!c.orgOs) c.orgOs = rt::DeviceProfile::current().os;
    return *c.orgOs;
}

const std::string& orgManufacturer() {
    Cache& c = cache();
    if (!c.orgManufacturer) c.orgManufacturer = rt::DeviceProfile::current().manufacturer;
    return *c.orgManufacturer;
}

bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

/// Words separated by single blanks (empty words kept, as a plain split does).
std::vector<std::string> splitBlanks(const std::string& s) {
    // Yields one word more than there are blanks: "a b " gives "a", "b" and "", and an empty
    // string gives one empty word.
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(' ', start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}

}  // namespace

std::string Device::osName() {
    Cache& c = cache();
    if (!c.osName) {
        const std::string& man = orgManufacturer();
        const std::string& os = orgOs();
        // The manufacturer is tested first, so "Windows" in the OS string counts only when the
        // manufacturer names neither iOS nor Android.
        if (has(man, "iOS")) {
            c.osName = OS_IOS;
            if (has(os, "iPadOS")) c.isIpad = true;
        } else if (has(man, "Android")) {
            c.osName = OS_ANDROID;
        } else if (has(os, "Windows")) {
            c.osName = OS_WINDOWS;
        } else {
            c.osName = OS_OTHER;
        }
    }
    return *c.osName;
}

bool Device::isIpad() {
    // isIos() must run first, because the osName() call inside it is what sets the cached flag.
    return isIos() && cache().isIpad;
}

std::optional<std::string> Device::osVersion() {
    Cache& c = cache();
    if (c.osVersion) return c.osVersion;
    size_t word = 0;  // counted from 1; 0: no version on this platform
    // "iPhone OS 17.1" has its version in word 3, "iPadOS 17.1" and "Windows 10" have it in word
    // 2.
    if (isIos())
        word = isIpad() ? 2 : 3;
    else if (isWindows())
        word = 2;
    if (word == 0) {
        c.osVersion = "-1";
        return c.osVersion;
    }
    // Only iOS can get here with an empty string, since Windows is recognised by its OS string.
    // The cached "-1" keeps the error from being logged again on each call.
    if (orgOs().empty()) {
        // Without an OS string there is nothing to split: the failure, where it happened, and the error.
        Log::logError("Device", "OS バージョンの取得に失敗。");
        Log::logError("Device", "at Device::osVersion()");
        rt::logLine("Error: no OS string");
        c.osVersion = "-1";
        return c.osVersion;
    }
    const std::vector<std::string> words = splitBlanks(orgOs());
    if (words.size() < word) return std::nullopt;
    c.osVersion = words[word - 1];
    return c.osVersion;
}

std::optional<std::string> Device::hardware() {
    if (!isIos()) return std::nullopt;
    Cache& c = cache();
    if (!c.hardware) {
        static const std::regex ipad("iPad[0-9]*,[0-9]*");
        static const std::regex iphone("iPhone[0-9]*,[0-9]*");
        std::smatch m;
        const std::string& os = orgOs();
        // The pattern requires a comma, so in "iPhone OS 17.1 iPhone14,5" the search passes over
        // the first "iPhone" and finds "iPhone14,5".
        if (std::regex_search(os, m, isIpad() ? ipad : iphone))
            c.hardware = IosHardware::find(m.str());
        else
            c.hardware = IosHardware::Unknown;
    }
    return c.hardware;
}

bool Device::hasNotch() {
    if (!isIos()) return false;
    Cache& c = cache();
    // hardware() holds a value whenever the platform is iOS, at least Unknown, so the dereference
    // is valid after the check above.
    if (!c.hasNotch) c.hasNotch = yesNo(IosHardware::hasNotch(*hardware()));
    return *c.hasNotch == "yes";
}

bool Device::hasDynamicIsland() {
    if (!isIos()) return false;
    Cache& c = cache();
    if (!c.hasDynamicIsland) c.hasDynamicIsland = yesNo(IosHardware::hasDynamicIsland(*hardware()));
    return *c.hasDynamicIsland == "yes";
}

void Device::INFO() {
    auto b = [](bool v) { return v ? "true" : "false"; };
    const std::string line(20, '=');
    std::ostringstream o;
    o << "\n" << line << "\n Device: " << VERSION << "\n" << line << "\n\n";
    o << "  osName    : " << osName() << "\n";
    o << "  osVersion : " << osVersion().value_or("null") << "\n\n";
    o << "  isAndroid : " << b(isAndroid()) << "\n";
    o << "  isIos     : " << b(isIos()) << "\n";
    o << "  isIpad    : " << b(isIpad()) << "\n";
    o << "  isWindows : " << b(isWindows()) << "\n\n";
    o << "  hardware         : " << hardware().value_or("null") << "\n";
    o << "  hasNotch         : " << b(hasNotch()) << "\n";
    o << "  hasDynamicIsland : " << b(hasDynamicIsland()) << "\n\n";
    o << "  os           : " << orgOs() << "\n";
    o << "  manufacturer : " << orgManufacturer() << "\n";
    rt::logLine(o.str());
}

void Device::reset() {
    cache() = Cache{};
}

}  // namespace city
