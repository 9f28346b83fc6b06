#pragma once
#include <memory>

#include "runtime/Lifetime.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"

namespace city {

class Main;
class MyScroll;

/// The scroll bar of a drag list: a knob moving along a track shows the list's position; dragging
/// the knob positions the list; optional step buttons move it by 5 % of its range.
class DepthManager {
public:
    /// Measures the knob's range on the track and registers the track's drag poll.
    DepthManager(MyScroll& monitor, std::shared_ptr<rt::Sprite> depthBar, std::shared_ptr<rt::Sprite> _depthEventArea);
    ~DepthManager();
    DepthManager(const DepthManager&) = delete;
    DepthManager& operator=(const DepthManager&) = delete;

    /// Registers the up and down step buttons as taps with press brightness 0.
    void addUpDownBtn(std::shared_ptr<rt::Sprite> ue_btn, std::shared_ptr<rt::Sprite> shita_btn);
    /// The list 5 % towards its start.
    void _scrollUp();
    /// The list 5 % towards its end.
    void _scrollDown();
    /// Shows a position value on the knob (1 top of the track, 0 bottom).
    void synchroDepth(double percents);
    /// Drops the registrations of the buttons and the track.
    void _remove();

protected:
    /// The knob drag: the knob follows the pointer on the track and positions the list.
    void _barMove(rt::MouseEvent& e);
    /// Limits a knob y to the track.
    double checkLimit(double y) const;

private:
    Main* main = nullptr;
    std::shared_ptr<rt::Sprite> myBar;
    std::shared_ptr<rt::Sprite> depthEventArea;
    MyScroll* myMonitor;
    double MIN_Y = 0, MAX_Y = 0, DISTANCE = 0;
    std::shared_ptr<rt::Sprite> myUEbtn, mySHITAbtn;
    double memento = 0;
    rt::Lifetime life_;
};

}  // namespace city
