#pragma once
#include <memory>
#include <string>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class TextReplace;

/// The growth-record notice over the clip "NewRecord_pop": the city's reputation reached a new best
/// step, which takes `bairitsu` seconds off every rank-up wait. Share button and, outside the store's
/// review mode, the rectangle ad under the content. It changes no game state.
class NewRecord_pop : public Base_pop {
public:
    /// The asset name of the notice's clip.
    static constexpr const char* ASSET = "NewRecord_pop";

    /// Builds the notice from the current art library.
    static std::shared_ptr<NewRecord_pop> create();
    /// A hidden notice over `init`: touch-swallowing area, content touch-through, `_in` stopped, template.
    explicit NewRecord_pop(const rt::ClipInit& init);
    ~NewRecord_pop() override;

    /// Opens the notice for the seconds taken off at the previous and the new step, with "notice".
    void _start(double before, double bairitsu);
    /// Closes at once: `endFlg` 1, registrations dropped, parked, ad dropped, inner clips stopped.
    void _stop();
    /// Per-frame step: end of the opening (ad shown), closing on request.
    void play_loop() override;
    /// Stops the notice, drops the registrations, base teardown.
    void _remove() override;

    /// Close button: asks for the close (taken at any stage, once).
    void _closeBtn();
    /// Share button: shares the new time saving with the share picture.
    void _twBtn();

    /// 1 once closed (the owner does not read it).
    int endFlg = 0;

    /// The dialog clip.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }
    /// The share text of the current opening.
    const std::string& shareText() const { return tw_string; }

private:
    void addEvents();
    void removeEvents();
    void ad_start();
    void ad_stop();

    std::shared_ptr<rt::MovieClip> _dialog;
    double before = 0;
    double bairitsu = 0;
    int statusFlg = 0;
    int closeFlg = 0;
    bool sinsaCheck = false;
    std::unique_ptr<TextReplace> renameRp;
    std::string tw_string;
    rt::Lifetime life_;
};

}  // namespace city
