/*
 * Draws the city grid from the saved cell data and turns presses on it into taps. The constructor
 * builds one CellMC and one effect player per cell for the largest field; setFieldLv then shows
 * the part a level opens, and reloadViewFieldData redraws the cells whose data changed. play_loop
 * advances the views, carries construction from its start effect to its finish and hands on a
 * completed tap. The state of a construction is split between the effect player's animationType
 * and the view's isConstructFlg. setFieldLv has to come before the first reload, because it
 * fetches the frames of the SHICHO house.
 */
#include "field/CityField.h"
#include "runtime/Stage.h"

#include <algorithm>
#include <cmath>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "field/PreRenderEffectMC.h"
#include "field/PreRenderMC.h"
#include "rules/FieldGrid.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/Clock.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
// Kind number with rules of its own: a fixed 3 x 3 footprint, and frames supplied by setFieldLv
// instead of setBuildImage.
constexpr int SHICHO = 99;
// Moves a current child to the top of the drawing order; it does nothing for an object that has
// been taken out of the parent.
void raise(rt::DisplayObjectContainer& parent, rt::DisplayObject& o) {
    if (o.parent() == &parent) parent.setChildIndex(&o, parent.numChildren() - 1);
}
}  // namespace

/// What one grid cell shows: its kind, footprint and whether its cell view draws it.
struct CityField::Draw {
    int categoly = 0, pattern = 0, rows = 1, cols = 1;
    bool drawn = true;
};

// Row 1, column 1 is the origin. One column more goes CELL_W right, one row more goes CELL_W left,
// and both go CELL_H up. Row 2, column 3 therefore lies at (CELL_W, -3 * CELL_H).
rt::Point CityField::cellPoint(int celly, int cellx) {
    return {(cellx - celly) * CELL_W, -(celly + cellx - 2) * CELL_H};
}

// First and last open line when `limit` of `size` lines are open around the middle. With size 18,
// half is 9: a limit of 4 gives 8 to 11, 5 gives 7 to 11 and 6 gives 7 to 12. Growth thus
// alternates between the low and the high side, which playExtendCell relies on to find the new
// line.
std::pair<int, int> CityField::openRange(int limit, int size) {
    const int half = (size + 1) / 2;
    return {half - (limit - 1) / 2, half + limit / 2};
}

CityField::CityField() {
    main_ = Main::getInstance();
    savedata_ = main_ ? main_->savedata.get() : nullptr;
    FIELD_DB_ = savedata_ ? &savedata_->FIELD_DB : nullptr;
    if (main_ && main_->pro) {
        // The grid is built once, for the highest level, so a level change only attaches and
        // detaches cells.
        const FieldLvMasta& t = main_->pro->fieldLvMasta;
        limY_ = std::clamp(t.getYLimit(t.FIELD_LV_MAX), 1, N);
        limX_ = std::clamp(t.getXLimit(t.FIELD_LV_MAX), 1, N);
    }
    if (FIELD_DB_) {
        // The save data may hold a smaller grid. The loops run up to limY_ and limX_ and read
        // cellAt without a check, so both must fit it.
        limY_ = std::min(limY_, FIELD_DB_->LIM_Y());
        limX_ = std::min(limX_, FIELD_DB_->LIM_X());
    }
    // -1 in both arrays stands for a cell that has not been drawn yet.
    for (auto& row : viewArray) row.fill(-1);
    for (auto& row : viewTimeArray) row.fill(-1);

    renderContainer_ = std::make_shared<rt::Sprite>();
    renderContainer_->setMouseEnabled(false);
    renderContainer_->setMouseChildren(false);
    addChild(renderContainer_);

    // One extra row and column, because cells are numbered from 1; the entries at index 0 stay
    // null.
    myCells.assign(N + 1, std::vector<std::shared_ptr<CellMC>>(N + 1));
    renderMCs.assign(N + 1, std::vector<std::shared_ptr<PreRenderMC>>(N + 1));
    MyClickManager* clicks = main_ ? main_->myClickManager.get() : nullptr;
    for (int i = 1; i <= limY_; ++i) {
        for (int k = 1; k <= limX_; ++k) {
            auto cell = std::make_shared<CellMC>();
            cell->setCellSize(1, 1);
            addChild(cell);
            const rt::Point p = cellPoint(i, k);
            cell->setX(p.x);
            cell->setY(p.y);
            objects.push_back(cell);
            cell->positionY = i;
            cell->positionX = k;
            if (clicks) {
                // The handler holds the cell weakly, so it does not keep the cell alive; the life_
                // token is passed along because both handlers capture `this`.
                std::weak_ptr<CellMC> weak = cell;
                clicks->addEventListenerDownUp(
                    cell,
                    [this, weak](rt::MouseEvent& e) {
                        if (auto c = weak.lock()) onDown(c, e.stageX(), e.stageY());
                    },
                    [this](rt::MouseEvent& e) { onUp(e.stageX(), e.stageY()); }, life_.token());
                clicks->setDownMeido(cell.get(), 0);
            }
            myCells[i][k] = cell;
            auto fx = std::make_shared<PreRenderMC>();
            fx->setX(p.x);
            fx->setY(p.y);
            fx->_stop();
            renderContainer_->addChild(fx);
            renderMCs[i][k] = fx;
        }
    }
    restack();
    FieldTile::Frames fw;
    if (main_ && main_->bitmapDataMaster) fw = main_->bitmapDataMaster->getFireWorkAnimation(1);
    // Only a starting place: playBalloon moves the fireworks to the finished building before it
    // starts them.
    const rt::Point centre = cellPoint(9, 9);
    for (auto& f : fireworkMC_) {
        f = std::make_shared<PreRenderEffectMC>();
        if (fw) f->setBitmapData(fw);
        f->setX(centre.x);
        f->setY(centre.y);
        f->setVisible(false);
        renderContainer_->addChild(f);
    }
}

