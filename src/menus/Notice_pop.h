#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The mission-achieved notice over the clip "Notice_pop": "open" leads to the missions dialog
/// (`openFlg`), "cancel" only closes it.
class Notice_pop : public Base_pop {
public:
    /// The asset name of the clip.
    static constexpr const char* ASSET = "Notice_pop";

    /// Builds the notice from the current art library.
    static std::shared_ptr<Notice_pop> create();
    /// A hidden notice over `init`: touch-swallowing area, `_dialog` untouchable, `_bg` transparent.
    explicit Notice_pop(const rt::ClipInit& init);
    ~Notice_pop() override;

    /// Opens it (notice sound, "openFrame").
    void _start();
    /// One step: a close request plays "closeFrame"; `_stop` at the last frame.
    void play_loop() override;
    /// Closes at once: `endFlg` 1, unregistered, parked.
    void _stop();
    /// Stops and tears down.
    void _remove() override;
    /// Registers `cancel_btn` and `open_btn`.
    void addEvents();
    /// Drops every registration under the notice.
    void removeEvents();

    /// Tap handlers.
    void _openBtn();
    void _cancelBtn();

    /// 1 = the player chose "open"; the owner clears it once the notice has closed.
    int openFlg = 0;
    /// 1 once closed (nobody reads it).
    int endFlg = 0;

private:
    std::shared_ptr<rt::MovieClip> _dialog;
    int closeState_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
