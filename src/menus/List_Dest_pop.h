#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The demolish confirmation of the building list (its child `dest_pop`): "yes" raises `yesFlg`
/// together with the close; the list turns it into its own `destructFlg` once this has closed.
class List_Dest_pop : public Base_pop {
public:
    /// The asset name of the clip.
    static constexpr const char* ASSET = "List_Dest_pop";

    /// A hidden confirmation over `init`: touch-swallowing area, `_dialog` still and untouchable.
    explicit List_Dest_pop(const rt::ClipInit& init);
    ~List_Dest_pop() override;

    /// Opens it ("openFrame", warning sound).
    void _start();
    /// One step: opening, closing, `_stop` at the last frame.
    void play_loop() override;
    /// Closes at once: `endFlg` 1, unregistered, parked.
    void _stop();
    /// Stops and tears down.
    void _remove() override;
    /// Registers `yes_btn` and `no_btn`.
    void addEvents();
    /// Drops every registration under the confirmation.
    void removeEvents();

    /// Tap handlers; they act only while fully open and not closing.
    void _yesBtn();
    void _noBtn();

    /// 1 = the player confirmed; the list clears it.
    int yesFlg = 0;
    /// 1 once closed (nobody reads it).
    int endFlg = 0;

private:
    std::shared_ptr<rt::MovieClip> _dialog;
    int openState_ = 0;   // 1 opening, 2 open
    int closeState_ = 0;  // 0 none, 1 requested, 2 closing
    rt::Lifetime life_;
};

}  // namespace city
