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
    // Just below the root's topmost child.
    const int n = root_->numChildren();
    if (n == 0)
        root_->addChild(self);
    else
        root_->addChildAt(self, n - 1);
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
    unsubscribe();
}

void MfoAlertDialog::onFrame() {
    if (!root_ || root_->numChildren() == memento_main_children) return;
    memento_main_children = root_->numChildren();
    // The in-house full-screen promotion stays above the dialog.
    for (int i = 0; i < root_->numChildren(); ++i) {
        auto c = root_->getChildAt(i);
        if (c && std::string(typeid(*c).name()).find("Zengamen") != std::string::npos) {
            root_->setChildIndex(c.get(), root_->numChildren() - 1);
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
