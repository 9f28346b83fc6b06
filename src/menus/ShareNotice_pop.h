#pragma once
#include <memory>
#include <string>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class TextReplace;

/// The common part of the share notices: a dialog clip `_dialog` whose `_in` holds a content clip, a close
/// and a share button, and `_waku`; the opening with "notice", the rectangle ad under the content outside
/// the store's review mode once the opening ends, the close on request. It changes no game state.
class ShareNotice_pop : public Base_pop {
public:
    ~ShareNotice_pop() override;

    /// Closes at once: `endFlg` 1, registrations dropped, parked, ad dropped, `_in` (and, if so made, the
    /// content clip) stopped.
    void _stop();
    /// Per-frame step: end of the opening (ad shown), closing on request.
    void play_loop() override;
    /// Stops the notice, drops the registrations, base teardown.
    void _remove() override;

    /// Close button: asks for the close (taken at any stage, once).
    void _closeBtn();
    /// Share button: shares `shareText` with the share picture.
    void _twBtn();

    /// 1 once closed.
    int endFlg = 0;

    /// The dialog clip.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }
    /// The share text of the current opening.
    const std::string& shareText() const { return tw_string; }

protected:
    /// A notice over `init` named `name`, whose content clip in `_in` is `content`; `_dialog` stopped.
    /// `stopContent`: `_stop` stops the content clip too.
    ShareNotice_pop(const rt::ClipInit& init, const std::string& name, std::string content, bool stopContent);

    /// First step of an opening: shown, buttons registered, review mode read into `sinsaCheck`.
    void beginStart();
    /// Plays the opening of the dialog, `_in` and the content clip with "notice".
    void playOpening();
    /// Places the content clip and the share button at their heights for the ad (`sinsaCheck`) or without
    /// it, shows `_waku` (the sheet around the ad) with the ad, and keeps the close button under what shows:
    /// at the sheet's foot with the ad, under the content without it.
    void layOutForAd(double contentY, double twY);

    std::shared_ptr<rt::MovieClip> _dialog;
    int statusFlg = 0;
    int closeFlg = 0;
    /// True while the store's review mode is off: the ad is shown under the content.
    bool sinsaCheck = false;
    std::unique_ptr<TextReplace> renameRp;
    std::string tw_string;
    rt::Lifetime life_;

private:
    void addEvents();
    void removeEvents();
    void ad_start();
    void ad_stop();

    std::string content_;
    bool stopContent_;
};

}  // namespace city
