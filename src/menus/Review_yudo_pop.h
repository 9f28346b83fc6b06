#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The one-time invitation to review the game in the application store. Either answer ends the
/// prompt's cycle for good ("rev_yudoFlg" = 1); the review answer also opens the review page.
class Review_yudo_pop : public Base_pop {
public:
    /// The asset name of the prompt's clip.
    static constexpr const char* ASSET = "Review_yudo_pop";

    /// Builds the prompt from the current art library.
    static std::shared_ptr<Review_yudo_pop> create();
    /// A hidden prompt over `init` (no touch-swallowing area).
    explicit Review_yudo_pop(const rt::ClipInit& init);
    ~Review_yudo_pop() override;

    /// Opens: registers both buttons, plays "notice" and "openFrame".
    void _start();
    /// Closes at once: `endFlg` 1, registrations dropped, parked.
    void _stop();
    /// Per-frame step: a close request closes at once.
    void play_loop() override;
    /// Stops, drops the registrations, base teardown.
    void _remove() override;

    /// Tap handlers.
    void _reviewBtn();
    void _denyBtn();

    /// 1 once closed (nobody reads it).
    int endFlg = 0;

private:
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
