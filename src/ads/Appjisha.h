#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/AdAppJisha.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"

namespace rt {
class BitmapData;
}

namespace city {

/// The in-house app wall (art "Appjisha": `mc_haikei`, `mc_blackCover`, `mc_moji`, `mc_in`,
/// `button_close`, `anim_loading`) fitted to the visible area; its web view covers `mc_in`. It joins
/// the application root parked at (-3000, -3000) and stays there between openings.
class Appjisha : public rt::MovieClip {
public:
    static constexpr const char* ASSET = "Appjisha";
    static constexpr const char* VERSION = "2.0.2";
    static constexpr int STAT_NOT_COMMUNICATING = 0;
    static constexpr int STAT_CONNECTING = 1;
    static constexpr int STAT_SUCCESS = 2;
    static constexpr int STAT_FAILURE = 9;

    Appjisha(const rt::ClipInit& init, rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage,
             const std::string& domain, int appID, const std::string& vNo, int mode,
             std::shared_ptr<rt::BitmapData> haikeiBmd, std::shared_ptr<rt::BitmapData> closeBmd,
             std::shared_ptr<rt::BitmapData> mojiBmd, const std::string& lang = "ja");
    ~Appjisha() override;
    /// A new wall from the current art library, added to `mainIns`.
    static std::shared_ptr<Appjisha> create(rt::DisplayObjectContainer* mainIns, rt::Stage* targetStage,
                                            const std::string& domain, int appID, const std::string& vNo, int mode,
                                            std::shared_ptr<rt::BitmapData> haikeiBmd,
                                            std::shared_ptr<rt::BitmapData> closeBmd,
                                            std::shared_ptr<rt::BitmapData> mojiBmd, const std::string& lang = "ja");

    /// Shows the wall: a kept page at once, otherwise the loading animation while it loads.
    void _start();
    /// Parks the screen, stops the controller, calls the stop callback with flg.
    void call_stop(int flg);
    /// Drops the close handler, leaves the root, stops the controller, forgets the callbacks.
    void _remove();
    /// Called when a page is shown.
    void setCompleteCallback(std::function<void()> f) { jishaCompleteCallback = std::move(f); }
    /// Called when a load fails.
    void setFailedCallback(std::function<void()> f) { jishaFailedCallback = std::move(f); }
    /// Called with flg when the wall closes.
    void setStopCallback(std::function<void(int)> f) { jishaStopCallback = std::move(f); }
    /// The page is on screen.
    void _complete();
    /// The load failed; the wall stays open with its loading animation.
    void _error();
    /// The close button's press.
    void onClose() { call_stop(0); }
    /// Forwards the pause to the controller.
    void _chudan() { adAppJisha->_chudan(); }
    /// Forwards the resume to the controller.
    void _onActive() { adAppJisha->_onActive(); }
    /// The controller's `startFlg` is 1.
    bool isStart() const { return adAppJisha->startFlg == 1; }
    /// "2.0.2".
    std::string version() const { return VERSION; }

    /// The outcome state.
    int stat = STAT_NOT_COMMUNICATING;
    /// The visible area W x H (whole numbers).
    int areaWidth = 640, areaHeight = 960;
    /// The controller.
    std::unique_ptr<AdAppJisha> adAppJisha;
    /// The application root.
    rt::DisplayObjectContainer* main;

private:
    std::string language;
    std::function<void()> jishaCompleteCallback, jishaFailedCallback;
    std::function<void(int)> jishaStopCallback;
    std::shared_ptr<rt::MovieClip> loading_;
    std::shared_ptr<rt::DisplayObject> closeButton_;
    rt::EventDispatcher::ListenerId closeSub_ = 0;
};

}  // namespace city
