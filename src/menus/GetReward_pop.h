#pragma once
#include <memory>
#include <string>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class MissionData;

/// The reward dialog of the missions dialog (its child `reward_pop`): shows the reward being claimed,
/// a share button and, outside store-review mode, the rectangle ad. Closing it is what pays: the
/// missions dialog pays once `endFlg` is 1.
class GetReward_pop : public Base_pop {
public:
    /// The asset name of the clip.
    static constexpr const char* ASSET = "GetReward_pop";

    /// A hidden dialog over `init`: `_dialog` and `_in` held still.
    explicit GetReward_pop(const rt::ClipInit& init);
    ~GetReward_pop() override;

    /// Opens for `mission`: detail and share text filled, "openFrame", notice sound.
    void _start(MissionData* mission);
    /// One step: end of the opening starts the ad; a close request plays "closeFrame"; `_stop` at the end.
    void play_loop() override;
    /// Forgets the mission, `endFlg` 1, unregistered, parked, ad stopped.
    void _stop();
    /// Forgets the mission, stops, tears down.
    void _remove() override;
    /// Registers `close_btn` and `tw_btn`.
    void addEvents();
    /// Drops every registration under the dialog.
    void removeEvents();

    /// Tap handlers.
    void _closeBtn();
    void _shareBtn();

    /// 1 once closed; the missions dialog clears it and pays.
    int endFlg = 0;
    /// The share text of the open dialog.
    const std::string& shareText() const { return shareText_; }
    /// The dialog clip.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }

private:
    void adStart();
    void adStop();

    std::shared_ptr<rt::MovieClip> _dialog, _in;
    MissionData* mission_ = nullptr;
    std::string shareText_;
    bool adsOk_ = true;
    int openState_ = 0;
    int closeState_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