CityField::~CityField() = default;

// Needs FIELD_DB_ to be set and a cell inside the saved grid; neither is checked here, so the
// public methods test FIELD_DB_ before they call it.
CellData& CityField::cellAt(int celly, int cellx) const {
    return *FIELD_DB_->at(celly, cellx);
}

const std::shared_ptr<CellMC>& CityField::getCellObject(int celly, int cellx) const {
    return myCells[celly][cellx];
}

const std::shared_ptr<PreRenderMC>& CityField::renderMC(int celly, int cellx) const {
    return renderMCs[celly][cellx];
}

// Falls back to one row when the rules or the kind are unknown, and never returns less than 1,
// because a row count of 0 would make setCellSize drop the tile.
int CityField::footprintRows(int categoly, int pattern) const {
    if (categoly == SHICHO) return 3;
    const FieldObjectMasta* m = main_ && main_->pro ? main_->pro->getFieldObjectMasta(categoly) : nullptr;
    return m ? std::max(1, m->getObjectSizeY(pattern)) : 1;
}

int CityField::footprintCols(int categoly, int pattern) const {
    if (categoly == SHICHO) return 3;
    const FieldObjectMasta* m = main_ && main_->pro ? main_->pro->getFieldObjectMasta(categoly) : nullptr;
    return m ? std::max(1, m->getObjectSizeX(pattern)) : 1;
}

// Sorting rearranges the cells among the field's children, so the effect container is raised again
// afterwards to keep effects above them.
void CityField::restack() {
    Utility::sortYEXCENTER(objects, *this);
    raise(*this, *renderContainer_);
}

// Levels above the highest count as the highest, and asking for the level already applied does
// nothing.
void CityField::setFieldLv(int lv) {
    if (!main_ || !main_->pro) return;
    const FieldLvMasta& t = main_->pro->fieldLvMasta;
    lv = std::min(lv, t.FIELD_LV_MAX);
    if (lv == applyFieldLv) return;
    applyFieldLv = lv;
    const auto [y0, y1] = openRange(t.getYLimit(lv), limY_);
    const auto [x0, x1] = openRange(t.getXLimit(lv), limX_);
    for (int i = 1; i <= limY_; ++i) {
        for (int k = 1; k <= limX_; ++k) {
            const auto& cell = myCells[i][k];
            const auto& fx = renderMCs[i][k];
            cell->setVisible(true);
            // A closed cell is taken out of the display together with its effect player, but both
            // stay in their arrays, so a later level can attach them again.
            if (i < y0 || i > y1 || k < x0 || k > x1) {
                if (auto* p = cell->parent()) p->removeChild(cell.get());
                if (auto* p = fx->parent()) p->removeChild(fx.get());
                cell->setVisible(false);
            } else {
                if (!fx->parent()) renderContainer_->addChild(fx);
                if (!cell->parent()) addChild(cell);
            }
        }
    }
    FIELD_UNDER_LIM_X = x0;
    FIELD_UNDER_LIM_Y = y0;
    FIELD_OVER_LIM_X = x1;
    FIELD_OVER_LIM_Y = y1;
    restack();
    // Tells the next reloadViewFieldData to hand the new frames to the SHICHO view, whose kind
    // number does not change with the level.
    sichoBdHenkaFlg = 1;
    // Field levels above the cache's highest house level keep showing that level's house.
    shichoDetail_ = shichoDetail();
    if (main_->bitmapDataMaster)
        shichoFrames_ =
            main_->bitmapDataMaster->getShichoHouseImage(std::min(lv, BitmapDataMaster::SHICHO_LV_MAX), shichoDetail_);
}

