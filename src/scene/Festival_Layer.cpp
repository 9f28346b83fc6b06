/*
 * Runs one balloon festival as a chain of phases held in `statsFlg`. `_start` resets the counters,
 * places the balloons and opens phase 1; `play_loop` then moves the phase on, and because its
 * checks stand in ascending order several phases can pass in one frame. Presses come in between
 * frames through `touchBalloon` and add to `TOTAL_SCORE`, which `payoutStep` turns into
 * `BONUS_RESULT` before the result dialog opens. `_stop` ends the round and raises `endFlg`, and
 * the same layer can then be started again; `_remove` is final.
 */
#include "scene/Festival_Layer.h"

#include <algorithm>
#include <cmath>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "field/PreRenderEffectMC.h"
#include "menus/Result_pop.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/RtLog.h"
#include "runtime/StoredNumber.h"
#include "runtime/TextField.h"
#include "scene/ScoreBalloon.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
// Where the finale's fireworks stand in the finale clip, and their scales.
struct FireworkPlace {
    double x, y, scale;
};
// `finaleStep` picks fireworks by their index here, so changing the order changes which one goes
// off at which label.
constexpr FireworkPlace kFireworks[4] = {{142.05, -54, 1}, {-66, 78.05, 0.74}, {42.05, -106, 1}, {-166.05, -82, 0.74}};
}  // namespace

// Has to run before `create`, so that the art builds the dialog as the Result_pop the constructor
// casts to.
void Festival_Layer::registerArt() {
    rt::ClipLibrary::registerClass<Festival_Layer>(ASSET);
    rt::ClipLibrary::registerClass<Result_pop>(Result_pop::ASSET);
}

std::shared_ptr<Festival_Layer> Festival_Layer::create() {
    return rt::ClipLibrary::current()->make<Festival_Layer>(ASSET);
}

Festival_Layer::Festival_Layer(const rt::ClipInit& init) : Base_pop(init, "Festival_Layer") {
    setDummySprite();
    haikei = clip("haikei");
    pointTimer = clip("pointTimer");
    endEffect = clip("endEffect");
    result_pop = std::dynamic_pointer_cast<Result_pop>(findChild("result_pop"));
    if (!result_pop) {  // art built before registerArt: a dialog of its own keeps the festival whole
        rt::logError("Festival_Layer: result_pop is not a Result_pop; one is made");
        result_pop = Result_pop::create();
        result_pop->setName("result_pop");
        addChild(result_pop);
    }
    for (auto* art : {haikei.get(), pointTimer.get(), endEffect.get()}) Utility::toEnabled(*art);
    Utility::toAllStop(*endEffect);
    Utility::toAllStop(*haikei);
    haikei->clip("_in")->stop();
    endEffect->setVisible(false);
    const double differ = main && main->pro ? main->pro->displayDifferHeight : 0;
    // Half of the extra display height is added below: a difference of 176 gives 960 + 88 = 1048.
    Y_MAX = 960 + differ / 2;
    refillBag();
    auto seq = main && main->bitmapDataMaster ? main->bitmapDataMaster->getFireWorkAnimation(2) : nullptr;
    for (size_t i = 0; i < fireworks_.size(); ++i) {
        auto fw = std::make_shared<PreRenderEffectMC>();
        // One animation sequence is shared by the four fireworks; without `main` or its bitmap
        // master it is null.
        fw->setBitmapData(seq);
        fw->stopOnComplete = true;
        fw->setX(kFireworks[i].x);
        fw->setY(kFireworks[i].y);
        fw->setScaleX(kFireworks[i].scale);
        fw->setScaleY(kFireworks[i].scale);
        fw->_stop();
        endEffect->addChild(fw);
        fireworks_[i] = std::move(fw);
    }
}

Festival_Layer::~Festival_Layer() = default;

void Festival_Layer::refillBag() {
    balloonsNoAry = Utility::shuffle(std::vector<int>(BALLOON_BAG.begin(), BALLOON_BAG.end()));
}

// The score is widened to double before the sum, so adding the count cannot overflow an int. Score
// 90, 10 festivals, 50 per second and growth 200 give 100 * 50 * 1.2 = 6000; a bonus of 2 makes it
// 12000, while 0 or 1 leaves it as it is.
double Festival_Layer::payout(int score, int fesCount, double perSec, double growthSpeed, double spBonus) {
    double r = (static_cast<double>(score) + fesCount) * perSec * (1 + growthSpeed / 1000);
    if (spBonus > 1) r *= spBonus;
    // A result beyond every number (infinite or undefined) pays the top of the range; a festival never
    // takes money, so a negative result pays nothing.
    if (!std::isfinite(r)) return Savedata::NUMBER_MAX;
    return std::clamp(r, 0.0, Savedata::NUMBER_MAX);
}

