#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

/// The field-extended notice over the clip "Extend_pop", shown right after the level-up ceremony:
/// its marker points to the side on which the field grew (turned 180 degrees at odd levels).
class Extend_pop : public Base_pop {
public:
    /// The asset name of the notice's clip.
    static constexpr const char* ASSET = "Extend_pop";

    /// Builds the notice from the current art library.
    static std::shared_ptr<Extend_pop> create();
    /// A hidden notice over `init` with the touch-swallowing area.
    explicit Extend_pop(const rt::ClipInit& init);
    ~Extend_pop() override;

    /// Opens the notice for the city level with "notice".
    void _start(int nowLv);
    /// Closes at once: `endFlg` 1, the button unregistered, parked.
    void _stop();
    /// Per-frame step: end of the opening, closing on request.
    void play_loop() override;
    /// Stops the notice, unregisters, base teardown.
    void _remove() override;

    /// OK button: asks for the close (only once open, once).
    void _okBtn();

    /// 1 once closed (the owner does not read it).
    int endFlg = 0;

    /// The dialog clip holding `extendMarker` and `ok_btn`.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }

private:
    void addEvents();
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    int nowLv = 0;
    int statusFlg = 0;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
