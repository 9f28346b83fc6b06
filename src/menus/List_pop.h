#pragma once
#include <memory>
#include <vector>

#include "menus/Base_pop.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"

namespace city {

class List_Dest_pop;
class MyScroll;
class ObjListMC;

/// The building list screen over the clip "List_pop": the finished buildings of one category as
/// `ObjListMC` rows in a dragged list, category tabs, and a demolish mode with its confirmation.
/// It never changes the city: it raises `rankupFlg` / `destructFlg` with `targetX` / `targetY`,
/// and `willCloseFlg`; the game scene acts on them and slides the screens.
class List_pop : public Base_pop {
public:
    /// The asset name of the screen's clip.
    static constexpr const char* ASSET = "List_pop";
    /// List modes.
    static constexpr int MODE_NORMAL = 1;
    static constexpr int MODE_DESTRUCT = 2;
    /// Height of one row in the container.
    static constexpr double ROW_HEIGHT = 130;

    /// Builds the screen from the current art library.
    static std::shared_ptr<List_pop> create();
    /// A hidden screen over `init`, laid out for the visible height; category 1 loaded.
    explicit List_pop(const rt::ClipInit& init);
    ~List_pop() override;

    /// Opens in normal mode with the category shown last; `field_btn` hidden.
    void _start();
    /// One step while shown: base step, then the list step, whose result becomes busy.
    void play_loop() override;
    /// `willCloseFlg` 0, `endFlg` 1, unregistered, hidden and parked.
    void _stop();
    /// Rebuilds the rows of the loaded category.
    void _categolyReload();
    /// Refreshes every row of the loaded category.
    void update();
    /// Registers the buttons and the pointer-left listener.
    void addEvents();
    /// Drops the registrations of the screen's own buttons and the listener.
    void removeEvents();
    /// Releases the rows, the scroller and the confirmation; base teardown.
    void _remove() override;

    /// Tap handlers (public for tests and the owner's wiring).
    void tabTap(int tab);
    void fieldTap();
    void dougaTap();
    void tekkyoTap();
    void yameruTap();

    /// 1 = back to the field asked; the owner sets 2 during the slide.
    int willCloseFlg = 0;
    /// 1 once the list has closed.
    int endFlg = 0;
    /// 1 = rank up the building at (`targetX`, `targetY`).
    int rankupFlg = 0;
    /// 1 = demolish the building at (`targetX`, `targetY`).
    int destructFlg = 0;
    /// Column and row of the leader cell of the latest request.
    int targetX = 0, targetY = 0;
    /// 1 once the video button was pressed (nobody clears it).
    int douga_viewFlg = 0;

    /// The loaded category (1..4).
    int categoly() const { return categoly_; }
    /// The current mode.
    int mode() const { return mode_; }
    /// True when the previous step was busy.
    bool isBusy() const { return busy_; }
    /// The rows created so far (attached or not).
    const std::vector<std::shared_ptr<ObjListMC>>& rows() const { return rows_; }
    /// The row container and its scroller (null before the first rebuild).
    const std::shared_ptr<rt::MovieClip>& container() const { return container_; }
    MyScroll* scroller() const { return scroll_.get(); }
    /// The demolish confirmation.
    const std::shared_ptr<List_Dest_pop>& destPop() const { return dest_pop; }

private:
    bool listStep();
    void tabSwitch();
    void applyMode();
    int firstLabelFrame() const;

    std::shared_ptr<rt::MovieClip> _dialog, container_, masker_, menus_;
    std::shared_ptr<List_Dest_pop> dest_pop;
    std::vector<std::shared_ptr<ObjListMC>> rows_;
    std::unique_ptr<MyScroll> scroll_;
    int mode_ = MODE_NORMAL;
    int categoly_ = 1;
    int shownCategoly_ = 0;
    int chosenTab_ = 0;
    int switchPhase_ = 0;
    bool pointerLeft_ = false;
    bool busy_ = false;
    double containerY_ = 0;
    rt::EventDispatcher::ListenerId leaveId_{};
    bool leaveOn_ = false;
    rt::Lifetime life_;
};

}  // namespace city
