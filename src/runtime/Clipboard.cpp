#include "runtime/Clipboard.h"

#include <SDL.h>

namespace rt {

namespace {

struct State {
    std::string text;    // the in-memory clipboard
    bool inSdl = false;  // the last text set went to SDL's clipboard
};

State& state() {
    static State s;
    return s;
}

bool sdlUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

void Clipboard::setText(std::string_view text) {
    State& s = state();
    s.text = std::string(text);
    s.inSdl = sdlUp() && SDL_SetClipboardText(s.text.c_str()) == 0;
}

std::string Clipboard::text() {
    const State& s = state();
    if (!sdlUp()) return s.text;
    if (SDL_HasClipboardText()) {
        if (char* t = SDL_GetClipboardText()) {
            std::string out(t);
            SDL_free(t);
            return out;
        }
    }
    // Empty in SDL: emptied by another program, or our text never reached it.
    return s.inSdl ? std::string() : s.text;
}

bool Clipboard::hasText() {
    return !text().empty();
}

}  // namespace rt