int CityField::shichoDetail() const {
    // The device's pixels at the opening zoom (100 %), to the nearest whole scale. Other zooms draw
    // the house again from its vector drawing at their scale (a copy kept within the caches' budget,
    // or drawn directly where it is too large), so no finer picture is held for the whole run.
    const rt::Stage* s = stage();
    // A scale of 1.5 rounds to 2, 1.25 to 1, and anything below 1 or a missing stage counts as 1.
    // A field that is not yet on a stage therefore gets detail 1.
    const double device = s ? std::max(1.0, s->deviceScale()) : 1.0;
    return std::clamp(static_cast<int>(std::lround(device)), 1, 8);
}

// Picks the kind by priority: a cell hidden for a move is bare ground, then comes SHICHO, then the
// saved kind, and last the temporary one. An incomplete pair, with either number 0, falls through
// to the next choice.
CityField::Draw CityField::decide(const CellData& c) const {
    Draw d;
    if (c.invisible) return d;
    if (c.categoly() == SHICHO) {
        d.categoly = d.pattern = SHICHO;
        d.rows = d.cols = 3;
    } else if (c.categoly() != 0 && c.pattern() != 0) {
        d.categoly = c.categoly();
        d.pattern = c.pattern();
    } else if (c.tempCategoly != 0 && c.tempPattern != 0) {
        d.categoly = c.tempCategoly;
        d.pattern = c.tempPattern;
    }
    if (d.categoly != 0 && d.categoly != SHICHO) {
        d.rows = footprintRows(d.categoly, d.pattern);
        d.cols = footprintCols(d.categoly, d.pattern);
    }
    // A leader mark, saved or temporary, wins over a sub mark, so a cell that is a sub cell in one
    // and the leader in the other is still drawn. A cell with neither mark is drawn as well.
    constexpr int L = CellData::RELATIVE_TYPE_LEADER, S = CellData::RELATIVE_TYPE_SUB;
    if (c.relative == L || c.tempRelative == L)
        d.drawn = true;
    else
        d.drawn = !(c.relative == S || c.tempRelative == S);
    return d;
}

// Compares each cell with what was last drawn and rebuilds only the differences. With
// skipStartAnimation, buildings under construction go straight to the state after the start
// effect.
void CityField::reloadViewFieldData(bool skipStartAnimation) {
    if (!FIELD_DB_) return;
    bool sizeChanged = false;
    for (int i = 1; i <= limY_; ++i) {
        for (int k = 1; k <= limX_; ++k) {
            CellData& c = cellAt(i, k);
            const Draw d = decide(c);
            const int code = Pro::createCellData(d.categoly, d.pattern);
            // The time stamp is compared too, because finishing a construction changes the picture
            // but not the kind. SHICHO is never skipped, as its frames can change while both
            // values stay the same.
            if (viewArray[i][k] == code && viewTimeArray[i][k] == c.TimeStamp() && d.categoly != SHICHO && !c.invisible)
                continue;
            viewArray[i][k] = code;
            viewTimeArray[i][k] = c.TimeStamp();
            const auto& view = myCells[i][k];
            view->categolyNo = 0;
            view->patternNo = 0;
            if (!d.drawn) {
                // A sub cell has no tile and so no touch area; the leader's larger tile covers its
                // place. The result is collected with |=, since a short-circuiting || would skip
                // later setCellSize calls.
                sizeChanged |= view->setCellSize(0, 0);
                continue;
            }
            sizeChanged |= view->setCellSize(d.rows, d.cols);
            if (d.categoly == SHICHO) {
                // The frames are handed over once per level change; giving them at each reload
                // would start the player again.
                if (sichoBdHenkaFlg == 1) {
                    sichoBdHenkaFlg = 0;
                    view->setBuildBitmapData(shichoFrames_, shichoDetail_);
                }
                shichoCell = view;
            } else if (d.categoly != 0) {
                view->categolyNo = d.categoly;
                view->patternNo = d.pattern;
                if (!c.isActive()) {
                    // checkConstructCell takes this value as a finished start effect and moves the
                    // view on to isCOMPLETED.
                    if (skipStartAnimation) renderMCs[i][k]->animationType = TYPE_CONSTRUCT_START_END;
                    checkConstructCell(c, i, k, d.rows);
                } else {
                    view->setBuildImage(d.categoly, d.pattern);
                    view->stopConstructAnimation();
                }
            } else {
                view->setBuildImage(0, 0);
                view->stopConstructAnimation();
                view->isConstructFlg = CellMC::isNOTCONSTRUCT;
            }
        }
    }
    // Sorted once after the whole pass, and only when some tile was replaced or dropped.
    if (sizeChanged) restack();
}

