#pragma once
#include "app/IFScene.h"
#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"

namespace city {

class Savedata;

/// The game scene: the city screen that the title's start button leads to. It runs its frame step
/// from `_start` (and again after a pause or a hold) until it is removed, and plays the player's
/// music of the stored number ("bgmNo" of the system store).
class GameScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "GameScene";

    GameScene();
    ~GameScene() override;

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override {}
    void _taiki() override { unregisterLoop(); }
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    /// True while the frame step is registered (tests).
    bool isLooping() const { return loopId_ != 0; }
    /// 1 while a mission check is requested for a later frame.
    int missionCheckFlg = 0;

private:
    void registerLoop();
    void unregisterLoop();
    void playMusic();

    void serveGameStateFlags(Savedata& sd);

    /// Frames between two checks of the login day (10 minutes at 20 frames a second).
    static constexpr int LOGIN_CHECK_FRAMES = 12000;

    rt::EventDispatcher::ListenerId loopId_ = 0;
    int64_t frameCount_ = 0;
    int64_t interShownSinceMs_ = -1;  // when the static interstitial came up, -1 while it is not up
    int lastMissionCount_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