void Festival_Layer::_start() {
    to_start();
    if (savedata) {
        // Counted up first and read back after, so `FES_COUNT` and the payout include this
        // festival.
        savedata->fesCount(savedata->fesCount() + 1);
        FES_COUNT = rt::clampInt<int>(savedata->fesCount(), 0);
    }
    // The balloons are made once and reused by later festivals. This comes before `addEvents` and
    // `toStandby`, which walk `scoreBalloons`.
    if (initFlg == 0) {
        initFlg = 1;
        balloonContainer = std::make_shared<rt::Sprite>();
        balloonContainer->setName("balloonContainer");
        addChild(balloonContainer);
        for (int i = 0; i < BALLOON_NUM; ++i) {
            auto b = std::make_shared<ScoreBalloon>();
            b->setVisible(false);
            balloonContainer->addChild(b);
            scoreBalloons.push_back(std::move(b));
        }
        // The balloon container was added last and would cover the rest. Moving these to the end
        // one after another leaves the panel above the balloons, the finale above the panel and
        // the dialog on top.
        const rt::DisplayObject* tops[] = {pointTimer.get(), endEffect.get(), result_pop.get()};
        for (const rt::DisplayObject* top : tops) setChildIndex(top, numChildren() - 1);
    }
    addEvents();
    for (auto& b : scoreBalloons) toStandby(*b);
    endEffect->setVisible(false);
    for (auto& fw : fireworks_) {
        fw->_reset();
        fw->_stop();
    }
    statsFlg = 1;
    TOTAL_SCORE = 0;
    BONUS_RESULT = 0;
    sec_cnt = 0;
    EXTEND_TIME = savedata ? savedata->FESTA_EXTEND_TIME : 0;
    haikei->gotoAndPlay("openFrame");
    haikei->clip("startBg")->setVisible(true);
    auto content = haikei->clip("_in");
    content->stop();
    content->setVisible(false);
    pointTimer->setVisible(false);
    auto panel = pointTimer->clip("_in");
    panel->textField("timer_txt")->setText(std::to_string(FESTA_TIME + EXTEND_TIME));
    panel->textField("pt_txt1")->setText("0");
    panel->textField("pt_txt2")->setText("0");
    balloonContainer->setVisible(true);
    for (auto& b : scoreBalloons) b->_start();
}

void Festival_Layer::toStandby(ScoreBalloon& balloon) {
    if (balloonsNoAry.empty()) refillBag();
    // Drawing from the shuffled bag fixes the mix: 22 draws from a full bag give three balloons of
    // kind 1 and one of kind 9. The bag carries over from one festival to the next.
    const int kind = balloonsNoAry.back();
    balloonsNoAry.pop_back();
    balloon.setBalloon(kind);
    // The random depth below the visible area staggers the balloons, so they do not rise in one
    // row.
    balloon.setY(Y_MAX + MyUtil::xGetRandom(0, 1200));
    balloon.setX(MyUtil::xGetRandom(50, 590));
}

// Callers use the result unchecked, so the art must contain this clip.
std::shared_ptr<rt::MovieClip> Festival_Layer::lightMC() const {
    return haikei->clip("_in.lightMC");
}

void Festival_Layer::play_loop() {
    if (startFlg == 0) return;
    for (auto& b : scoreBalloons) b->play_loop();
    for (auto& fw : fireworks_) fw->play_loop();

    if (statsFlg == 1 && haikei->currentFrame() >= haikei->totalFrames()) {
        statsFlg = 2;
        pointTimer->setVisible(true);
        pointTimer->gotoAndPlay("startFrame");
        auto content = haikei->clip("_in");
        content->setVisible(true);
        content->gotoAndPlay(1);
        lightMC()->play();
        haikei->clip("startBg")->setVisible(false);
        haikei->stop();
    }
    if (statsFlg == 2) {
        // The intro ends just before the panel's second label (art without one does not hold the festival).
        const auto& labels = pointTimer->currentLabels();
        if (labels.size() < 2 || pointTimer->currentFrame() >= labels[1].frame - 1) statsFlg = 3;
    }
    if (statsFlg == 3) {
        // Time is counted in stepped frames, not by a clock, so the festival stands still while
        // the scene does not step it.
        ++sec_cnt;
        NOKORI_SEC = FESTA_TIME + EXTEND_TIME - sec_cnt / Pro::FRAME_RATE;
        // The rest of this block still runs on the last playing frame, so the panel shows the
        // final time and points before the finale.
        if (NOKORI_SEC <= 0) {
            statsFlg = 4;
            endEffect->setVisible(true);
            endEffect->gotoAndPlay("startFrame");
        }
        for (auto& b : scoreBalloons) {
            // A burst balloon stays where it is until its animation reports completion, and then
            // goes back below with a new kind. One that rises past -50 unpressed is reused in the
            // same way.
            if (b->isBreak) {
                if (b->completeFlg == 1) toStandby(*b);
                continue;
            }
            b->setY(b->y() - b->mySPEED);
            if (b->y() < -50) toStandby(*b);
        }
        auto panel = pointTimer->clip("_in");
        panel->textField("timer_txt")->setText(std::to_string(NOKORI_SEC));
        const std::string points = MyUtil::numberFormat(TOTAL_SCORE);
        panel->textField("pt_txt1")->setText(points);
        panel->textField("pt_txt2")->setText(points);
    }
    if (statsFlg == 4) finaleStep();
    if (statsFlg == 5) payoutStep();
    if (statsFlg == 6) {
        // The phase holds while the dialog is open; once its `startFlg` is no longer 1, the
        // festival closes in this same frame.
        result_pop->play_loop();
        if (result_pop->startFlg == 1) return;
        statsFlg = 7;
    }
    if (statsFlg == 7) closeFlg = 1;
    if (closeFlg == 1) {
        removeEvents();
        _stop();
    }
}

