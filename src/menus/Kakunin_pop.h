#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The demolish-all confirmation: three step dialogs in a row, each with a warning; only the third
/// yes raises `destroyFlg`. The game scene tears the city down.
class Kakunin_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Kakunin_pop";

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Kakunin_pop> create();
    /// A hidden dialog over `init` with its touch-swallowing area.
    explicit Kakunin_pop(const rt::ClipInit& init);
    ~Kakunin_pop() override;

    /// Opens at step 1.
    void _start();
    /// Closes at once: `endFlg` 1, every registration under the dialog dropped, parked.
    void _stop();
    /// Per-frame step: shows a requested step, ends on the fourth or on a cancel.
    void play_loop() override;
    /// Stops, drops the registrations, base teardown.
    void _remove() override;

    /// Tap handlers: yes of step `n` (1..3), no of any step.
    void _yesBtn(int n);
    void _noBtn();

    /// 1 when all three steps were confirmed; the scene resets it.
    int destroyFlg = 0;
    /// 1 once closed (nobody reads it).
    int endFlg = 0;

    /// The step dialog `n` (1..3).
    std::shared_ptr<rt::MovieClip> stepDialog(int n) const;

private:
    void removeEvents();
    void hideSteps();

    int closeFlg = 0;
    int nextStep = 0;
    rt::Lifetime life_;
};

}  // namespace city
