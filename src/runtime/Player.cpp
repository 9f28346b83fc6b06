/*
 * Drives a whole run: start() sets up the device, clock, back-end and signals, and run() repeats
 * iterate() until an exit is requested or the frame limit is reached. Each iteration makes one
 * loop step, which works through the onInput() and onRender() hooks, and then either advances the
 * virtual clock or waits in the window back-end. The tick counter, raised only in onInput(), times
 * the script, the screenshots and the limit.
 */
#include "runtime/Player.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>

#include "runtime/ApplicationDescriptor.h"
#include "runtime/BitmapData.h"
#include "runtime/DeviceProfile.h"
#include "runtime/HeadlessBackend.h"
#include "runtime/NativeApplication.h"
#include "runtime/Renderer.h"
#include "runtime/RtLog.h"
#include "runtime/Timers.h"
#include "runtime/WindowBackend.h"

namespace rt {

namespace {

constexpr long kHeadlessDefaultFrames = 100;
constexpr int64_t kPausedTickMs = 50;
constexpr int64_t kMaxWaitMs = 1000;  // an idle window still looks at its clock once a second

// Signals that end the program the way closing the window does (pause, save, exit): a terminate, an
// interrupt, and a hang-up (the terminal closed, the user logged out).
constexpr int kExitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler does no more than set this flag, as little else is permitted inside a signal
// handler; onInput() turns it into an exit request.
std::atomic<bool> gSignalled{false};
void onSignal(int) {
    gSignalled = true;
}

// The machine's clock plus an offset that the input script's "advance" moves forward.
class ShiftedClock : public Clock {
public:
    int64_t monotonicMs() override { return base_.monotonicMs() + shift_; }
    int64_t wallMs() override { return base_.wallMs() + shift_; }
    // A negative amount counts as 0, so a script cannot move the clock back.
    void advance(int64_t ms) { shift_ += std::max<int64_t>(ms, 0); }

private:
    SystemClock base_;
    int64_t shift_ = 0;
};

int64_t realWallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Player::Player(ProgramOptions options)
    : options_(std::move(options)),
      stage_(std::make_shared<Stage>()),
      input_(*stage_),
      keyboard_(*stage_),
      loop_(*stage_) {}

Player::~Player() {
    // Handlers are installed only at the end of a successful start(), so only then are they put
    // back to the default.
    if (started_) {
        for (int sig : kExitSignals) std::signal(sig, SIG_DFL);
    }
    // Releases the back-end ahead of the clocks, which are declared after it and would otherwise
    // be destroyed first.
    backend_.reset();
}

bool Player::start() {
    // The device the runtime reports.
    const int sw = options_.screenWidth, sh = options_.screenHeight;
    DeviceProfile profile;
    switch (options_.device) {
        case DeviceProfile::Kind::Ios:
            // A width of 0 selects the profile's default size, whatever the height is.
            profile = sw ? DeviceProfile::ios(sw, sh) : DeviceProfile::ios();
            break;
        case DeviceProfile::Kind::Android:
            profile = sw ? DeviceProfile::android(sw, sh) : DeviceProfile::android();
            break;
        case DeviceProfile::Kind::Desktop:
            profile = sw ? DeviceProfile::desktop(sw, sh) : DeviceProfile::desktop();
            break;
    }
    // The output: the device's screen, or a 640 x 960 window on the desktop.
    int outW = Stage::kWidth, outH = Stage::kHeight;
    if (options_.device != DeviceProfile::Kind::Desktop || sw) {
        outW = profile.screenResolutionX;
        outH = profile.screenResolutionY;
    }
    DeviceProfile::setCurrent(profile);
    NativeApplication::instance().setDescriptor(ApplicationDescriptor::load(ApplicationDescriptor::defaultPath()));

    if (!options_.inputScript.empty()) {
        InputScript::Parsed p = InputScript::load(options_.inputScript);
        if (!p.ok) {
            error_ = p.error;
            return false;
        }
        script_ = std::move(p.commands);
    }
    shots_ = options_.screenshots;
    if (options_.headless) {
        // Seeded with the real wall time; after that, iterate() and the script's advance command
        // move it.
        virtualClock_ = std::make_unique<FakeClock>(realWallMs());
        scopedClock_ = std::make_unique<ScopedClock>(*virtualClock_);
        backend_ = std::make_unique<HeadlessBackend>();
        // A negative limit becomes 100 ticks here. A limit of 0 stays and means no limit, because
        // finished() tests only values above 0.
        if (options_.frames < 0) options_.frames = kHeadlessDefaultFrames;
    } else {
        windowClock_ = std::make_unique<ShiftedClock>();
        scopedClock_ = std::make_unique<ScopedClock>(*windowClock_);
        backend_ = std::make_unique<WindowBackend>();
    }
    if (!backend_->open(outW, outH, *stage_)) {
        error_ = options_.headless ? "cannot create the off-screen surface" : "cannot open the window";
        return false;
    }
    lastTickMs_ = getTimer();
    loop_.onInput = [this](bool due) { onInput(due); };
    loop_.onRender = [this] { onRender(); };
    // A flag left over from an earlier player must not end this run.
    gSignalled = false;
    for (int sig : kExitSignals) std::signal(sig, onSignal);
    started_ = true;
    return true;
}

void Player::onInput(bool frameDue) {
    NativeApplication& app = NativeApplication::instance();
    // Reading and clearing in one step means a signal that arrives in between is not lost.
    if (gSignalled.exchange(false)) app.requestExit();
    backend_->pollEvents(input_, keyboard_, app, *stage_);
    const int64_t now = getTimer();
    bool ticked = false;
    if (frameDue) {
        ticked = true;
    } else if (stage_->frameRate() <= 0 && now - lastTickMs_ >= kPausedTickMs) {
        ticked = true;
    }
    if (ticked) {
        // Raised before the script runs, so commands for frame 1 are carried out in the first
        // tick.
        ++tick_;
        lastTickMs_ = now;
        runScript();
        // Follows the script, so a wheel command of this tick gets its first pinch step in the
        // same frame.
        if (frameDue) input_.onFrame();
    }
    // On a frame, screenshots wait for onRender() to draw the new picture; a tick without a frame
    // takes them here.
    if (ticked && !frameDue) takeDueScreenshots();
}

void Player::runScript() {
    NativeApplication& app = NativeApplication::instance();
    // Stops at the first command that is not yet due, so the list has to be in frame order: a
    // command for frame 5 listed after one for frame 9 waits until tick 9.
    while (scriptPos_ < script_.size() && script_[scriptPos_].frame <= tick_) {
        const InputScript::Command& c = script_[scriptPos_++];
        using K = InputScript::Kind;
        switch (c.kind) {
            case K::Tap:
                input_.mouseDown(c.x, c.y);
                input_.mouseUp(c.x, c.y);
                break;
            case K::Press:
                input_.mouseDown(c.x, c.y);
                break;
            case K::Move:
                input_.mouseMove(c.x, c.y);
                break;
            case K::Release:
                input_.mouseUp(c.x, c.y);
                break;
            case K::Wheel:
                input_.wheel(c.x, c.y, static_cast<int>(c.amount));
                break;
            case K::Leave:
                input_.pointerLeft();
                break;
            case K::Deactivate:
                app.requestDeactivate();
                break;
            case K::Activate:
                app.requestActivate();
                break;
            case K::Advance:
                if (virtualClock_) {
                    virtualClock_->advance(c.amount);
                    // Moves along with the clock; otherwise iterate() would compute a target that
                    // lies behind the clock's new time.
                    virtualMs_ += double(c.amount);
                }
                // Headless, the window clock is null, so the cast gives null and nothing happens.
                if (auto* sc = dynamic_cast<ShiftedClock*>(windowClock_.get())) sc->advance(c.amount);
                break;
            case K::Text:
                keyboard_.text(c.file);
                break;
            case K::Key:
                keyboard_.key(c.key);
                break;
            case K::Screenshot:
                // The command's frame has already been reached, so the shot is taken later in this
                // same tick.
                shots_.emplace_back(c.frame, c.file);
                break;
            case K::Quit:
                app.requestExit();
                break;
        }
    }
}

void Player::onRender() {
    // An unchanged frame is neither drawn nor handed to the window.
    if (Renderer::renderStageIfChanged(*stage_, backend_->surface(), frameState_))
        backend_->present(frameState_.damage);
    // Runs for an unchanged frame too, since the surface still holds the last picture drawn.
    takeDueScreenshots();
}

void Player::takeDueScreenshots() {
    for (auto it = shots_.begin(); it != shots_.end();) {
        if (it->first <= tick_) {
            if (!screenshot(it->second)) logError("cannot write screenshot " + it->second);
            // Erased even when writing failed, so a bad path is logged once and not on every tick.
            it = shots_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Player::screenshot(const std::string& path) {
    cairo_surface_t* s = backend_ ? backend_->surface() : nullptr;
    if (!s) return false;
    cairo_surface_flush(s);
    // Go through BitmapData so the file is written atomically.
    BitmapData shot(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), true, 0);
    cairo_t* cr = cairo_create(shot.surface());
    // Replaces the pixels together with their alpha, where the default operator would blend them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The pixels were painted through a separate cairo context, so the bitmap is told of the
    // change before it is saved.
    shot.markDirty();
    return shot.savePng(path);
}

bool Player::finished() const {
    if (NativeApplication::instance().exitRequested()) return true;
    return options_.frames > 0 && tick_ >= options_.frames;
}

bool Player::iterate() {
    if (!started_ || finished()) return false;
    loop_.step();
    // Checked again so that the last step is not followed by a wait.
    if (finished()) return false;
    if (virtualClock_) {
        const double fps = stage_->frameRate();
        virtualMs_ += fps > 0 ? 1000.0 / fps : double(kPausedTickMs);
        // Adding up fractions and rounding the total keeps the error from growing: at 60 frames
        // per second the targets are 17, 33 and 50 ms, so the steps are 17, 16 and 17.
        const int64_t target = static_cast<int64_t>(virtualMs_ + 0.5);
        virtualClock_->advance(target - virtualClock_->monotonicMs());
    } else {
        // Sleeps until the next frame, timer or poller is due; a window event wakes it early. A late
        // wake-up by a fraction of a millisecond does not shift the cadence: frames are due by
        // deadline, not by interval.
        int64_t wait = loop_.msUntilNextWake();
        if (wait < 0 || wait > kMaxWaitMs) wait = kMaxWaitMs;
        // While paused, the next tick is a deadline too: with the last tick at 1000 and the timer
        // at 1030, the wait is at most 20 ms.
        if (stage_->frameRate() <= 0)
            wait = std::min(wait, std::max<int64_t>(0, lastTickMs_ + kPausedTickMs - getTimer()));
        backend_->waitMs(wait);
    }
    return true;
}

int Player::run() {
    // Without a successful start() the exit code is 1.
    if (!started_) return 1;
    while (iterate()) {
    }
    return NativeApplication::instance().exitCode();
}

}  // namespace rt
