#pragma once
#include <functional>
#include <memory>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class AccessaryMC;
class TextReplace;

/// The ticket video dialog over the clip "Reward_pop": a deals face (a video for tickets, at most once
/// per cool-down, or a one-hour time skip for tickets, with its preview), two sub-dialogs (no video
/// ready; not enough tickets) and a tickets-received face shown after a paid video. It only raises
/// flags; the game scene plays the video, pays and saves.
class Reward_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Reward_pop";
    /// Most tickets the deals face shows.
    static constexpr int SHOWN_TICKETS_MAX = 999;
    /// Frames between two refreshes of the cool-down time.
    static constexpr int COOL_REFRESH_FRAMES = 12;

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Reward_pop> create();
    /// A hidden dialog over `init`: sub-dialogs hidden and stopped, text templates and the "Shower" effect.
    explicit Reward_pop(const rt::ClipInit& init);
    ~Reward_pop() override;

    /// Opens the deals face with the one-hour preview and the cool-down or the tickets held.
    void _start();
    /// Opens the tickets-received face.
    void after_start();
    /// Closes at once: `endFlg` 1, registrations dropped, parked, the effect stopped; choices kept.
    void _stop();
    /// Per-frame step: closing animations and the cool-down refresh.
    void play_loop() override;
    /// Stops the dialog, releases the effect, drops the registrations, base teardown.
    void _remove() override;

    /// Replaces the question whether a rewarded video is ready (default: the ad facade's `isReadyRewardedAd`).
    void setReadyCheck(std::function<bool()> check) { readyCheck_ = std::move(check); }

    /// Tap handlers of the buttons.
    void _ticketBtn();
    void _timesBtn();
    void _noBtn();
    void _afterOkBtn();
    void _failureCloseBtn();
    void _enoughOkBtn();

    /// 1 once the dialog has closed; the owner clears it.
    int endFlg = 0;
    /// 1 = the player chose the video; the owner clears it.
    int yesFlg = 0;
    /// 1 = the player chose the time skip; the owner clears it.
    int timeSkipFlg = 0;
    /// Remaining cool-down seconds as last read.
    int nokori_sec = 0;
    /// 1 while the video deal cools down.
    int coolingFlg = 0;
    /// The tickets held at opening cover the time skip.
    bool skipEnoughFlg = false;
    /// 1 while the failure or the not-enough sub-dialog is up.
    int viewFailureFlg = 0, viewEnoughFlg = 0;

    /// The main dialog, the sub-dialogs and the tickets-received dialog.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }
    const std::shared_ptr<rt::MovieClip>& failure() const { return failureDialog; }
    const std::shared_ptr<rt::MovieClip>& enough() const { return enoughDialog; }
    const std::shared_ptr<rt::MovieClip>& after() const { return after_dialog; }
    /// The looping effect of the tickets-received face.
    const std::shared_ptr<AccessaryMC>& effect() const { return effectMC; }

private:
    void addEvents();
    void removeEvents();
    void _reload();
    void refreshNokori();
    void setTicketLook(bool usable);
    void playAfterInner(bool play);
    bool isReadyRewardedAd() const;

    std::shared_ptr<rt::MovieClip> _dialog, failureDialog, enoughDialog, after_dialog;
    std::shared_ptr<rt::MovieClip> watchDialog;
    std::shared_ptr<AccessaryMC> effectMC;
    std::unique_ptr<TextReplace> nokoriRp, haveRp;
    std::function<bool()> readyCheck_;
    int closeFlg = 0;
    int loop_cnt = 0;
    rt::Lifetime life_;
};

}  // namespace city