// Moves a construction forward by one state. A new one gets TYPE_CONSTRUCT_START_BEGIN and plays
// the start effect; play_loop changes that to TYPE_CONSTRUCT_START_END when the effect is over;
// the next call here then sets isCOMPLETED. Calls in between change nothing, so it can run at
// every step.
void CityField::checkConstructCell(CellData& cell, int celly, int cellx, int size) {
    // Only the leader goes through the states. play_loop counts a building once its view is
    // isCOMPLETED, so a 2 x 2 building adds one to the count, not four.
    if (cell.relative == CellData::RELATIVE_TYPE_SUB) return;
    const auto& view = myCells[celly][cellx];
    const auto& fx = renderMCs[celly][cellx];
    if (cell.isActive()) {
        fx->animationType = TYPE_BLANK;
        view->isConstructFlg = CellMC::isNOTCONSTRUCT;
        view->stopConstructAnimation();
        return;
    }
    // isCOMPLETED means that the start effect is over, not that the building is ready: play_loop
    // still waits for the remaining time to run out.
    if (fx->animationType == TYPE_CONSTRUCT_START_END) {
        if (view->isConstructFlg != CellMC::isCOMPLETED) {
            fx->_stop();
            fx->animationType = TYPE_BLANK;
            view->isConstructFlg = CellMC::isCOMPLETED;
            view->setBuildImage(0, 0);
            view->stopConstructAnimation();
        }
    } else if (view->isConstructFlg != CellMC::isCOMPLETED && fx->animationType != TYPE_CONSTRUCT_START_BEGIN) {
        view->isConstructFlg = CellMC::isNOTCONSTRUCT;
        fx->animationType = TYPE_CONSTRUCT_START_BEGIN;
        if (main_ && main_->bitmapDataMaster)
            fx->setBitmapData(main_->bitmapDataMaster->getConstructStartAnimationImages(size));
        // A running explosion is replaced: the start effect plays from its first picture.
        fx->_reset();
        fx->_start();
        view->setBuildImage(0, 0);
    }
}

