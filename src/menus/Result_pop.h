#pragma once
#include <memory>
#include <string>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class TextReplace;

/// The festival result: writes out line by line, with a coin for each figure, how the festival's
/// money was computed, then the total, and waits for OK. It shows a rectangle ad while open and
/// offers a share button. The payout is computed and paid by its owner, the festival layer.
class Result_pop : public Base_pop {
public:
    /// The asset (and class) name of the dialog's clip.
    static constexpr const char* ASSET = "Result_pop";

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Result_pop> create();
    /// A hidden dialog over `init` with its touch-swallowing area and the growth-speed template.
    explicit Result_pop(const rt::ClipInit& init);
    ~Result_pop() override;

    /// Opens with the festival's figures and starts the formula at line 1.
    void _start(int score, int kaisu, double persec, double bairitsu, double result, int bonus);
    /// Closes at once: `endFlg` 1, registrations and the ad dropped, parked, inner clips stopped.
    void _stop();
    /// Per-frame step: the formula stages, the total, OK and the closing.
    void play_loop() override;
    /// Stops, drops the registrations, base teardown.
    void _remove() override;
    /// Takes the rectangle-ad slot (shown over `rect450` outside the review mode).
    void ad_start();
    /// Gives the slot back.
    void ad_stop();

    /// Tap handlers.
    void _okBtn();
    void _twBtn();

    /// 1 once closed (the festival layer polls `startFlg` instead).
    int endFlg = 0;
    /// The share text of this result.
    const std::string& shareText() const { return tw_string; }
    /// 1 opening, 2 formula, 3 result shown, 4 closed at the next step.
    int status() const { return statusFlg; }
    /// The result sheet.
    const std::shared_ptr<rt::MovieClip>& dialog() const { return _dialog; }

private:
    void fillTexts();
    void coinOnLabel(rt::MovieClip& line, size_t labelIndex);
    static void showAndPlay(rt::MovieClip& line);
    static bool atEnd(const rt::MovieClip& c) { return c.currentFrame() >= c.totalFrames(); }

    std::shared_ptr<rt::MovieClip> _dialog;
    std::shared_ptr<rt::MovieClip> shousaiMC;
    std::unique_ptr<TextReplace> bairitsuRp;
    int score = 0;
    int kaisu = 0;
    double persec = 0;
    double bairitsu = 0;
    double result = 0;
    int bonus = 0;
    int statusFlg = 0;
    int animationFlg = 0;
    int closeFlg = 0;
    bool sinsaCheck = true;
    std::string tw_string;
    rt::Lifetime life_;
};

}  // namespace city
