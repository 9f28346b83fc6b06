/*
 * Draws one field cell as a stack of optional parts: a ground tile at the bottom and, above it,
 * players for the balloon, the scaffold, the present box and the box opening. setCellSize builds
 * or drops the tile, and many of the other calls just pass through to it. A player is built on
 * first use, then kept and raised to the top at each start. play_loop has to be called step by
 * step, since it advances the parts and also ends the box opening. _remove lets go of the tile and
 * the players.
 */
#include "field/CellMC.h"

#include "app/Main.h"
#include "field/BitmapDataMaster.h"
#include "field/ConsMC.h"
#include "field/FieldTile1x1.h"
#include "field/FieldTile2x2.h"
#include "field/FieldTile3x3.h"
#include "field/PreRenderEffectMC.h"
#include "field/PreRenderMC.h"
#include "field/PresetBoxMC.h"
#include "runtime/ClipLibrary.h"

namespace city {

namespace {
// Null when there is no Main or it holds no picture cache; the callers then start their player
// without giving it pictures.
BitmapDataMaster* cache() {
    Main* m = Main::getInstance();
    return m ? m->bitmapDataMaster.get() : nullptr;
}
// Makes a child the last one, so it is drawn over its siblings; an object under another parent is
// left alone.
void raise(rt::DisplayObjectContainer& parent, const std::shared_ptr<rt::DisplayObject>& o) {
    if (o->parent() == &parent) parent.setChildIndex(o.get(), parent.numChildren() - 1);
}
}  // namespace

CellMC::CellMC() {
    setMouseEnabled(true);
    setMouseChildren(false);
}

CellMC::~CellMC() = default;

void CellMC::removeTile() {
    if (myTile_) {
        removeChild(myTile_.get());
        myTile_->stop();
        myTile_->_remove();
        myTile_.reset();
    }
    // Runs without a tile too: the hit area is part of the old tile, so the cell must not hold on
    // to it.
    touchArea_.reset();
    setHitArea(nullptr);
}

// The row count alone picks the tile class: 1, 2, and anything above 2 for the 3 x 3 tile, so (2,
// 1) builds a 2 x 2 tile. The building picture goes away with the old tile, so callers set it
// again afterwards.
bool CellMC::setCellSize(int ysize, int xsize) {
    if (ysize == mySizeY && xsize == mySizeX) return false;
    mySizeY = ysize;
    mySizeX = xsize;
    removeTile();
    if (ysize <= 0) return true;
    auto lib = rt::ClipLibrary::current();
    if (ysize == 1)
        myTile_ = lib->make<FieldTile1x1>("FieldTile1x1");
    else if (ysize == 2)
        myTile_ = lib->make<FieldTile2x2>("FieldTile2x2");
    else
        myTile_ = lib->make<FieldTile3x3>("FieldTile3x3");
    // Below the players (balloon, scaffold, boxes), which stay on top.
    addChildAt(myTile_, 0);
    myTile_->setTileImgNo(myTileColor);
    touchArea_ = myTile_->touchArea;
    setHitArea(touchArea_);
    return true;
}

void CellMC::play_loop(bool isMoving) {
    if (myConsAnimeMC_) {
        myConsAnimeMC_->isMoving = isMoving;
        myConsAnimeMC_->play_loop();
    }
    if (myPresentMC_) {
        myPresentMC_->isMoving = isMoving;
        myPresentMC_->play_loop();
    }
    if (myTile_) myTile_->play_loop(isMoving);
    if (boxOpenMC_ && openFlg == 1) {
        boxOpenMC_->isMoving = isMoving;
        boxOpenMC_->play_loop();
        // Stopping also clears openFlg; while that is 1, openBoxAnimation refuses another opening.
        if (boxOpenMC_->completeFlg == 1) stopBoxAnimation();
    }
    if (balloonMC_) balloonMC_->play_loop();
}

void CellMC::setBuildImage(int categoly, int pattern) {
    if (myTile_) myTile_->setBuildImage(categoly, pattern);
}

void CellMC::setBuildBitmapData(const FieldTile::Frames& bds, double pictureScale) {
    if (myTile_) myTile_->setBuildBitmapData(bds, pictureScale);
}

// The number is kept even without a tile, since setCellSize passes myTileColor to the next tile it
// builds.
void CellMC::setTileNo(int no) {
    if (no == myTileColor) return;
    myTileColor = no;
    if (myTile_) myTile_->setTileImgNo(no);
}

void CellMC::playRED() {
    if (myTile_) myTile_->playRED();
}

void CellMC::stopRED() {
    if (myTile_) myTile_->stopRED();
}

// The selected mark is stored on the tile, so it is lost when setCellSize replaces the tile.
void CellMC::playSelectAnimation() {
    if (!myTile_) return;
    myTile_->selectingFlg = 1;
    myTile_->playSelectTween();
}

void CellMC::stopSelectAnimation() {
    if (!myTile_) return;
    myTile_->selectingFlg = 0;
    myTile_->stopSelectTween();
}

void CellMC::playTouchAnimation() {
    if (myTile_) myTile_->playTouchTween();
}

void CellMC::stopTouchAnimation() {
    if (myTile_) myTile_->stopTouchTween();
}

void CellMC::imgToDark() {
    if (darkFlg) return;
    darkFlg = 1;
    if (myTile_) {
        if (myTile_->buildContainer) myTile_->buildContainer->setColorTransform(darkTrans_);
        if (myTile_->groundContainer) myTile_->groundContainer->setColorTransform(darkTrans_);
    }
    if (myPresentMC_) myPresentMC_->setColorTransform(darkTrans_);
    if (boxOpenMC_) boxOpenMC_->setColorTransform(darkTrans_);
    if (myConsAnimeMC_) myConsAnimeMC_->setColorTransform(darkTrans_);
}

void CellMC::imgToLight() {
    if (!darkFlg) return;
    darkFlg = 0;
    if (myTile_) {
        if (myTile_->buildContainer) myTile_->buildContainer->setColorTransform(defaultTrans_);
        if (myTile_->groundContainer) myTile_->groundContainer->setColorTransform(defaultTrans_);
    }
    if (myPresentMC_) myPresentMC_->setColorTransform(defaultTrans_);
    if (boxOpenMC_) boxOpenMC_->setColorTransform(defaultTrans_);
    if (myConsAnimeMC_) myConsAnimeMC_->setColorTransform(defaultTrans_);
}

// Starts over even while a balloon is running. It sits half the tile's height above the cell's
// origin: a tile 80 high gives y = -40. Without a tile it stays where it was.
void CellMC::playBalloonAnimation() {
    if (!balloonMC_) {
        balloonMC_ = std::make_shared<PreRenderEffectMC>();
        if (BitmapDataMaster* c = cache()) balloonMC_->setBitmapData(c->getBalloonAnimation());
        addChild(balloonMC_);
    }
    raise(*this, balloonMC_);
    if (myTile_) {
        balloonMC_->setX(0);
        balloonMC_->setY(-myTile_->height() / 2);
    }
    balloonMC_->_reset();
    balloonMC_->_start();
}

void CellMC::playConstructAnimation(int size) {
    if (!myConsAnimeMC_) {
        myConsAnimeMC_ = std::make_shared<ConsMC>();
        myConsAnimeMC_->setMouseEnabled(false);
        myConsAnimeMC_->setY(0);
        addChild(myConsAnimeMC_);
    }
    // A running scaffold goes on unchanged, even if another size is asked for;
    // stopConstructAnimation has to come first.
    if (myConsAnimeMC_->startFlg == 1) return;
    myConsAnimeMC_->IMAGE_SIZE = size;
    raise(*this, myConsAnimeMC_);
    myConsAnimeMC_->setVisible(true);
    if (BitmapDataMaster* c = cache()) myConsAnimeMC_->setBitmapData(c->getConstructAnimationImage(size));
    myConsAnimeMC_->_start();
}

void CellMC::stopConstructAnimation() {
    // The field also calls this for cells that have no scaffold, so a player that is absent or
    // idle must be accepted.
    if (!myConsAnimeMC_ || myConsAnimeMC_->startFlg != 1) return;
    myConsAnimeMC_->setVisible(false);
    myConsAnimeMC_->setBitmapData(nullptr);
    myConsAnimeMC_->_stop();
}

void CellMC::playPresentBoxAnimation(int size) {
    if (!myPresentMC_) {
        myPresentMC_ = std::make_shared<PresetBoxMC>();
        myPresentMC_->setMouseEnabled(false);
        myPresentMC_->setY(0);
        addChild(myPresentMC_);
    }
    if (myPresentMC_->startFlg == 1) return;
    raise(*this, myPresentMC_);
    myPresentMC_->setVisible(true);
    if (BitmapDataMaster* c = cache()) myPresentMC_->setBitmapData(c->getPresentBoxAnimationImage(size));
    myPresentMC_->_start();
}

void CellMC::stopPresentBoxAnimation() {
    if (!myPresentMC_ || myPresentMC_->startFlg != 1) return;
    myPresentMC_->setVisible(false);
    // The next start fetches pictures again for its own size, so none are kept while the player is
    // hidden.
    myPresentMC_->setBitmapData(nullptr);
    myPresentMC_->_stop();
}

void CellMC::openBoxAnimation(int size) {
    if (openFlg == 1) return;
    if (!boxOpenMC_) {
        boxOpenMC_ = std::make_shared<PreRenderMC>();
        addChild(boxOpenMC_);
    }
    openFlg = 1;
    raise(*this, boxOpenMC_);
    // The player is reused between openings, so it is rewound before it starts again.
    boxOpenMC_->_reset();
    if (BitmapDataMaster* c = cache()) boxOpenMC_->setBitmapData(c->getBoxOpenAnimation(size));
    boxOpenMC_->setVisible(true);
    boxOpenMC_->_start();
}

void CellMC::stopBoxAnimation() {
    openFlg = 0;
    if (!boxOpenMC_) return;
    boxOpenMC_->_stop();
    boxOpenMC_->setVisible(false);
}

// The players are reset to null, so a later play call would build new ones. The box player is
// detached by hand, and only if it still has a parent.
void CellMC::_remove() {
    removeTile();
    if (myConsAnimeMC_) {
        myConsAnimeMC_->_remove();
        myConsAnimeMC_.reset();
    }
    if (myPresentMC_) {
        myPresentMC_->_remove();
        myPresentMC_.reset();
    }
    if (boxOpenMC_) {
        boxOpenMC_->_stop();
        boxOpenMC_->setVisible(false);
        if (auto* p = boxOpenMC_->parent()) p->removeChild(boxOpenMC_.get());
        boxOpenMC_.reset();
    }
    if (balloonMC_) {
        balloonMC_->_remove();
        balloonMC_.reset();
    }
}

}  // namespace city
