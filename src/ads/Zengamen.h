#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdZengamen.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"

namespace city {

/// The in-house full-screen promotion screen (art "Zengamen": `mc_adFrame` with `button_close`,
/// `mc_adDummy`, `mc_haikei`, `anim_loading`). It loads the promotion page into a 480 x 400 web view
/// on the placeholder, shows its frame once the page is usable, and closes itself when no page
/// arrives within 3 s. Its class name holds "Zengamen", which the file store's error dialog looks for.
class Zengamen : public rt::MovieClip {
public:
    static constexpr const char* ASSET = "Zengamen";
    static constexpr const char* VERSION = "2.0.2";
    static constexpr int STAT_NOT_COMMUNICATING = 0;
    static constexpr int STAT_CONNECTING = 1;
    static constexpr int STAT_SUCCESS = 2;
    static constexpr int STAT_FAILURE = 9;
    /// The load time-out.
    static constexpr int64_t TIMEOUT_MS = 3000;

    Zengamen(const rt::ClipInit& init, rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage,
             const std::string& domain, int appID, const std::string& vNo, const std::string& lang = "ja");
    ~Zengamen() override;
    /// A new screen from the current art library.
    static std::shared_ptr<Zengamen> create(rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage,
                                            const std::string& domain, int appID, const std::string& vNo,
                                            const std::string& lang = "ja");

    /// Shows the screen and starts loading (nothing loads after a failure).
    void _start();
    /// Closes the screen and calls the stop callback with flg; false (nothing done) when the screen is
    /// not a child of the application root.
    bool call_zengamen_stop(int flg);
    /// The background's opacity.
    void set_alpha(double value = 0.6);
    /// Tear-down: drops the close handler, disarms the timer, leaves the root, forgets the callbacks.
    void _remove();
    /// Called when a page is shown.
    void setCompleteCallback(std::function<void()> f) { zengamenCompleteCallback = std::move(f); }
    /// Called when a load fails.
    void setFailedCallback(std::function<void()> f) { zengamenFailedCallback = std::move(f); }
    /// Called with flg when the screen closes.
    void setStopCallback(std::function<void(int)> f) { zengamenStopCallback = std::move(f); }
    /// The controller reports the page on screen.
    void _complete();
    /// The controller reports a failed load.
    void _error();
    /// The close button's press.
    void onClose() { call_zengamen_stop(0); }
    /// Forwards the pause to the controller.
    void _chudan() { adZengamen->_chudan(); }
    /// Forwards the resume to the controller.
    void _onActive() { adZengamen->_onActive(); }
    /// The controller's `startFlg` is 1.
    bool isStart() const { return adZengamen->startFlg == 1; }
    /// "2.0.2".
    std::string version() const { return VERSION; }

    /// The outcome state.
    int stat = STAT_NOT_COMMUNICATING;
    /// 1 while the time-out is armed.
    int timerFlg = 0;
    /// The page size from the screen's shape.
    int pageWidth = 640, pageHeight = 960;
    /// The controller.
    std::unique_ptr<AdZengamen> adZengamen;

private:
    void _abortLoading();
    void disarmTimer();

    rt::DisplayObjectContainer* main;
    std::string language;
    std::function<void()> zengamenCompleteCallback, zengamenFailedCallback;
    std::function<void(int)> zengamenStopCallback;
    std::shared_ptr<rt::MovieClip> frame_, closeButton_, loading_;
    std::shared_ptr<rt::DisplayObject> dummy_, haikei_;
    uint64_t timerId_ = 0;
    rt::EventDispatcher::ListenerId closeSub_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
