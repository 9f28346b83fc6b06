#pragma once
#include <string>
#include <utility>
#include <vector>

#include "runtime/DeviceProfile.h"

namespace rt {

/// The command line:
/// polkamore [--headless] [--frames N] [--storage DIR] [--device desktop|ios|android] [--screen WxH]
///           [--input SCRIPT] [--screenshot FRAME:FILE]...
struct ProgramOptions {
    /// Render off-screen on a virtual clock.
    bool headless = false;
    /// Stop after this many loop iterations (frames); -1: no limit (headless default 100).
    long frames = -1;
    /// App storage directory override ("" for the default).
    std::string storageDir;
    DeviceProfile::Kind device = DeviceProfile::Kind::Desktop;
    /// Reported screen size in pixels (0: the profile's default).
    int screenWidth = 0;
    int screenHeight = 0;
    /// Input script file ("" for none).
    std::string inputScript;
    /// PNG screenshots to take after the given frames are drawn.
    std::vector<std::pair<long, std::string>> screenshots;
    /// `--help` was given.
    bool help = false;

    /// Result of parsing: options, or an error message for the user.
    struct Parsed;
    /// Parses argv (argv[0] is the program name).
    static Parsed parse(int argc, const char* const* argv);
    /// The usage text.
    static std::string usage();
};

struct ProgramOptions::Parsed {
    bool ok = false;
    std::string error;
    ProgramOptions options;
};

}  // namespace rt
