/*
 * Draws a figure for each of five categories as bars and shows one of three tables while a bar is
 * pressed. _start reads the figures from savedata once, so the graph keeps the state of the moment
 * it opened. The touch callbacks just store the pressed bar; play_loop compares it with the one
 * shown and updates the panel when they differ.
 */
#include "menus/Jokyo_pop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "frameloft/utility/Str.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"

namespace city {

namespace {
// Turns whatever is not a finite number into 0. NaN would get through std::clamp in _start, and it
// has no defined conversion to int.
double figure(const rt::Value& spec, const char* key) {
    const double v = spec.get(key).toNumber();
    return std::isfinite(v) ? v : 0;
}
}  // namespace

std::shared_ptr<Jokyo_pop> Jokyo_pop::create() {
    return rt::ClipLibrary::current()->make<Jokyo_pop>(ASSET);
}

Jokyo_pop::Jokyo_pop(const rt::ClipInit& init) : Base_pop(init, "Jokyo_pop") {
    graphMC = clip("graphMC");
    shosaiMC = clip("shosaiMC");
    shosaiMC->setMouseEnabled(false);
    shosaiMC->setMouseChildren(false);
    shosaiMC->setVisible(false);
}

Jokyo_pop::~Jokyo_pop() = default;

void Jokyo_pop::_start() {
    to_start();
    if (main && main->myClickManager) {
        auto& cm = *main->myClickManager;
        auto token = life_.token();
        for (int k = 1; k <= 5; ++k) {
            auto area = graphMC->clip("touchArea" + std::to_string(k));
            cm.addEventListenerDownUp(
                area, [this, k](rt::MouseEvent&) { _press(k); }, [this](rt::MouseEvent&) { _release(); }, token);
            // Sliding off the bar counts as a release, so the panel hides although the finger may
            // still be down.
            cm.addEventListenerOut(
                area, [this](rt::MouseEvent&) { _release(); }, token);
            cm.setKey(area, k);
        }
    }
    for (int k = 1; k <= 5; ++k) {
        // Without savedata the empty value reads as zeros and the bars stay flat.
        const rt::Value spec = savedata ? savedata->getCategolySpec(k) : rt::Value();
        nums[k] = figure(spec, "nums");
        product[k] = figure(spec, "product");
        jinkou[k] = figure(spec, "jinkou");
        auto bar = graphMC->clip("graph" + std::to_string(k));
        bar->clip("graphColor")->gotoAndStop(k);
        // Frames count from 1, so the frame is the whole part of the figure plus one: 0 gives
        // frame 1, 37.8 gives 38, and 100 or more gives 101.
        bar->gotoAndStop(static_cast<int>(std::clamp(nums[k], 0.0, 100.0)) + 1);
    }
}

void Jokyo_pop::_press(int k) {
    pressed = k;
}

void Jokyo_pop::_release() {
    pressed = 0;
}

void Jokyo_pop::removeEvents() {
    if (!main || !main->myClickManager) return;
    for (int k = 1; k <= 5; ++k)
        main->myClickManager->removeEventListener(graphMC->clip("touchArea" + std::to_string(k)).get());
}

void Jokyo_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Jokyo_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    // The texts are written once per change, not at each frame. A press and release that both fall
    // between two steps show nothing.
    if (pressed == shown) return;
    shown = pressed;
    shosaiMC->setVisible(shown != 0);
    if (shown == 0) return;
    // Bar 2 shows the products, bar 3 the populations, bars 1, 4 and 5 the counts.
    const auto& table = shown == 2 ? product : shown == 3 ? jinkou : nums;
    for (int k = 1; k <= 5; ++k) shosaiMC->textField("shosai" + std::to_string(k))->setText(Str::numberText(table[k]));
}

void Jokyo_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
