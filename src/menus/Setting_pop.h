#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The settings dialog nested in the phone menu: the game music number, sound on or off and, off
/// iOS, the push-refusal switch. Each toggle is written to the system store at once.
class Setting_pop : public Base_pop {
public:
    /// The asset (and class) name of the dialog's clip.
    static constexpr const char* ASSET = "Setting_pop";

    /// A hidden dialog over `init`; decides whether the push switch is offered and sets the switches' looks.
    explicit Setting_pop(const rt::ClipInit& init);
    ~Setting_pop() override;

    /// Opens the dialog: registers its buttons, writes the music label, plays "openFrame".
    void _start();
    /// Closes at once: `endFlg` 1, buttons unregistered one by one, parked.
    void _stop();
    /// Per-frame step: acts on a close request, ends the closing animation.
    void play_loop() override;
    /// Stops, unregisters, base teardown.
    void _remove() override;

    /// Tap handlers.
    void _bgmBtn();
    void _soundBtn();
    void _pushBtn();
    void _closeBtn();

    /// 1 when the closing animation starts; the host resets it.
    int willCloseFlg = 0;
    /// 1 once closed (nobody reads it).
    int endFlg = 0;
    /// True when the push switch is offered (not on iOS).
    bool pushOffered() const { return pushOffered_; }

private:
    void addEvents();
    void removeEvents();
    void writeBgmLabel();
    void showSwitch(const char* group, bool on);

    std::shared_ptr<rt::MovieClip> _dialog;
    int closeFlg = 0;
    bool pushOffered_ = false;
    rt::Lifetime life_;
};

}  // namespace city
