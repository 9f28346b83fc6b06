/*
 * Turns the argument list into a ProgramOptions value in one left-to-right pass, or into an error
 * text that ends with the usage lines. Options that take a value pull the next argument through
 * one shared lambda, and numbers must pass a strict whole-string check. The first bad argument
 * ends the pass. Nothing is printed or opened here, so acting on ok, error and help is left to the
 * caller.
 */
#include "runtime/ProgramOptions.h"

#include <cerrno>
#include <cstdlib>

namespace rt {

namespace {

bool toLong(const std::string& s, long& out) {
    // strtol would read an empty string as 0 with end at the terminator, so it is refused first.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so a stale value would fail a good
    // number.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace

std::string ProgramOptions::usage() {
    return "usage: polkamore [--headless] [--frames N] [--storage DIR] [--device desktop|ios|android]\n"
           "                 [--screen WxH] [--input SCRIPT] [--screenshot FRAME:FILE]...\n";
}

ProgramOptions::Parsed ProgramOptions::parse(int argc, const char* const* argv) {
    Parsed r;
    ProgramOptions& o = r.options;
    auto fail = [&](const std::string& why) {
        r.ok = false;
        r.error = "polkamore: " + why + "\n" + usage();
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            // Moving i past the value keeps the loop from reading it as an option.
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !toLong(v, n) || n < 1) return fail("--frames needs a whole number of 1 or more");
            o.frames = n;
        } else if (a == "--storage") {
            if (!value(v) || v.empty()) return fail("--storage needs a directory");
            o.storageDir = v;
        } else if (a == "--device") {
            if (!value(v)) return fail("--device needs desktop, ios or android");
            if (v == "desktop") {
                o.device = DeviceProfile::Kind::Desktop;
            } else if (v == "ios") {
                o.device = DeviceProfile::Kind::Ios;
            } else if (v == "android") {
                o.device = DeviceProfile::Kind::Android;
            } else {
                return fail("unknown device \"" + v + "\" (desktop, ios or android)");
            }
        } else if (a == "--screen") {
            // A missing value and a missing x both end as npos. For 750x1334, x is 3, giving 750
            // and 1334; 750x leaves an empty height, which toLong refuses.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            long w = 0, h = 0;
            if (x == std::string::npos || !toLong(v.substr(0, x), w) || !toLong(v.substr(x + 1), h) || w < 1 || h < 1 ||
                w > 16384 || h > 16384) {
                return fail("--screen needs WxH in pixels, e.g. 750x1334");
            }
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (a == "--input") {
            if (!value(v) || v.empty()) return fail("--input needs a script file");
            o.inputScript = v;
        } else if (a == "--screenshot") {
            const size_t c = value(v) ? v.find(':') : std::string::npos;
            long f = 0;
            // The first colon splits, so FILE may hold more; 10: has c + 1 equal to the size and
            // fails.
            if (c == std::string::npos || !toLong(v.substr(0, c), f) || f < 1 || c + 1 >= v.size()) {
                return fail("--screenshot needs FRAME:FILE, e.g. 10:shot.png");
            }
            o.screenshots.emplace_back(f, v.substr(c + 1));
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    r.ok = true;
    return r;
}

}  // namespace rt