// For each cell the view and effect advance first, then the construction is checked, so an effect
// that ends in this step is acted on at once.
void CityField::play_loop(bool isMoving) {
    if (!FIELD_DB_) return;
    for (int i = 1; i <= limY_; ++i) {
        for (int k = 1; k <= limX_; ++k) {
            const auto& view = myCells[i][k];
            const auto& fx = renderMCs[i][k];
            view->play_loop(isMoving);
            fx->play_loop();
            bool check = false;
            // What follows depends on the effect that ended: an explosion leaves the cell blank,
            // while a start effect has to be passed on to checkConstructCell.
            if (fx->completeFlg == 1) {
                fx->_reset();
                fx->_stop();
                if (fx->animationType == TYPE_EXPLOSION) {
                    fx->animationType = TYPE_BLANK;
                } else if (fx->animationType == TYPE_CONSTRUCT_START_BEGIN) {
                    fx->animationType = TYPE_CONSTRUCT_START_END;
                    check = true;
                }
            }
            CellData& c = cellAt(i, k);
            if (!c.isActive()) check = true;
            if (!check) continue;
            // Nothing stands here, so the stamp is cleared and there is no construction to follow.
            if (c.categoly() == 0 && c.pattern() == 0) {
                c.setTimeStamp(0);
                continue;
            }
            checkConstructCell(c, i, k, footprintRows(c.categoly(), c.pattern()));
            // Both conditions are needed: if the time runs out during the start effect, the
            // building waits until the effect has ended.
            if (c.getNokoriSec() <= 0 && view->isConstructFlg == CellMC::isCOMPLETED) {
                if (main_ && main_->soundMaster) main_->soundMaster->playSE(SoundMaster::SE_FIREWORK);
                // The cleared stamp no longer matches the one kept in viewTimeArray, so the next
                // reload draws this cell again.
                c.setTimeStamp(0);
                if (savedata_)
                    savedata_->setBuildCounts(c.categoly(), c.pattern(),
                                              savedata_->getBuildCounts(c.categoly(), c.pattern()) + 1);
                updateFlg = 1;
                playBalloon(i, k);
                view->setBuildImage(c.categoly(), c.pattern());
                view->stopConstructAnimation();
            }
        }
    }
    for (auto& f : fireworkMC_) f->play_loop();
    // Runs after the cells, so a tap reported by onUp becomes visible in touchX and touchY at the
    // end of the step.
    field_touch_check_loop();
    // Value 2 reports that the extension started by playExtendCell has run to its end.
    if (extendPlayFlg == 1 && !(extendTween_ && extendTween_->isPlaying())) extendPlayFlg = 2;
}

// Hands a tap over exactly once: the pressed cell moves to touchX and touchY, and the press is
// cleared for the next one.
void CityField::field_touch_check_loop() {
    if (!_touchOK) return;
    _touchOK = false;
    touchX = downX;
    touchY = downY;
    downX = 0;
    downY = 0;
}

// Ignored while a tap waits to be handed over or is still held in touchX and touchY; whoever uses
// the tap must set one of them to 0 before another press can count.
void CityField::onDown(const std::shared_ptr<CellMC>& cell, double stageX, double stageY) {
    if (_touchOK || (touchX != 0 && touchY != 0)) return;
    down_ts = rt::getTimer();
    downY = cell->positionY;
    downX = cell->positionX;
    downPoint_ = {stageX, stageY};
}

// Rows and columns start at 1, so a 0 means that no press was accepted and the release is ignored.
void CityField::onUp(double stageX, double stageY) {
    if (downX == 0 || downY == 0) return;
    const double dist = std::hypot(stageX - downPoint_.x, stageY - downPoint_.y);
    // A tap is short and nearly still. A release after 150 ms at an offset of (30, 30) is about 42
    // away and counts; at (40, 40) it is about 57 away and is dropped as a drag.
    if (rt::getTimer() - down_ts < 200 && dist < 50) {
        _touchOK = true;
    } else {
        downX = 0;
        downY = 0;
        _touchOK = false;
    }
}

// The three firework players serve the whole field, so a second building that finishes takes them
// over from the first.
void CityField::playBalloon(int celly, int cellx) {
    const auto& view = myCells[celly][cellx];
    view->playBalloonAnimation();
    const double x = view->x(), y = view->y(), h = view->height();
    // For a view at y = 0 with height 100, the bursts are at -50, -70 and -130, the last two 30 to
    // the right and left. The rising delays make them go off one after another.
    const rt::Point at[3] = {{x, y - h / 2}, {x + 30, y - h + 30}, {x - 30, y - h - 30}};
    const int delays[3] = {0, 7, 15};
    for (int n = 0; n < 3; ++n) {
        auto& f = fireworkMC_[static_cast<size_t>(n)];
        f->setX(at[n].x);
        f->setY(at[n].y);
        f->delay = delays[n];
    }
    for (auto& f : fireworkMC_) {
        f->_reset();
        raise(*renderContainer_, *f);
        f->_start();
    }
}

// Takes over the cell's only effect player, so a start effect running there is cut off.
void CityField::playExplosion(int celly, int cellx, int size) {
    const auto& fx = renderMCs[celly][cellx];
    fx->animationType = TYPE_EXPLOSION;
    if (main_ && main_->bitmapDataMaster) fx->setBitmapData(main_->bitmapDataMaster->getExplosionAnimation(size));
    fx->_reset();
    fx->_start();
}