void Festival_Layer::finaleStep() {
    // The fireworks go off at the finale's second, third and fourth labels.
    const auto& labels = endEffect->currentLabels();
    const int frame = endEffect->currentFrame();
    auto fire = [&](size_t label, std::initializer_list<int> which) {
        // Label indexes count from 0, so 1 is the second label. The frame has to match exactly,
        // which starts a firework on the label's frame and not again on those after it; art with
        // fewer labels skips the missing ones.
        if (labels.size() <= label || labels[label].frame != frame) return;
        for (int i : which) fireworks_[i]->_start();
    };
    fire(1, {2});
    fire(2, {0, 3});
    fire(3, {1});
    if (frame >= endEffect->totalFrames()) statsFlg = 5;
}

void Festival_Layer::payoutStep() {
    const double perSec = savedata ? savedata->ADD_MONEY_PERSEC : 0;
    const double growth = savedata ? savedata->GROWTH_SPEED : 0;
    const double spBonus = savedata ? savedata->FESTA_SP_BONUS : 0;
    BONUS_RESULT = payout(TOTAL_SCORE, FES_COUNT, perSec, growth, spBonus);
    // The dialog gets the multiplier as an int, while the payout above was worked out with the
    // double.
    result_pop->_start(TOTAL_SCORE, FES_COUNT, perSec, growth, BONUS_RESULT, rt::clampInt<int>(spBonus));
    pointTimer->setVisible(false);
    // The balloons left over are burst directly, not through `touchBalloon`, so they add no points
    // to a result already handed over.
    for (auto& b : scoreBalloons)
        if (!b->isBreak) b->toTouch();
    lightMC()->stop();
    statsFlg = 6;
}

// The `isBreak` check keeps a second press on a bursting balloon from scoring twice.
void Festival_Layer::touchBalloon(ScoreBalloon& balloon) {
    if (statsFlg != 3 || balloon.isBreak) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_FIREWORK);
    TOTAL_SCORE += balloon.mySCORE;
    balloon.toTouch();
    pointTimer->gotoAndPlay("addFrame");
}

void Festival_Layer::addEvents() {
    if (!main || !main->myClickManager) return;
    auto token = life_.token();
    for (auto& b : scoreBalloons) {
        ScoreBalloon* raw = b.get();
        // The listener holds a raw balloon pointer, so the listeners must be removed before the
        // balloons are released.
        main->myClickManager->addEventListenerDown(
            b, [this, raw](rt::MouseEvent&) { touchBalloon(*raw); }, token);
    }
}

void Festival_Layer::removeEvents() {
    if (initFlg == 0 || !main || !main->myClickManager) return;
    for (auto& b : scoreBalloons) main->myClickManager->removeEventListener(b.get());
}

// Also called from outside the normal course, at any phase. `closeFlg` is cleared so that the next
// festival does not close on its first frame.
void Festival_Layer::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
    endEffect->setVisible(false);
    Utility::toAllStop(*endEffect);
    Utility::toAllStop(*haikei);
}

// Listeners go first because `removeEvents` walks the balloon list cleared below. Do not call
// `_start` after this: it uses the `fireworks_` entries unchecked, and they are null now.
void Festival_Layer::_remove() {
    removeEvents();
    _stop();
    lightMC()->stop();
    for (auto& b : scoreBalloons) b->_remove();
    scoreBalloons.clear();
    for (auto& fw : fireworks_) {
        if (fw) fw->_remove();
        fw.reset();
    }
    Base_pop::_remove();
}

}  // namespace city
