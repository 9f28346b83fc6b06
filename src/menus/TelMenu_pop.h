#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class Archive_pop;
class History_pop;
class Setting_pop;

/// The phone menu: the hub of the settings, the play record, the city history and the requests
/// that the game scene fulfils (demolish-all, how-to, friend-add prompt). It owns the three nested
/// dialogs placed in its clip and steps them; everything else is a flag that the scene polls.
class TelMenu_pop : public Base_pop {
public:
    /// The asset (and class) name of the menu's clip.
    static constexpr const char* ASSET = "TelMenu_pop";
    /// The pending button request of a frame.
    enum Request { NONE = 0, SETTING, DESTROY, ARCHIVE, HOWTO, HISTORY, LINE };

    /// Builds the menu (and its nested dialogs) from the current art library.
    static std::shared_ptr<TelMenu_pop> create();
    /// A hidden menu over `init` with its touch-swallowing area; finds its nested dialogs.
    explicit TelMenu_pop(const rt::ClipInit& init);
    ~TelMenu_pop() override;

    /// Opens the menu: registers the nine buttons, clears `destroy_kakuninFlg`, plays "openFrame".
    void _start();
    /// Closes at once: `endFlg` 1, every registration under the menu dropped, parked.
    void _stop();
    /// Per-frame step: closing, nested dialogs, the pending request.
    void play_loop() override;
    /// Brings the inner dialog back while the how-to dialog closes.
    void howtoWillClose();
    /// Stops, drops registrations, removes the nested dialogs, base teardown.
    void _remove() override;

    /// Tap handlers: one of the six request buttons, close, the app wall and the review page.
    void _requestBtn(Request r);
    void _closeBtn();
    void _jishaBtn();
    void _reviewBtn();

    /// 1 once closed; the scene clears it.
    int endFlg = 0;
    /// 1 = demolish-all requested; the scene clears it.
    int destroy_kakuninFlg = 0;
    /// 1 = how-to requested; the scene clears it.
    int howtoCallFlg = 0;
    /// 1 = friend-add prompt requested; the scene clears it.
    int callLinePopFlg = 0;

    /// The nested dialogs and the inner dialog (tests and the scene).
    const std::shared_ptr<Setting_pop>& setting() const { return setting_pop; }
    const std::shared_ptr<Archive_pop>& archive() const { return archive_pop; }
    const std::shared_ptr<History_pop>& history() const { return history_pop; }
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }
    /// The result of the last step.
    bool busy() const { return busy_; }

private:
    bool step();
    void addEvents();
    void removeEvents();

    std::shared_ptr<rt::MovieClip> _dialog;
    std::shared_ptr<Setting_pop> setting_pop;
    std::shared_ptr<Archive_pop> archive_pop;
    std::shared_ptr<History_pop> history_pop;
    int closeFlg = 0;
    Request btnFlg = NONE;
    bool busy_ = false;
    rt::Lifetime life_;
};

}  // namespace city
