#pragma once
#include <array>
#include <memory>
#include <vector>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class GetReward_pop;
class MissionData;
class MissionMC;
class MyScroll;

/// The missions dialog over the clip "Mission_pop": the ten standing missions in a dragged list,
/// each claimable at its next level. A claim opens the reward dialog; its closing pays the reward
/// (claimed level, tickets, history, save) and raises `rewardFlg` for the owner.
class Mission_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Mission_pop";
    /// Rows in the dialog.
    static constexpr int ROWS = 10;

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Mission_pop> create();
    /// A hidden dialog over `init` with the rules object's mission list and the ten rows.
    explicit Mission_pop(const rt::ClipInit& init);
    ~Mission_pop() override;

    /// Opens: "openFrame", buttons registered, rows reloaded, list from its top.
    void _start();
    /// One step while shown: base step, then the dialog step, whose result becomes busy.
    void play_loop() override;
    /// Close state 0, `endFlg` 1, unregistered, hidden and parked.
    void _stop();
    /// Stops, drops the scroller, releases the rows; base teardown.
    void _remove() override;
    /// Registers the close button and the ten claim buttons (key = row number).
    void addEvents();
    /// Drops those registrations.
    void removeEvents();

    /// Tap handlers: a claim on row `id` (1..10), the close button.
    void getTap(int id);
    void closeTap();

    /// 1 once the dialog has closed; the owner clears it.
    int endFlg = 0;
    /// 1 from a payout until the owner clears it.
    int rewardFlg = 0;

    /// The rows (row n at index n - 1).
    const std::array<std::shared_ptr<MissionMC>, ROWS>& missionMCs() const { return rows_; }
    /// The reward dialog.
    const std::shared_ptr<GetReward_pop>& rewardPop() const { return reward_pop; }
    /// The pending claim, or null.
    MissionData* getRewardMission() const { return pending_; }
    /// The row container and the current scroller.
    const std::shared_ptr<rt::MovieClip>& container() const { return container_; }
    MyScroll* scroller() const { return scroll_.get(); }
    /// True when the previous step was busy.
    bool isBusy() const { return busy_; }

private:
    void reload();
    bool dialogStep();

    std::shared_ptr<rt::MovieClip> _dialog, container_, masker_;
    std::shared_ptr<GetReward_pop> reward_pop;
    std::vector<MissionData*> missions_;
    std::array<std::shared_ptr<MissionMC>, ROWS> rows_{};
    std::unique_ptr<MyScroll> scroll_;
    MissionData* pending_ = nullptr;
    bool busy_ = false;
    int closeState_ = 0;
    double containerY_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
