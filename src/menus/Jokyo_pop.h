#pragma once
#include <array>
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// A five-bar graph of the categories; pressing a bar shows one figure table in the details panel
/// while the finger stays on it. No control closes it; its owner calls `_stop`. Nothing opens it.
class Jokyo_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Jokyo_pop";

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Jokyo_pop> create();
    /// A hidden graph over `init`; the details panel is hidden and takes no input.
    explicit Jokyo_pop(const rt::ClipInit& init);
    ~Jokyo_pop() override;

    /// Opens: registers the five touch areas and reads the figures.
    void _start();
    /// Closes at once: `endFlg` 1, touch areas unregistered, parked.
    void _stop();
    /// Per-frame step: the details panel follows the pressed bar.
    void play_loop() override;
    /// Stops, unregisters, base teardown.
    void _remove() override;
    /// Press and release of touch area `k` (1..5).
    void _press(int k);
    void _release();

    /// 1 once closed.
    int endFlg = 0;

private:
    void removeEvents();

    std::shared_ptr<rt::MovieClip> graphMC;
    std::shared_ptr<rt::MovieClip> shosaiMC;
    /// Figures by category 1..5 (index 0 unused); a missing figure reads 0.
    std::array<double, 6> nums{}, product{}, jinkou{};
    int shown = 0;
    int pressed = 0;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
