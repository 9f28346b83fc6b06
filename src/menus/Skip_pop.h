#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The festival skip dialog over the clip "Skip_pop": ends the festival cool-down for
/// `FESTA_SKIP_COST` tickets, or leads to the video dialog. It only raises flags; the game scene pays.
class Skip_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Skip_pop";

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Skip_pop> create();
    /// A hidden dialog over `init`: touch-swallowing area, `_dialog` stopped, the cost written.
    explicit Skip_pop(const rt::ClipInit& init);
    ~Skip_pop() override;

    /// Opens the dialog ("notice"); affordability is unknown until the first frame step.
    void _start();
    /// Closes at once: `endFlg` 1, every registration under the pop-up dropped, parked.
    void _stop();
    /// Per-frame step: closing animation, affordability and the look of the yes button.
    void play_loop() override;
    /// Stops the dialog, drops the registrations, base teardown.
    void _remove() override;

    /// Tap handlers of the three buttons.
    void _yesBtn();
    void _noBtn();
    void _viewBtn();

    /// 1 once closed (the owner does not read it).
    int endFlg = 0;
    /// 1 = pay the skip; the owner clears it.
    int yesFlg = 0;
    /// 1 = the player chose the video instead; the owner clears it.
    int dougaViewFlg = 0;

    /// The dialog clip.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }

private:
    void addEvents();
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    int closeFlg = 0;
    int enoughFlg = 0;
    int memento_darkFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
