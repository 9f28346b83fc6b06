#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The how-to dialog: two pages of instructions; the page button turns to page 2 and there closes.
class Howto_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Howto_pop";

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Howto_pop> create();
    /// A hidden dialog over `init` with its touch-swallowing area.
    explicit Howto_pop(const rt::ClipInit& init);
    ~Howto_pop() override;

    /// Opens on page 1.
    void _start();
    /// Closes at once: `endFlg` 1, button unregistered, parked.
    void _stop();
    /// Per-frame step: page turn or close request, closing.
    void play_loop() override;
    /// Stops, unregisters, base teardown.
    void _remove() override;
    /// Tap handler of `kirikae_btn`.
    void _kirikaeBtn();

    /// 1 when the closing animation starts; the game scene resets it.
    int willCloseFlg = 0;
    /// 1 once closed (nobody reads it).
    int endFlg = 0;
    /// The page shown, 1 or 2.
    int page() const { return page_; }

private:
    void removeEvents();
    void showPage(int p);

    std::shared_ptr<rt::MovieClip> _dialog;
    int page_ = 1;
    bool turnRequest = false;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
