#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The reputation explanation: art and an OK button. Nothing in the game opens it.
class Hyouban_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Hyouban_pop";

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Hyouban_pop> create();
    /// A hidden dialog over `init` with its touch-swallowing area.
    explicit Hyouban_pop(const rt::ClipInit& init);
    ~Hyouban_pop() override;

    /// Opens: registers `ok_btn`, plays "openFrame".
    void _start();
    /// Closes at once: `endFlg` 1, button unregistered, parked.
    void _stop();
    /// Per-frame step: closing.
    void play_loop() override;
    /// Stops, unregisters, base teardown.
    void _remove() override;
    /// Tap handler of `ok_btn`.
    void _okBtn();

    /// 1 once closed.
    int endFlg = 0;

private:
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
