#pragma once
#include <array>
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class PreRenderEffectMC;

/// The seven-day login stamp card: earlier days stamped and darkened, today's stamp lands after the
/// opening, later days empty. It shows the tickets of each day and credits nothing. Nothing opens it.
class Login_pop : public Base_pop {
public:
    /// The asset name of the card's clip.
    static constexpr const char* ASSET = "Login_pop";

    /// Builds the card from the current art library.
    static std::shared_ptr<Login_pop> create();
    /// A hidden card over `init` with its touch-swallowing area and three (never shown) fireworks.
    explicit Login_pop(const rt::ClipInit& init);
    ~Login_pop() override;

    /// Opens with today's place in the card (1..7).
    void _start(int days);
    /// Closes at once: `endFlg` 1, button unregistered, background and balloons stopped, parked.
    void _stop();
    /// Per-frame step: opening, today's stamp, its sound, the close once stamped.
    void play_loop() override;
    /// Stops, unregisters, base teardown.
    void _remove() override;
    /// Tap handler of `close_btn`.
    void _closeBtn();

    /// 1 once closed.
    int endFlg = 0;
    /// 1 opening, 2 stamp due, 3 stamping, 4 stamped.
    int stage() const { return stage_; }
    /// Day slot `i` (1..7).
    std::shared_ptr<rt::MovieClip> slot(int i) const;

private:
    void fill();
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    std::shared_ptr<rt::MovieClip> _in;
    std::array<std::shared_ptr<PreRenderEffectMC>, 3> fireworks;
    int days = 1;
    int stage_ = 0;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