void CityField::stopAllRED() {
    if (!FIELD_DB_) return;
    for (int i = 1; i <= limY_; ++i)
        for (int k = 1; k <= limX_; ++k) myCells[i][k]->stopRED();
}

// Dims the cells with a saved kind and sets the others to normal, so free ground stands out. A
// second call does nothing until toExistLight has run.
void CityField::toExistDark() {
    if (darkFlg == 1 || !FIELD_DB_) return;
    darkFlg = 1;
    for (int i = 1; i <= limY_; ++i) {
        for (int k = 1; k <= limX_; ++k) {
            if (cellAt(i, k).categoly() != 0) {
                myCells[i][k]->imgToDark();
                renderMCs[i][k]->imgToDark();
            } else {
                myCells[i][k]->imgToLight();
                renderMCs[i][k]->imgToLight();
            }
        }
    }
}

void CityField::toExistLight() {
    if (darkFlg != 1 || !FIELD_DB_) return;
    darkFlg = 0;
    for (int i = 1; i <= limY_; ++i) {
        for (int k = 1; k <= limX_; ++k) {
            myCells[i][k]->imgToLight();
            renderMCs[i][k]->imgToLight();
        }
    }
}

// The ghost is built once and reused. Its mouse input is off, so presses reach the cells beneath
// it, and kind 0 only hides it. It is not in `objects`, so restack does not sort it.
void CityField::setPutTempObject(int categolyNo, int pattern, int, std::optional<rt::Point> defaultCell) {
    if (!putObject_) {
        putObject_ = std::make_shared<CellMC>();
        putObject_->setMouseEnabled(false);
        addChild(putObject_);
    }
    if (categolyNo == 0) {
        putObject_->setVisible(false);
        return;
    }
    putObject_->setVisible(true);
    putObject_->setAlpha(0.5);
    raise(*this, *putObject_);
    putObject_->setCellSize(footprintRows(categolyNo, pattern), footprintCols(categolyNo, pattern));
    putObject_->setBuildImage(categolyNo, pattern);
    // The point carries the column in x and the row in y. Without one, the ghost is prepared but
    // stays hidden, parked at row 10, column 10.
    if (defaultCell) {
        const rt::Point p = cellPoint(static_cast<int>(defaultCell->y), static_cast<int>(defaultCell->x));
        putObject_->setX(p.x);
        putObject_->setY(p.y);
        putObject_->setVisible(true);
    } else {
        const rt::Point p = cellPoint(10, 10);
        putObject_->setX(p.x);
        putObject_->setY(p.y);
        putObject_->setVisible(false);
    }
}

// Shows a half-transparent copy of a building and marks its cells as hidden. The cell given must
// be the leader, because the footprint is counted upwards from it. Empty cells are ignored.
void CityField::setIdouTargetObject(int celly, int cellx) {
    if (!FIELD_DB_) return;
    const CellData& c = cellAt(celly, cellx);
    if (c.categoly() == 0 || c.pattern() == 0) return;
    if (!idouObj_) {
        idouObj_ = std::make_shared<CellMC>();
        idouObj_->setMouseEnabled(false);
        addChild(idouObj_);
        idouObj_->setColorTransform(rt::ColorTransform(0.5, 0.5, 0.5, 1));
    }
    idouObj_->setVisible(true);
    idouObj_->setAlpha(0.5);
    raise(*this, *idouObj_);
    const int rows = footprintRows(c.categoly(), c.pattern()), cols = footprintCols(c.categoly(), c.pattern());
    idouObj_->setCellSize(rows, cols);
    idouObj_->setBuildImage(c.categoly(), c.pattern());
    const rt::Point p = cellPoint(celly, cellx);
    idouObj_->setX(p.x);
    idouObj_->setY(p.y);
    idouObjFlg = 1;
    // A 2 x 2 building at row 5, column 7 hides rows 5 and 6 in columns 7 and 8. The saved kind
    // stays; decide just reports bare ground, and the views follow at the next reload. Cells
    // beyond the grid are passed over.
    for (int i = celly; i < celly + rows; ++i)
        for (int k = cellx; k < cellx + cols; ++k)
            if (CellData* f = FIELD_DB_->at(i, k)) f->invisible = true;
}

