#pragma once
#include <memory>

#include "app/IFScene.h"
#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"

namespace city {

class CityField;
class CellMC;
class MyMultiDraggable;
class Savedata;

/// The game scene: the city screen that the title's start button leads to. It runs its frame step
/// from `_start` (and again after a pause or a hold) until it is removed, and plays the player's
/// music of the stored number ("bgmNo" of the system store). The city field view stands in the
/// background layer `haikei`, which is also the touch surface of its pan and pinch-zoom controller.
class GameScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "GameScene";

    GameScene();
    ~GameScene() override;

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override { unregisterLoop(); }
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    /// True while the frame step is registered (tests).
    bool isLooping() const { return loopId_ != 0; }
    /// 1 while a mission check is requested for a later frame.
    int missionCheckFlg = 0;
    /// 1 = a field change was committed: save and redraw it this frame.
    int fieldUpDataFlg = 0;
    /// Screen modes; only the field mode is run here.
    static constexpr int MODE_FIELD = 1, MODE_LIST = 2, MODE_FESTA = 3;
    /// The current screen mode.
    int MODE = MODE_FIELD;
    /// The frame's verdict: covered by an ad, or consumed by the dispatcher.
    bool busy = false;

    /// The background layer holding the field view (the pan/zoom touch surface).
    std::shared_ptr<rt::MovieClip> haikei;
    /// The city field view (null after `_delete`).
    std::shared_ptr<CityField> myField;
    /// The pan and pinch-zoom controller of the field; made in `_start`, dropped in `_delete`.
    std::unique_ptr<MyMultiDraggable> zoomHandler;
    /// The mayor's-house cell view.
    std::shared_ptr<CellMC> shichoCell;

    /// The dispatcher; true when it consumed the frame.
    bool my_loop();
    /// The field mode's frame (pan/zoom, taps, field animation); true when it consumed the frame.
    bool MODE_FIELD_LOOP();

private:
    void registerLoop();
    void unregisterLoop();
    void playMusic();

    void serveGameStateFlags(Savedata& sd);
    void commitFieldChange(Savedata& sd);

    /// Frames between two checks of the login day (10 minutes at 20 frames a second).
    static constexpr int LOGIN_CHECK_FRAMES = 12000;

    rt::EventDispatcher::ListenerId loopId_ = 0;
    int64_t frameCount_ = 0;
    int64_t interShownSinceMs_ = -1;  // when the static interstitial came up, -1 while it is not up
    int lastMissionCount_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
