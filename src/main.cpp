// Entry point of the game program: parses the command line, starts the runtime and shows the first scene.
#include <cstdio>
#include <memory>

#include "runtime/Player.h"
#include "runtime/ProgramOptions.h"
#include "runtime/TestScene.h"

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
    rt::Player player(parsed.options);
    if (!player.start()) {
        std::fprintf(stderr, "polkamore: %s\n", player.error().c_str());
        return 1;
    }
    // Until the application object exists: a plain test scene.
    auto scene = std::make_shared<rt::TestScene>();
    scene->build();
    player.stage().addChild(scene);
    return player.run();
}
