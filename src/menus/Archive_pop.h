#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class TextReplace;

/// The play record nested in the phone menu: the lifetime figures of the city, filled into the
/// editor's template of `param_txt` and refreshed once a second while open.
class Archive_pop : public Base_pop {
public:
    /// The asset (and class) name of the dialog's clip.
    static constexpr const char* ASSET = "Archive_pop";

    /// A hidden dialog over `init` with its touch-swallowing area; keeps the record's template.
    explicit Archive_pop(const rt::ClipInit& init);
    ~Archive_pop() override;

    /// Opens: registers `close_btn`, fills the figures, plays "openFrame".
    void _start();
    /// Closes at once: `endFlg` 1, button unregistered, parked.
    void _stop();
    /// Per-frame step: refresh every 20th frame, closing.
    void play_loop() override;
    /// Stops, unregisters, base teardown.
    void _remove() override;
    /// Fills the template from the game state.
    void _reload();
    /// Tap handler of `close_btn`.
    void _closeBtn();

    /// 1 when the closing animation starts; the host resets it.
    int willCloseFlg = 0;
    /// 1 once closed (nobody reads it).
    int endFlg = 0;

private:
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    std::unique_ptr<TextReplace> paramRp;
    int closeFlg = 0;
    int frameCount = 0;
    rt::Lifetime life_;
};

}  // namespace city
