#pragma once
#include <memory>
#include <string>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace rt {
class Bitmap;
}

namespace city {

class TextReplace;

/// The unlock notice over the clip "Get_pop": a new building kind (category, pattern) can now be
/// built. Shows its category, name and thumbnail, offers the share button and, outside the store's
/// review mode, the rectangle ad under the content. It changes no game state.
class Get_pop : public Base_pop {
public:
    /// The asset name of the notice's clip.
    static constexpr const char* ASSET = "Get_pop";

    /// Builds the notice from the current art library.
    static std::shared_ptr<Get_pop> create();
    /// A hidden notice over `init`: `_in` stopped, content touch-through, template built, thumbnail holder.
    explicit Get_pop(const rt::ClipInit& init);
    ~Get_pop() override;

    /// Opens the notice for the kind (category 1..3, pattern from 2) with "notice".
    void _start(int categoly, int pattern);
    /// Closes at once: `endFlg` 1, registrations dropped, parked, ad dropped, `_in` stopped.
    void _stop();
    /// Per-frame step: end of the opening (ad shown), closing on request.
    void play_loop() override;
    /// Stops the notice, drops the registrations, base teardown.
    void _remove() override;

    /// Close button: asks for the close (taken at any stage, once).
    void _closeBtn();
    /// Share button: shares the building's name with the share picture.
    void _twBtn();

    /// 1 once closed; the owner clears it.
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
    int categoly = 0;
    int pattern = 0;
    int statusFlg = 0;
    int closeFlg = 0;
    bool sinsaCheck = false;
    std::unique_ptr<TextReplace> renameRp;
    std::shared_ptr<rt::Bitmap> imgBmp;
    std::string tw_string;
    rt::Lifetime life_;
};

}  // namespace city
