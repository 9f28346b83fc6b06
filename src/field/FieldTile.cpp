/*
 * Assembles one ground tile from the containers of its clip and drives what stands on it. _init()
 * has to come first, since it creates the ground bitmap and the looping player that the setters
 * fill; without them those setters return early. play_loop() then advances the player, the
 * building sprite and the red pulse, and plays the jump sound that the hop tween only marks
 * through seFlg. The hop and press tweens are started and stopped here but not stepped by
 * play_loop(), and _remove() ends them and drops the contents.
 */
#include "field/FieldTile.h"

#include "app/Main.h"
#include "field/BitmapDataMaster.h"
#include "field/ClassGetter.h"
#include "field/FieldObject.h"
#include "field/PreRenderMC.h"
#include "runtime/Ease.h"
#include "sound/SoundMaster.h"

namespace city {

FieldTile::FieldTile(const rt::ClipInit& init) : rt::MovieClip(init) {
    stop();
    // The red pulse: offsets rise by 16 to 240, then fall from 208 to -16 (as the art was tuned).
    constexpr int step = 240 / 15;
    for (int n = 0; n < 30; ++n) {
        const int red = n < 15 ? step * (n + 1) : 240 - step * (n - 13);
        transArray[static_cast<size_t>(n)] = rt::ColorTransform(1, 1, 1, 1, red, 0, 0);
    }
}

FieldTile::~FieldTile() = default;

void FieldTile::_init(std::shared_ptr<rt::DisplayObjectContainer> groundC,
                      std::shared_ptr<rt::DisplayObjectContainer> buildC, std::shared_ptr<rt::DisplayObject> lineC,
                      std::shared_ptr<rt::DisplayObject> touchA) {
    setMouseEnabled(true);
    setMouseChildren(false);
    groundContainer = std::move(groundC);
    buildContainer = std::move(buildC);
    touchArea = std::move(touchA);
    if (touchArea) {
        setHitArea(touchArea);
        touchArea->setVisible(false);
    }
    if (groundContainer) {
        groundContainer->removeChildren();
        groundBmp_ = std::make_shared<rt::Bitmap>(nullptr, Main::BITMAP_SMOOTHING);
        groundContainer->addChild(groundBmp_);
        groundContainer->setMouseEnabled(false);
        groundContainer->setMouseChildren(false);
    }
    // The outline is static vector art: it is drawn into the ground's picture, which every tile of
    // the size and pattern shares (one copy per zoom for all of them, not a picture of each tile).
    if (lineC && groundContainer && lineC->parent() == groundContainer->parent()) {
        // Both matrices lead to the shared parent, so going through it places the outline in
        // ground units: unscaled, a line at (5, 3) over ground at (2, 1) lies at (3, 2). With
        // different parents this would not hold, hence the check above.
        lineInGround_ = rt::Matrix::multiply(lineC->matrix(), groundContainer->matrix().inverted());
        if (auto* p = lineC->parent()) p->removeChild(lineC.get());
        line_ = lineC;
    } else if (lineC) {
        lineC->setCacheAsBitmap(true);
    }
    if (buildContainer) {
        buildContainer->removeChildren();
        renderMC_ = std::make_shared<PreRenderMC>();
        renderMC_->buildingImageMode = true;
        renderMC_->stopOnComplete = false;
        buildContainer->addChild(renderMC_);
        buildContainer->setMouseEnabled(false);
        buildContainer->setMouseChildren(false);
    }
}

void FieldTile::play_loop(bool isMoving) {
    if (renderMC_) renderMC_->play_loop();
    if (selectingFlg == 1 && seFlg) {
        // Clearing the mark here gives one sound per marked hop, although this runs every step.
        seFlg = 0;
        if (Main* m = Main::getInstance(); m && m->soundMaster) m->soundMaster->playSE(SoundMaster::SE_JUMP);
    }
    // Only the building sprite pauses while moving; the looping player above and the pulse below
    // keep running.
    if (!isMoving && fieldObject_) fieldObject_->play_loop();
    if (transFlg) {
        setColorTransform(transArray[static_cast<size_t>(loop_c)]);
        loop_c = loop_c >= 29 ? 0 : loop_c + 1;
    }
}

void FieldTile::playRED() {
    transFlg = 1;
}

void FieldTile::stopRED() {
    // Without a running pulse the tile's colour transform is left alone, so a tint set elsewhere
    // survives this call.
    if (!transFlg) return;
    transFlg = 0;
    setColorTransform(defaultTrans_);
    loop_c = 0;
}

void FieldTile::playTouchTween() {
    if (touchTween_) touchTween_->stop();
    if (touchTweenFunc) {
        touchTween_ = touchTweenFunc();
        touchTween_->play();
    }
}

void FieldTile::stopTouchTween() {
    if (touchTween_ && touchTween_->isPlaying()) touchTween_->complete();
}

void FieldTile::setTileImgNo(int no) {
    if (!groundBmp_) return;
    Main* m = Main::getInstance();
    if (!m || !m->bitmapDataMaster) return;
    if (line_) {
        rt::Point origin;
        // The call reports in origin where the lined picture belongs, so it is placed there rather
        // than centred by half its size like the plain picture below.
        groundBmp_->setBitmapData(
            m->bitmapDataMaster->getCellGroundsLined(Y_SIZE, X_SIZE, no, *line_, lineInGround_, origin));
        groundBmp_->setSmoothing(Main::BITMAP_SMOOTHING);
        groundBmp_->setX(origin.x);
        groundBmp_->setY(origin.y);
        return;
    }
    auto pic = m->bitmapDataMaster->getCellGrounds(Y_SIZE, X_SIZE, no);
    groundBmp_->setBitmapData(pic);
    groundBmp_->setSmoothing(Main::BITMAP_SMOOTHING);
    const double w = pic ? pic->width() : 0, h = pic ? pic->height() : 0;
    groundBmp_->setX(-w / 2);
    groundBmp_->setY(-h / 2);
}

void FieldTile::setBuildBitmapData(const Frames& bmpds, double pictureScale) {
    if (!renderMC_) return;
    renderMC_->pictureScale = pictureScale;
    if (bmpds) {
        renderMC_->setBitmapData(bmpds);
        renderMC_->_start();
    } else {
        renderMC_->setBitmapData(nullptr);
        renderMC_->_stop();
    }
}

void FieldTile::setBuildImage(int categoly, int pattern) {
    // The old sprite goes first, so every early return below leaves the tile without one. House
    // frames set through setBuildBitmapData() are separate and stay.
    removeFieldObject();
    if (categoly == 0 || pattern == 0 || !buildContainer) return;
    Main* m = Main::getInstance();
    if (!m || !m->classGetter) return;
    auto make = m->classGetter->getFieldObjectClass(categoly, pattern);
    if (!make) return;
    fieldObject_ = make();
    if (!fieldObject_) return;
    // _init() creates the main player that _start() starts, so this order matters.
    fieldObject_->_init();
    fieldObject_->setMouseEnabled(false);
    fieldObject_->setMouseChildren(false);
    buildContainer->addChild(fieldObject_);
    fieldObject_->_start();
}

void FieldTile::removeFieldObject() {
    if (!fieldObject_) return;
    // fieldObject_ still owns the sprite here, which keeps it alive after its parent lets go,
    // until its _remove() has run.
    if (auto* p = fieldObject_->parent()) p->removeChild(fieldObject_.get());
    fieldObject_->_remove();
    fieldObject_.reset();
}

std::shared_ptr<rt::DisplayObjectContainer> FieldTile::containerChild(const std::string& name) const {
    auto o = child(name);
    if (!o || !o->asContainer()) return nullptr;
    // Shares ownership with the child while pointing at its container interface, so holding the
    // result keeps the child alive.
    return std::shared_ptr<rt::DisplayObjectContainer>(o, o->asContainer());
}

void FieldTile::startHop(const std::shared_ptr<rt::DisplayObject>& holder) {
    using P = rt::Tween::Property;
    using T = rt::Tween;
    const P y = P::of(holder, &rt::DisplayObject::y, &rt::DisplayObject::setY);
    const P sy = P::of(holder, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY);
    // Crouch, rise 21 units, mark the jump sound, land.
    auto hop = [&] {
        return T::sequence({T::set({{y, 42}, {sy, 1}}), T::to(0.1, {{y, 40}, {sy, 0.95}}),
                            T::to(0.5, {{y, 21}, {sy, 1}}, rt::Ease::quartInOut), T::call([this] { playJumpSE(); }),
                            T::to(0.2, {{y, 40}, {sy, 0.95}})});
    };
    // One round lasts 2.6 s: two hops of 0.8 s, 0.1 s to straighten and 0.9 s of rest, with the
    // jump mark set at 0.6 s and 1.4 s.
    selectTween = T::repeat(T::sequence({hop(), hop(), T::to(0.1, {{sy, 1}}), T::wait(0.9)}));
    // The jump callback captures this tile, so the tween is tied to the tile's lifetime.
    selectTween->guard(life_.token());
    selectTween->play();
}

void FieldTile::stopHop(const std::shared_ptr<rt::DisplayObject>& holder) {
    if (selectTween) {
        selectTween->stop();
        selectTween.reset();
    }
    if (!holder) return;
    // A stopped tween leaves the holder wherever it was in the hop, so the rest pose is set by
    // hand.
    holder->setScaleX(1);
    holder->setScaleY(1);
    holder->setY(42);
}

void FieldTile::initHoppingTile(int size) {
    Y_SIZE = size;
    X_SIZE = size;
    buildAnimation_ = child("buildAnimation");
    std::shared_ptr<rt::DisplayObjectContainer> imgc;
    if (auto* holder = buildAnimation_ ? buildAnimation_->asContainer() : nullptr) {
        holder->setMouseEnabled(false);
        holder->setMouseChildren(false);
        // The building goes into imgc inside the hopping holder, so a hop lifts it while the
        // ground stays put.
        if (auto c = holder->getChildByName("imgc"); c && c->asContainer())
            imgc = std::shared_ptr<rt::DisplayObjectContainer>(c, c->asContainer());
    }
    _init(containerChild("ground"), imgc, child("_line"), child("_touchArea"));
}

void FieldTile::playSelectTween() {
    if (!buildAnimation_) return;
    // Stopping first brings the holder back to rest and keeps two hop tweens from driving it at
    // once.
    stopHop(buildAnimation_);
    startHop(buildAnimation_);
}

void FieldTile::stopSelectTween() {
    if (buildAnimation_) stopHop(buildAnimation_);
}

void FieldTile::_remove() {
    if (groundBmp_) {
        if (auto* p = groundBmp_->parent()) p->removeChild(groundBmp_.get());
        groundBmp_->setBitmapData(nullptr);
        groundBmp_.reset();
    }
    if (touchTween_ && touchTween_->isPlaying()) touchTween_->stop();
    removeFieldObject();
    if (selectTween) selectTween->stop();
    if (renderMC_) {
        renderMC_->_remove();
        renderMC_.reset();
    }
    selectTween.reset();
    touchTween_.reset();
    // With the maker cleared, a later playTouchTween() starts nothing.
    touchTweenFunc = nullptr;
    groundContainer.reset();
    line_.reset();
    buildContainer.reset();
    touchArea.reset();
    setHitArea(nullptr);
}

}  // namespace city
