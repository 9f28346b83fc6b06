/*
 * Puts a cairo frame on screen through an SDL window and turns SDL's events into calls on the
 * input, keyboard, application and stage objects. `open` starts video and makes the window, then
 * `resize` settles where the frame's pixels live: in the window surface itself, or in a separate
 * image that `show` copies across. That choice, the pixel size and `shownAll_` are what `show` and
 * `toStage` rely on later. `pollEvents` can replace the frame surface in the middle of its loop,
 * so a pointer taken from `surface()` has to be fetched again afterwards.
 */
#include "runtime/WindowBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "runtime/KeyboardInput.h"
#include "runtime/NativeApplication.h"
#include "runtime/PointerInput.h"
#include "runtime/RtLog.h"
#include "runtime/Stage.h"

namespace rt {

// The frame may borrow the window's pixels, so it goes before the window, and the window goes
// before the video subsystem it lives in. The separate checks cover an `open` that failed halfway
// and left only some of these made.
WindowBackend::~WindowBackend() {
    if (surface_) cairo_surface_destroy(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowBackend::open(int width, int height, Stage& stage) {
    // Touches and mouse stay apart: the pointer input makes the mouse a touch point itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window surface is shown by the video driver itself, not through a software OpenGL
    // framebuffer (worker threads and an upload per frame). At normal priority the hint yields to
    // the environment, so SDL_FRAMEBUFFER_ACCELERATION=1 brings the framebuffer back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL counts subsystem starts, so `sdlStarted_` is set only after a success; an unmatched quit
    // in the destructor could take video away from another user of it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("window: cannot start video: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Fit the requested aspect into 90 % of the desktop.
    SDL_Rect usable{0, 0, 1280, 1024};
    // The result is not checked: if SDL cannot tell the bounds, the rectangle keeps the 1280x1024
    // set above.
    SDL_GetDisplayUsableBounds(0, &usable);
    // The 1.0 keeps a small request from being enlarged. For 640x960 on a usable 1280x1024 the
    // limits are 1.8 and 0.96, so fit is 0.96 and the window opens at 614x921.
    const double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
    const int w = std::max(64, int(width * fit)), h = std::max(64, int(height * fit));
    // With high DPI allowed the window can have more pixels than points, which is why `toStage`
    // and `followTextInput` convert between the two.
    window_ = SDL_CreateWindow("ポルカモア", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logError(std::string("window: cannot open: ") + SDL_GetError());
        return false;
    }
    // `textInput_` starts out false; without this call `followTextInput` would take the input for
    // stopped already and leave it running.
    SDL_StopTextInput();  // on until now; only a focused input field turns it on
    return resize(stage);
}

bool WindowBackend::resize(Stage& stage) {
    // SDL owns this surface and drops it when the window changes size, so it is fetched anew here
    // and not freed by this class.
    windowSurface_ = SDL_GetWindowSurface(window_);
    if (!windowSurface_ || SDL_ISPIXELFORMAT_INDEXED(windowSurface_->format->format) ||
        windowSurface_->format->BytesPerPixel != 4) {
        logError(std::string("window: no 32-bit window surface: ") + SDL_GetError());
        return false;
    }
    // Cleared before the early return below, because the window surface may be new even where the
    // frame surface is kept; the next `show` then covers the whole window.
    shownAll_ = false;
    const int pw = std::max(windowSurface_->w, 1), ph = std::max(windowSurface_->h, 1);
    // A window surface of the frame's own layout is drawn into directly: no copy per frame. Its
    // pixels stay between frames, so the frame's damage is all it needs shown.
    const SDL_PixelFormat& f = *windowSurface_->format;
    // The masks put red in bits 16-23, green in 8-15 and blue in 0-7, as cairo's ARGB32 does. A
    // surface that needs locking is ruled out because cairo draws at times when no lock is held,
    // and cairo takes only strides that are a multiple of 4.
    const bool direct = f.Rmask == 0x00FF0000 && f.Gmask == 0x0000FF00 && f.Bmask == 0x000000FF &&
                        !SDL_MUSTLOCK(windowSurface_) && windowSurface_->pixels && windowSurface_->w > 0 &&
                        windowSurface_->h > 0 && windowSurface_->pitch % 4 == 0;
    auto* pixels = static_cast<unsigned char*>(windowSurface_->pixels);
    // Size alone is not enough in direct mode: SDL can hand out other pixels at the same size, and
    // the kept cairo surface would still point at the old ones.
    if (pw == pixelW_ && ph == pixelH_ && surface_ && direct == direct_ &&
        (!direct || cairo_image_surface_get_data(surface_) == pixels))
        return true;
    // The new surface is made before the old one goes, so the renderer sees a surface of its own
    // (to be drawn whole) even when the window's pixels were made anew at the same size.
    cairo_surface_t* made =
        direct ? cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, pw, ph, windowSurface_->pitch)
               : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = made;
    direct_ = direct;
    // cairo reports a failed creation through an error surface, not a null pointer, so the status
    // is what has to be tested.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        logError("window: cannot create the frame surface");
        return false;
    }
    pixelW_ = pw;
    pixelH_ = ph;
    // The stage is given pixels, not window points, so `stageToWindow` yields pixels as well; both
    // conversions below depend on that.
    stage.setWindowSize(pw, ph);
    return true;
}

// Goes from points to pixels, then back through the stage's own transform. In a window 800 points
// and 1600 pixels wide, x 100 becomes pixel 200; with a stage scale of 2 and no margin that is
// stage x 100.
void WindowBackend::toStage(const Stage& stage, double wx, double wy, double& sx, double& sy) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const double px = wx * pixelW_ / std::max(ww, 1), py = wy * pixelH_ / std::max(wh, 1);
    const Point p = stage.stageToWindow().inverted().transformPoint({px, py});
    sx = p.x;
    sy = p.y;
}

