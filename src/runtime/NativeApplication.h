#pragma once
#include <string>
#include <vector>

#include "runtime/ApplicationDescriptor.h"
#include "runtime/EventDispatcher.h"

namespace rt {

/// The application's lifecycle: ACTIVATE, DEACTIVATE and EXITING (listener priorities apply),
/// exit with a code, the descriptor, and the keep-awake and audio-mode settings.
///
/// The back-ends request changes at any time (window focus and minimise, window close, SIGTERM);
/// they are delivered in frame step 1. The application starts active; ACTIVATE and DEACTIVATE are
/// sent only on a change. An exit request sends DEACTIVATE first (when active), then EXITING,
/// then ends the run with the code given to exit() (0 by default).
class NativeApplication : public EventDispatcher {
public:
    /// The one instance.
    static NativeApplication& instance();

    /// The descriptor read at start-up.
    const ApplicationDescriptor& descriptor() const { return descriptor_; }
    void setDescriptor(ApplicationDescriptor d) { descriptor_ = std::move(d); }
    /// The descriptor's XML text ("" when it could not be read).
    const std::string& applicationDescriptor() const { return descriptor_.text; }
    /// The descriptor's id.
    const std::string& applicationID() const { return descriptor_.id; }
    /// The runtime version named by the descriptor's namespace.
    std::string runtimeVersion() const { return descriptor_.runtimeVersion(); }

    /// True between ACTIVATE and DEACTIVATE.
    bool active() const { return active_; }
    /// Ends the run with `code` once the current loop step has finished.
    void exit(int code = 0);
    /// True once exit() ran or an exit request was delivered.
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    /// "normal" or "keepAwake" (keeps the screen on in the window back-end).
    const std::string& systemIdleMode() const { return idleMode_; }
    void setSystemIdleMode(std::string m) { idleMode_ = std::move(m); }
    /// The audio session mode ("media", "ambient", ...); kept as a setting.
    const std::string& audioPlaybackMode() const { return audioMode_; }
    void setAudioPlaybackMode(std::string m) { audioMode_ = std::move(m); }

    /// Back-end requests, delivered by deliverQueued().
    void requestActivate() { queue_.push_back(Request::Activate); }
    void requestDeactivate() { queue_.push_back(Request::Deactivate); }
    void requestExit() { queue_.push_back(Request::Exit); }
    /// Frame step 1: dispatches the queued lifecycle events in order.
    void deliverQueued();

    /// Back to the start state (tests): active, no exit, nothing queued, no listeners.
    void reset();

private:
    NativeApplication() = default;
    enum class Request { Activate, Deactivate, Exit };
    ApplicationDescriptor descriptor_;
    bool active_ = true;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    std::string idleMode_ = "normal";
    std::string audioMode_ = "media";
    std::vector<Request> queue_;
};

}  // namespace rt
