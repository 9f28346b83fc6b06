#pragma once
#include <array>
#include <memory>
#include <vector>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class PreRenderEffectMC;
class Result_pop;
class ScoreBalloon;

/// The balloon festival over the city's background: an opening, a points-and-timer panel, 30 rising
/// balloons that score when pressed, a finale with fireworks and the result dialog with the payout.
/// The game scene starts it, steps it every frame of its festival mode and pays `BONUS_RESULT` once
/// `endFlg` is raised. Its art children are `haikei` (with `startBg` and `_in.lightMC`), `pointTimer`
/// (`_in.timer_txt`, `_in.pt_txt1`, `_in.pt_txt2`), `endEffect` and the result dialog `result_pop`.
class Festival_Layer : public Base_pop {
public:
    /// The asset (and class) name of the layer's clip.
    static constexpr const char* ASSET = "Festival_Layer";
    /// Balloons on screen at once.
    static constexpr int BALLOON_NUM = 30;
    /// Playing time in seconds before any extension.
    static constexpr int FESTA_TIME = 30;
    /// The 22 kinds of one bag, drawn without replacement.
    static constexpr std::array<int, 22> BALLOON_BAG = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4,
                                                        4, 5, 5, 5, 6, 6, 7, 7, 8, 8, 9};

    /// Makes the art build this class for its symbol (and the result dialog inside it).
    static void registerArt();
    /// Builds the layer from the current art library.
    static std::shared_ptr<Festival_Layer> create();
    /// A hidden layer over `init`: touch-swallowing area, art stopped and deaf, fireworks, shuffled bag.
    explicit Festival_Layer(const rt::ClipInit& init);
    ~Festival_Layer() override;

    /// (score + festivals held) x income per second x (1 + growth speed / 1000), times the special
    /// multiplier when above 1; at most 1e81 (also when infinite); 0 when not a number.
    static double payout(int score, int fesCount, double perSec, double growthSpeed, double spBonus);

    /// Starts a festival: counts it as held, places every balloon, plays the opening.
    void _start();
    /// One frame of the festival; nothing while closed.
    void play_loop() override;
    /// Closes at once: `endFlg` 1, presses dropped, parked, finale and background stopped.
    void _stop();
    /// Press on a balloon: scores and bursts it during play; otherwise nothing.
    void touchBalloon(ScoreBalloon& balloon);
    /// Draws the balloon's next kind from the bag (refilled and shuffled when empty) and puts it
    /// somewhere below the visible area.
    void toStandby(ScoreBalloon& balloon);
    /// Registers a press on each balloon.
    void addEvents();
    /// Drops the balloons' presses (nothing before the first start).
    void removeEvents();
    /// Stops and releases the balloons and fireworks, then the base teardown.
    void _remove() override;

    /// 1 once closed; the scene resets it.
    int endFlg = 0;
    /// The payout of this festival.
    double BONUS_RESULT = 0;
    /// Festivals held, this one included.
    int FES_COUNT = 0;
    /// Phase: 0 never started, 1 opening, 2 panel intro, 3 playing, 4 finale, 5 payout, 6 result, 7 closing.
    int statsFlg = 0;
    /// Points of this festival.
    int TOTAL_SCORE = 0;
    /// Extra seconds of this festival (read from the game state at the start).
    int EXTEND_TIME = 0;
    /// Frames played in the playing phase.
    int sec_cnt = 0;
    /// Seconds left.
    int NOKORI_SEC = 0;
    /// The bottom of the visible area.
    double Y_MAX = 960;
    /// Kinds left in the bag; the last one is drawn next.
    std::vector<int> balloonsNoAry;

    /// The balloons (empty before the first start).
    const std::vector<std::shared_ptr<ScoreBalloon>>& balloons() const { return scoreBalloons; }
    /// The finale's four fireworks.
    const std::array<std::shared_ptr<PreRenderEffectMC>, 4>& fireworks() const { return fireworks_; }
    /// The result dialog.
    const std::shared_ptr<Result_pop>& result() const { return result_pop; }

private:
    void refillBag();
    void finaleStep();
    void payoutStep();
    std::shared_ptr<rt::MovieClip> lightMC() const;

    std::shared_ptr<rt::MovieClip> haikei, pointTimer, endEffect;
    std::shared_ptr<Result_pop> result_pop;
    std::shared_ptr<rt::Sprite> balloonContainer;
    std::vector<std::shared_ptr<ScoreBalloon>> scoreBalloons;
    std::array<std::shared_ptr<PreRenderEffectMC>, 4> fireworks_;
    int closeFlg = 0;
    int initFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city
