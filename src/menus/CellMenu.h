#pragma once
#include <memory>
#include <string>

#include "frameloft/core/BaseMovieClipClass.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"
#include "runtime/Point.h"

namespace rt {
class Bitmap;
class Stage;
}  // namespace rt

namespace city {

class CellData;
class FieldGrid;
class Main;
class Savedata;
class TextReplace;

/// The menu of a tapped building: thumbnail, name, level, size, what it gives now and one level
/// higher, the growth timer, and buttons to rank up (money, or tickets for a special building; the
/// normal panel's button repeats while held), move, demolish after a confirmation and step to the
/// previous or next building. It changes nothing itself: each request is a public flag the owner polls.
class CellMenu : public BaseMovieClipClass {
public:
    /// The asset name of the menu's clip.
    static constexpr const char* ASSET = "CellMenu";
    /// Panel numbers.
    static constexpr int MENU_NORMAL = 1;
    static constexpr int MENU_SPECIAL = 2;
    /// `myListIndex` of a building that is not in the building list.
    static constexpr int NOT_LISTED = -9999;

    /// Registers the class with the clip library (for an instance placed in another clip).
    static void registerArt();
    /// A menu from the current art library.
    static std::shared_ptr<CellMenu> create();
    /// Hidden, both panels stopped, thumbnail containers emptied, text templates taken.
    explicit CellMenu(const rt::ClipInit& init);
    ~CellMenu() override;

    /// True while open and the demolish confirmation is shown or requested.
    bool isViewDestructMenu() const { return startFlg == 1 && (_VIEW_DESTRUCT || viewDestFlg == 1); }
    /// Opens on the building at row `celly`, column `cellx`; nothing when already open there.
    void _start(int celly, int cellx);
    /// Hidden; flags cleared; registrations dropped; panels stopped.
    void _stop();
    /// Per-frame step (requests, hold-repeat) and the periodic refresh every 10 frames.
    void play_loop();
    /// Reads the building and redraws the menu.
    void _reload();
    /// The menu's cell (x = column, y = row).
    rt::Point getLoadCellPoint() const { return {static_cast<double>(loadCellX), static_cast<double>(loadCellY)}; }
    /// The rank-up price shown (money, or tickets for a special building).
    double getRankupCost() const { return RANKUP_COST; }
    /// Ends a hold of the rank-up button.
    void toDownReset();
    /// Registers the buttons and the stage's pointer-left notification, once per opening.
    void addEvents();
    /// Drops every registration under the menu and the stage subscription.
    void removeEvents();
    /// Drops the registrations and references.
    void _remove();

    /// Tap handlers.
    void _rankupDown();
    void _rankupUp();
    void _spRankupBtn();
    void _dustBtn();
    void _okBtn();
    void _cancelBtn();
    void _arrowBtn(int dir);
    void _idouBtn();

    /// Requests and state the owner reads (and resets, where it acts on them).
    int closeFlg = 0;
    int startFlg = 0;
    int viewMenuNo = MENU_NORMAL;
    bool PUSHED_DESTRUCT_BUTTON = false;
    int trushFlg = 0;
    int rankupFlg = 0;
    int nextX = 0;
    int nextY = 0;
    int idouFlg = 0;
    int constructCompFlg = 0;
    int skipFlg = 0;

    /// 0 not evaluated, 1 rank-up possible, 2 not possible.
    int enough() const { return enoughFlg; }
    /// The building's index in the building list, or NOT_LISTED.
    int listIndex() const { return myListIndex; }

private:
    bool step();
    void refreshNormal();
    void refreshSpecial();
    void evaluateRankup();
    CellData* cell() const;

    Main* main = nullptr;
    Savedata* savedata = nullptr;
    FieldGrid* FIELD_DB = nullptr;
    bool _VIEW_DESTRUCT = false;
    int enoughFlg = -1;
    int memento_enough = 0;
    int loadCellX = 0;
    int loadCellY = 0;
    std::shared_ptr<rt::Bitmap> thumbnail;
    std::unique_ptr<TextReplace> nokoriReplace, henkaNormalReplace, henkaSpecialReplace;
    bool busy = false;
    int loop_c = 0;
    int myListIndex = NOT_LISTED;
    int listLength = 0;
    int MAX_LEVEL = 0;
    int OBJ_CATEGOLY = 0;
    int OBJ_PATTERN = 0;
    int OBJ_LEVEL = 0;
    double RANKUP_COST = 0;
    int leaveFlg = 0;
    int downFlg = 0;
    int down_cnt = 0;
    int viewDestFlg = 0;
    int arrowFlg = 0;
    bool regist = false;
    std::weak_ptr<rt::DisplayObject> leaveStage;
    rt::EventDispatcher::ListenerId leaveId = 0;
    rt::Lifetime life_;
};

}  // namespace city