void WindowBackend::followTextInput(const KeyboardInput& keys, const Stage& stage) {
    const bool want = keys.target() != nullptr;
    if (want) {
        // The field's box in window points, for the input method's candidate window.
        const Rectangle r = stage.stageToWindow().transformRect(keys.targetBounds());
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // Here the way is from pixels to points: with 1600 pixels over 800 points the factor is
        // 0.5, and a field at pixel 300 is reported at 150.
        const double sx = double(ww) / std::max(pixelW_, 1), sy = double(wh) / std::max(pixelH_, 1);
        auto clampTo = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
        SDL_Rect rect{clampTo(r.x * sx, ww), clampTo(r.y * sy, wh), clampTo(r.width * sx, ww),
                      clampTo(r.height * sy, wh)};
        // The rectangle is sent when it has moved, and on each start even if unchanged, so it is
        // in place before the input method opens.
        if (!textInput_ || rect.x != textRect_.x || rect.y != textRect_.y || rect.w != textRect_.w ||
            rect.h != textRect_.h) {
            textRect_ = rect;
            SDL_SetTextInputRect(&textRect_);
        }
        if (!textInput_) SDL_StartTextInput();
    } else if (textInput_) {
        SDL_StopTextInput();
    }
    textInput_ = want;
}

// Empties SDL's queue in one call. Text input is settled after the loop, so the field that has the
// focus once these events are handled decides, not the one from before them.
void WindowBackend::pollEvents(PointerInput& input, KeyboardInput& keys, NativeApplication& app, Stage& stage) {
    if (app.systemIdleMode() == "keepAwake") {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    SDL_Event ev;
    double sx = 0, sy = 0;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                app.requestExit();
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        app.requestActivate();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        app.requestDeactivate();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        app.requestExit();
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        input.pointerLeft();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // A resize by the user brings both events; the second normally finds the
                        // size and pixels unchanged and keeps the surface made for the first.
                        resize(stage);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        show({}, true);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes out of touches are dropped, as the finger cases
                // below already report them; otherwise one tap would count as two presses.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                toStage(stage, ev.button.x, ev.button.y, sx, sy);
                input.mouseDown(sx, sy);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                toStage(stage, ev.button.x, ev.button.y, sx, sy);
                input.mouseUp(sx, sy);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                toStage(stage, ev.motion.x, ev.motion.y, sx, sy);
                input.mouseMove(sx, sy);
                break;
            case SDL_MOUSEWHEEL: {
                if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                int mx = 0, my = 0;
                // The wheel position comes from the current mouse state, in window points like the
                // button events.
                SDL_GetMouseState(&mx, &my);
                toStage(stage, mx, my, sx, sy);
                // A flipped wheel reports the opposite sign, so -1 becomes 1 and `wheel` gets one
                // convention.
                const int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
                input.wheel(sx, sy, notches);
                break;
            }
            case SDL_TEXTINPUT:
                keys.text(ev.text.text);
                break;
            case SDL_KEYDOWN: {
                static constexpr std::pair<SDL_Keycode, KeyboardInput::Key> kEditing[] = {
                    {SDLK_BACKSPACE, KeyboardInput::Key::Backspace}, {SDLK_DELETE, KeyboardInput::Key::Delete},
                    {SDLK_LEFT, KeyboardInput::Key::Left},           {SDLK_RIGHT, KeyboardInput::Key::Right},
                    {SDLK_HOME, KeyboardInput::Key::Home},           {SDLK_END, KeyboardInput::Key::End},
                };
                // Key repeats are not filtered, so a held Backspace keeps deleting. Keys outside
                // the table do nothing here; characters arrive through SDL_TEXTINPUT.
                for (const auto& [sym, key] : kEditing)
                    if (ev.key.keysym.sym == sym) keys.key(key);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                // Finger positions run from 0 to 1 across the window: 0.25 in a window 800 points
                // wide is point 200.
                toStage(stage, ev.tfinger.x * ww, ev.tfinger.y * wh, sx, sy);
                auto it = fingers_.find(ev.tfinger.fingerId);
                if (ev.type == SDL_FINGERDOWN) {
                    // SDL's finger ids are mapped to small numbers from 1. If fingers 1 and 2 are
                    // down and 1 lifts, the next gets 3; numbering restarts at 1 once no finger is
                    // left. Moves and lifts of an unknown finger are ignored.
                    if (it == fingers_.end()) it = fingers_.emplace(ev.tfinger.fingerId, nextFinger_++).first;
                    input.touchDown(it->second, sx, sy);
                } else if (it != fingers_.end()) {
                    if (ev.type == SDL_FINGERMOTION) {
                        input.touchMove(it->second, sx, sy);
                    } else {
                        input.touchUp(it->second, sx, sy);
                        fingers_.erase(it);
                        if (fingers_.empty()) nextFinger_ = 1;
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    followTextInput(keys, stage);
}

void WindowBackend::present(const std::vector<Rectangle>& rects) {
    show(rects, false);
}

void WindowBackend::show(const std::vector<Rectangle>& rects, bool all) {
    rects_.clear();
    if (!surface_ || !windowSurface_) return;
    // cairo may hold back drawing; the flush gets it into the pixels before they are copied or
    // shown.
    cairo_surface_flush(surface_);
    const SDL_PixelFormat& f = *windowSurface_->format;
    // The frame is ARGB in native order; a window of another 32-bit layout gets its pixels converted.
    const bool sameLayout = f.Rmask == 0x00FF0000 && f.Gmask == 0x0000FF00 && f.Bmask == 0x000000FF;
    const int w = std::min(pixelW_, windowSurface_->w), h = std::min(pixelH_, windowSurface_->h);
    if (all || !shownAll_) {
        rects_.push_back({0, 0, w, h});
    } else {
        for (const Rectangle& r : rects) {
            // Rounds outwards so that partly covered pixels are included: x 10.4 to 15.6 becomes
            // 10 to 16, a width of 6. What lies outside the window is cut off, and empty results
            // are dropped.
            const int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
            const int x1 = std::min(w, int(std::ceil(r.right()))), y1 = std::min(h, int(std::ceil(r.bottom())));
            if (x1 > x0 && y1 > y0) rects_.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    if (direct_) {
        shownAll_ = true;
        if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
        return;
    }
    const unsigned char* src = cairo_image_surface_get_data(surface_);
    const int srcStride = cairo_image_surface_get_stride(surface_);
    if (SDL_MUSTLOCK(windowSurface_)) SDL_LockSurface(windowSurface_);
    // Read after the lock, since a surface that needs locking has valid pixels only while it is
    // locked.
    auto* dst = static_cast<unsigned char*>(windowSurface_->pixels);
    const int dstStride = windowSurface_->pitch;
    for (const SDL_Rect& r : rects_) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            // Rows are found by each surface's own stride in bytes, as the two may pad
            // differently; `r.x` is added to a 32-bit pointer and so counts pixels.
            const auto* s = reinterpret_cast<const uint32_t*>(src + size_t(y) * srcStride) + r.x;
            auto* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride) + r.x;
            if (sameLayout) {
                std::memcpy(d, s, size_t(r.w) * 4);
            } else {
                for (int x = 0; x < r.w; ++x)
                    d[x] = SDL_MapRGB(&f, (s[x] >> 16) & 0xFF, (s[x] >> 8) & 0xFF, s[x] & 0xFF);
            }
        }
    }
    // Unlocked before the update, which must not run on a locked surface.
    if (SDL_MUSTLOCK(windowSurface_)) SDL_UnlockSurface(windowSurface_);
    shownAll_ = true;
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

// Returns early when an event arrives; the null pointer leaves that event in the queue for
// `pollEvents`. A wait of 5000 ends after 1000 at the latest, so callers must not take the full
// time as passed.
void WindowBackend::waitMs(int64_t ms) {
    if (ms <= 0) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(ms, 1000)));
}

}  // namespace rt
