#pragma once
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"

namespace rt {
class Event;
}

namespace city {

/// The offline-earnings dialog over the clip "Houchi_pop": what the city gained while the game was
/// away (with a rewarded video that pays the money once more), or what a paid one-hour skip brought.
/// The gains are credited before it opens; it only shows them. Closes without an animation.
class Houchi_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Houchi_pop";
    /// x of the close button beside the reward button, and of the reward button.
    static constexpr double CLOSE_X_PAIRED = 124;
    static constexpr double REWARD_X_PAIRED = -58;

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Houchi_pop> create();
    /// A hidden dialog over `init` with the default touch-swallowing area.
    explicit Houchi_pop(const rt::ClipInit& init);
    ~Houchi_pop() override;

    /// Opens the offline mode; ignored when money, population and reputation equal those held.
    void _start(double num, double jinkou, double hyouban, double income);
    /// Opens the time-skip mode (no reward button, close button centred); always restarts.
    void _start_skipped(double num, double jinkou, double hyouban, double income);
    /// Closes at once: `endFlg` 1, buttons and the reward listener dropped, parked, figures but income 0.
    void _stop();
    /// The owner's per-frame step: a close request stops the dialog, a reward request starts the video.
    void play_loop() override;
    /// Reacts to the end of the offline-reward video: success closes the dialog with "casher".
    void onRewardComplete(rt::Event& event);
    /// Stops the dialog, unregisters everything and runs the base teardown.
    void _remove() override;

    /// Tap handlers of the two buttons.
    void _closeBtn();
    void _rewardBtn();

    /// 1 once the dialog has closed; the owner clears it.
    int endFlg = 0;
    /// The money shown, also what the video pays again.
    double value = 0;
    /// Population, reputation and tax per resident gained.
    double addjinkou = 0, addhyouban = 0, addincome = 0;

    /// The dialog clip.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }

private:
    void open(double num, double jinkou, double hyouban, double income, bool skipped);
    void addEvents();
    void removeEvents();
    void _reload();

    std::shared_ptr<rt::MovieClip> _dialog;
    int closeFlg = 0;
    int rewardFlg = 0;
    rt::EventDispatcher::ListenerId rewardListener_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
