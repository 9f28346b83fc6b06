#pragma once
#include "app/IFScene.h"
#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"

namespace city {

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
    void _chudan() override { unregisterLoop(); }
    void _active() override { registerLoop(); }

    /// True while the frame step is registered (tests).
    bool isLooping() const { return loopId_ != 0; }

private:
    void registerLoop();
    void unregisterLoop();
    void playMusic();

    rt::EventDispatcher::ListenerId loopId_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
