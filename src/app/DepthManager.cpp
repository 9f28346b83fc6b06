/*
 * Converts between a list position from 0 to 1 and the y of a knob on a track. The constructor
 * fixes the knob's limits once; drags and step buttons then send positions to the list through
 * `OrderDepth`, and `synchroDepth` carries a position back to the knob. Positions grow upwards
 * while y grows downwards, so both conversions count from `MAX_Y`.
 */
#include "app/DepthManager.h"

#include <algorithm>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyScroll.h"

namespace city {

DepthManager::DepthManager(MyScroll& monitor, std::shared_ptr<rt::Sprite> depthBar,
                           std::shared_ptr<rt::Sprite> _depthEventArea)
    : main(Main::getInstance()),
      myBar(std::move(depthBar)),
      depthEventArea(std::move(_depthEventArea)),
      myMonitor(&monitor) {
    // Half the knob's height is held back at both ends. A track from 100 to 500 with a knob 40
    // high gives limits 120 and 480 and a distance of 360.
    const rt::Rectangle r = depthEventArea->getBounds(depthEventArea->parent());
    MIN_Y = r.top() + myBar->height() / 2;
    MAX_Y = r.bottom() - myBar->height() / 2;
    DISTANCE = MAX_Y - MIN_Y;
    myBar->setMouseEnabled(false);
    myBar->setMouseChildren(false);
    if (main && main->myClickManager)
        main->myClickManager->addEventListenerMove(
            depthEventArea, [this](rt::MouseEvent& e) { _barMove(e); }, life_.token());
}

DepthManager::~DepthManager() {
    _remove();
}

void DepthManager::addUpDownBtn(std::shared_ptr<rt::Sprite> ue_btn, std::shared_ptr<rt::Sprite> shita_btn) {
    myUEbtn = std::move(ue_btn);
    mySHITAbtn = std::move(shita_btn);
    if (!main || !main->myClickManager) return;
    MyClickManager& m = *main->myClickManager;
    m.addEventListener(
        myUEbtn, [this](rt::MouseEvent&) { _scrollUp(); }, life_.token());
    m.setDownMeido(myUEbtn.get(), 0);
    m.addEventListener(
        mySHITAbtn, [this](rt::MouseEvent&) { _scrollDown(); }, life_.token());
    m.setDownMeido(mySHITAbtn.get(), 0);
}

void DepthManager::_scrollUp() {
    // The clamp ends the last step at the limit: 0.98 + 0.05 becomes 1.0, not 1.03.
    if (myMonitor) myMonitor->OrderDepth(std::clamp(myMonitor->getNowPercent() + 0.05, 0.0, 1.0));
}

void DepthManager::_scrollDown() {
    if (myMonitor) myMonitor->OrderDepth(std::clamp(myMonitor->getNowPercent() - 0.05, 0.0, 1.0));
}

double DepthManager::checkLimit(double y) const {
    // On a track shorter than the knob `MAX_Y` falls below `MIN_Y`. `std::clamp` needs ordered
    // bounds, so the upper one is raised and the result is `MIN_Y`.
    return std::clamp(y, MIN_Y, std::max(MIN_Y, MAX_Y));
}

void DepthManager::_barMove(rt::MouseEvent& e) {
    if (!myMonitor || !myBar) return;
    auto target = e.targetObject();
    // The pointer comes in stage units but the knob's y is relative to its parent, so it is
    // converted through the target's parent, or the track's parent when there is none. With limits
    // 120 and 480, a y of 210 orders (480 - 210) / 360 = 0.75.
    const rt::DisplayObject* space = target && target->parent() ? target->parent() : depthEventArea->parent();
    double y = e.stageY();
    if (space) y = space->globalToLocal({e.stageX(), e.stageY()}).y;
    y = checkLimit(y);
    myBar->setY(y);
    // A track no taller than the knob has no range: the knob stays clamped and the list stays put.
    if (DISTANCE != 0) myMonitor->OrderDepth((MAX_Y - y) / DISTANCE);
}

void DepthManager::synchroDepth(double percents) {
    if (percents == memento || !myBar) return;
    memento = percents;
    myBar->setY(checkLimit(MAX_Y - DISTANCE * percents));
}

void DepthManager::_remove() {
    // The application object may be going away: ask for it again instead of using `main`.
    Main* app = Main::getInstance();
    // Registrations are removed by raw pointer, so this must precede the resets below. The null
    // checks let the destructor repeat the call after an explicit one.
    if (app && app->myClickManager) {
        if (myUEbtn) app->myClickManager->removeEventListener(myUEbtn.get());
        if (mySHITAbtn) app->myClickManager->removeEventListener(mySHITAbtn.get());
        if (depthEventArea) app->myClickManager->removeEventListener(depthEventArea.get());
    }
    life_.reset();
    myUEbtn.reset();
    mySHITAbtn.reset();
    depthEventArea.reset();
    myBar.reset();
    myMonitor = nullptr;
    main = nullptr;
}

}  // namespace city
