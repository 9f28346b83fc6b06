#pragma once
#include <memory>

#include "app/IFScene.h"
#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"

namespace city {

/// The first screen: the title animation `movieMC`, which is also the start button, and the
/// privacy-policy button `policy_btn`. A start tap is acted on in the first frame in which neither
/// the static interstitial nor the full-screen promotion is shown.
class TitleScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "TitleScene";
    /// The asset name of the title's art.
    static constexpr const char* ASSET = "TitleScene";

    /// Builds the title from its art: animation stopped, policy button moved down by half the extra
    /// visible height, music stopped.
    TitleScene();
    ~TitleScene() override;

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override {}
    void _active() override {}

    /// The start button's handler: click sound and the start request.
    void _start_btn();
    /// The policy button's handler: opens the privacy-policy page.
    void _policy_btn();
    /// 1 while a start request waits.
    int startFlg = 0;

private:
    void registerLoopAndButtons();
    void unregisterLoopAndButtons();

    std::shared_ptr<rt::MovieClip> movieMC;
    std::shared_ptr<rt::DisplayObject> policy_btn;
    rt::EventDispatcher::ListenerId loopId_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
