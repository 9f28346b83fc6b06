/*
 * Shows one block per city level in a masked, scrolling column. Opening registers the button and
 * rebuilds the column, reusing the blocks and the scroll helper of earlier openings. A tap just
 * sets closeFlg to 1; play_loop then starts the closing animation, moves the flag to 2 and calls
 * _stop at the last frame. The owner therefore has to keep calling play_loop until the dialog has
 * closed.
 */
#include "menus/History_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyScroll.h"
#include "menus/hisMC.h"
#include "rules/BasicMission.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "sound/SoundMaster.h"

namespace city {

History_pop::History_pop(const rt::ClipInit& init) : Base_pop(init, "History_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->setMouseEnabled(false);
    _container = _dialog->clip("_container");
    _masker = _dialog->clip("_masker");
    for (const char* n : {"_masker", "_bar", "signMC"}) {
        _dialog->clip(n)->setMouseEnabled(false);
        _dialog->clip(n)->setMouseChildren(false);
    }
    _dialog->clip("close_btn")->setMouseChildren(false);
    topY = _container->y();
}

History_pop::~History_pop() = default;

void History_pop::_start() {
    to_start();
    if (main && main->myClickManager)
        main->myClickManager->addEventListener(
            _dialog->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, life_.token());
    rebuild();
    gotoAndPlay("openFrame");
}

void History_pop::rebuild() {
    if (!savedata || !main || !main->pro) return;
    const Pro& pro = *main->pro;
    // Level r is held in blocks_[r - 1], so the vector needs at least as many blocks as the
    // current level.
    const int n = savedata->CITY_LV;
    while (static_cast<int>(blocks_.size()) < n) blocks_.push_back(std::make_shared<hisMC>());
    _container->setMask(nullptr);
    double y = 0;
    for (int r = 1; r <= n; ++r) {
        auto& block = blocks_[r - 1];
        // A level's condition is the figure stored for the level before it: block 3 shows
        // getJoken(2). Level 1 has nothing before it and shows 0.
        const double condition = r == 1 || !pro.JinkouMission ? 0 : pro.JinkouMission->getJoken(r - 1);
        block->setCityTitle(pro.capitalRankMasta.getName(r), savedata->getCityLvKeikaYear(r), condition);
        block->setHistoryList(savedata->getHistory(r));
        _container->addChild(block);
        block->setY(y);
        // Read after the block is filled, so the height is that of its current content. Blocks of
        // 120 and 80 sit at 0 and 130, and a third would start at 220.
        y += block->height() + 10;
    }
    _container->setMask(_masker);
    _container->setY(topY);
    if (!scroll) {
        scroll = std::make_unique<MyScroll>(_container);
        scroll->toUseDepthMeter(_dialog->clip("signMC"), _dialog->clip("depthArea"));
        scroll->MIN_HIT_SIZE = _masker->height();
        scroll->checkMySize();
        scroll->_start();
    } else {
        scroll->checkMySize();
    }
    for (const char* part : {"depthArea", "signMC", "_bar"}) _dialog->clip(part)->setVisible(!scroll->isMinimum);
}

void History_pop::_closeBtn() {
    // Without this check a tap during closing would set the flag back from 2 to 1 and restart the
    // animation.
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void History_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListener(_dialog->clip("close_btn").get());
}

void History_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void History_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (scroll) scroll->play_loop();
    if (closeFlg == 1) {
        removeEvents();
        closeFlg = 2;
        gotoAndPlay("closeFrame");
        willCloseFlg = 1;
    } else if (closeFlg == 2 && currentFrame() >= totalFrames()) {
        _stop();
    }
}

void History_pop::_remove() {
    _stop();
    removeEvents();
    // The scroll helper works on _container, so it goes before the base teardown.
    if (scroll) scroll->_remove();
    scroll.reset();
    for (auto& b : blocks_) b->_remove();
    Base_pop::_remove();
}

}  // namespace city