// Clears the mark on the entire grid, row and column 0 included, so the moved building need not be
// remembered. The next reload finds bare ground in viewArray where a kind is due and draws the
// building again.
void CityField::stopIdouTargetObject() {
    if (FIELD_DB_)
        for (int i = 0; i <= FIELD_DB_->LIM_Y(); ++i)
            for (int k = 0; k <= FIELD_DB_->LIM_X(); ++k) FIELD_DB_->at(i, k)->invisible = false;
    idouObjFlg = 0;
    if (idouObj_) idouObj_->setVisible(false);
    if (putObject_) putObject_->setVisible(false);
}

// Animates the row and column that nextLv opens, compared with the level before it.
void CityField::playExtendCell(int nextLv) {
    if (!main_ || !main_->pro) return;
    const FieldLvMasta& t = main_->pro->fieldLvMasta;
    // Returns the line that is open after but not before, looking at the low side first: with size
    // 18, going from 4 to 5 gives 7, and from 5 to 6 gives 12. 0 means no new line and matches no
    // cell.
    auto newLine = [&](int before, int after, int size) {
        const auto a = openRange(before, size), b = openRange(after, size);
        if (a.first != b.first) return b.first;
        if (a.second != b.second) return b.second;
        return 0;
    };
    const int row = newLine(t.getYLimit(nextLv - 1), t.getYLimit(nextLv), limY_);
    const int col = newLine(t.getXLimit(nextLv - 1), t.getXLimit(nextLv), limX_);
    std::vector<rt::Tween::Ptr> steps;
    for (int i = 1; i <= limY_; ++i) {
        for (int k = 1; k <= limX_; ++k) {
            if (i != row && k != col) continue;
            const auto& cell = myCells[i][k];
            const rt::Tween::Property y = rt::Tween::Property::of(std::static_pointer_cast<rt::DisplayObject>(cell),
                                                                  &rt::DisplayObject::y, &rt::DisplayObject::setY);
            // Each cell starts 0.2 s after the one before and rises 500 in 0.5 s, so ten cells are
            // done after 0.2 * 9 + 0.5 = 2.3 s.
            const double delay = 0.2 * static_cast<double>(steps.size());
            steps.push_back(rt::Tween::delayed(delay, rt::Tween::to(0.5, {{y, cell->y() - 500}})));
        }
    }
    // An earlier extension is stopped first, so two tweens do not move the same cells.
    if (extendTween_) extendTween_->stop();
    extendTween_ = rt::Tween::parallel(std::move(steps));
    extendTween_->guard(life_.token());
    extendTween_->play();
    extendPlayFlg = 1;
}

void CityField::setTileColor(int no) {
    if (!FIELD_DB_) return;
    for (int i = 1; i <= limY_; ++i)
        for (int k = 1; k <= limX_; ++k) myCells[i][k]->setTileNo(no);
}

// Takes the field apart while the object itself lives on. A second call finds the cells null and
// skips them.
void CityField::_remove() {
    MyClickManager* clicks = main_ ? main_->myClickManager.get() : nullptr;
    for (int i = 1; i <= limY_; ++i) {
        for (int k = 1; k <= limX_; ++k) {
            auto& cell = myCells[i][k];
            if (!cell) continue;
            // The listener is removed while the cell still exists, because the click manager is
            // given the cell's pointer.
            if (clicks) clicks->removeEventListener(cell.get());
            if (auto* p = cell->parent()) p->removeChild(cell.get());
            cell->_remove();
            cell.reset();
            if (auto& fx = renderMCs[i][k]) {
                fx->_remove();
                fx.reset();
            }
        }
    }
    objects.clear();
    for (auto& f : fireworkMC_) {
        if (f) f->_remove();
        f.reset();
    }
    for (auto& row : viewArray) row.fill(-1);
    for (auto* o : {&putObject_, &idouObj_}) {
        if (!*o) continue;
        if (auto* p = (*o)->parent()) p->removeChild(o->get());
        (*o)->_remove();
        o->reset();
    }
    shichoCell.reset();
    // With these null, play_loop, reloadViewFieldData and the other methods that test them return
    // at once instead of touching the released cells.
    main_ = nullptr;
    savedata_ = nullptr;
    FIELD_DB_ = nullptr;
    if (extendTween_ && extendTween_->isPlaying()) extendTween_->stop();
    extendTween_.reset();
}

}  // namespace city
