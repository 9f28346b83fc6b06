#include "storage/MfoAlertDialog.h"

#include <string>
#include <typeinfo>

#include "runtime/ClipLibrary.h"
#include "runtime/MouseEvent.h"

namespace city {

MfoAlertDialog::MfoAlertDialog(const rt::ClipInit& init, rt::DisplayObjectContainer* root)
    : rt::MovieClip(init), root_(root) {
    stop();
    // The three parts stand at half the stage height.
    for (const char* part : {"mc_restartDialog", "mc_dialog", "mc_haikei"}) child(part)->setY(960 / 2);
}

std::shared_ptr<MfoAlertDialog> MfoAlertDialog::create(rt::DisplayObjectContainer* root) {
    return rt::ClipLibrary::current()->make<MfoAlertDialog>(ASSET, root);
}

void MfoAlertDialog::present() {
    if (!root_) return;
    auto self = std::static_pointer_cast<MfoAlertDialog>(shared_from_this());
    if (parent()) parent()->removeChild(this);
    // On top: the stores open before the root has any screen, and every screen after them goes below.
    root_->addChild(self);
    child("mc_restartDialog")->setVisible(false);
    child("mc_dialog")->setVisible(true);
    clip("mc_dialog")->gotoAndStop(1);
    unsubscribe();
    const rt::LifeToken token = life_.token();
    clickId_ = child("mc_dialog.init_btn")
                   ->addEventListener(
                       rt::MouseEvent::CLICK,
                       [this](rt::Event&) {
                           if (onInitClick) onInitClick();
                       },
                       0, false, token);
    frameId_ = addEventListener(
        rt::Event::ENTER_FRAME, [this](rt::Event&) { onFrame(); }, 0, false, token);
}

void MfoAlertDialog::showPage(int frame) {
    child("mc_dialog")->setVisible(true);
    clip("mc_dialog")->gotoAndStop(frame);
}

void MfoAlertDialog::showRestartNotice() {
    child("mc_restartDialog")->setVisible(true);
    child("mc_dialog")->setVisible(false);
    // The notice stays in sight until the program ends; only the button stops reacting.
    if (clickId_) child("mc_dialog.init_btn")->removeEventListener(clickId_);
    clickId_ = 0;
}

namespace {
bool isPromotion(const rt::DisplayObject& o) {
    return std::string(typeid(o).name()).find("Zengamen") != std::string::npos;
}
}  // namespace

void MfoAlertDialog::onFrame() {
    if (!root_) return;
    // Screens added since the last frame (scenes, the loading overlay, ads) go below the dialog.
    const int n = root_->numChildren();
    if (parent() == root_) {
        int highestOther = -1;
        for (int i = n - 1; i >= 0 && highestOther < 0; --i) {
            auto c = root_->getChildAt(i);
            if (c && c.get() != this && !isPromotion(*c)) highestOther = i;
        }
        if (highestOther > root_->getChildIndex(this)) {
            root_->setChildIndex(this, highestOther);
            memento_main_children = -1;
        }
    }
    if (n == memento_main_children) return;
    memento_main_children = n;
    // The in-house full-screen promotion stays above the dialog: it closes by itself or on a tap.
    for (int i = 0; i < n; ++i) {
        auto c = root_->getChildAt(i);
        if (c && isPromotion(*c)) {
            root_->setChildIndex(c.get(), n - 1);
            break;
        }
    }
}

void MfoAlertDialog::unsubscribe() {
    if (clickId_) child("mc_dialog.init_btn")->removeEventListener(clickId_);
    if (frameId_) removeEventListener(frameId_);
    clickId_ = frameId_ = 0;
}

}  // namespace city
