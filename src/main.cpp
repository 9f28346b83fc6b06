// Entry point of the game program: parses the command line, starts the runtime and shows the first scene.
#include <cstdio>
#include <memory>

#include "app/Main.h"
#include "frameloft/utility/Random.h"
#include "runtime/Browser.h"
#include "runtime/Files.h"
#include "runtime/HttpClient.h"
#include "runtime/Player.h"
#include "runtime/ProgramOptions.h"
#include "services/SysUtil.h"

int main(int argc, char** argv) {
    const rt::ProgramOptions::Parsed parsed = rt::ProgramOptions::parse(argc, argv);
    if (!parsed.ok) {
        std::fputs(parsed.error.c_str(), stderr);
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(rt::ProgramOptions::usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.options.storageDir.empty()) rt::Files::setStorageDir(parsed.options.storageDir);
    rt::Player player(parsed.options);
    if (!player.start()) {
        std::fprintf(stderr, "polkamore: %s\n", player.error().c_str());
        return 1;
    }
    // Only the window build opens the browser; off-screen runs only log the address.
    if (!parsed.options.headless) rt::Browser::setLaunchEnabled(true);
    if (parsed.options.headless) city::SysUtil::setUrlOpener(city::SysUtil::logUrl);
    // Off-screen runs replay: like their virtual clock, their random choices (clouds, airships, news)
    // start from a fixed seed, so one script on one storage folder gives the same run every time.
    if (parsed.options.headless) city::Random::seed(1);
    const std::shared_ptr<city::Main> app = city::Main::create(player.stage());
    const int code = player.run();
    // The stores were saved on the way out; transfers still waiting for the network are left behind.
    rt::HttpClient::abandonPending();
    return code;
}
