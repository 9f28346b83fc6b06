/*
 * Builds an error screen from a background shape, a message field and one button, hidden until
 * show() fills it. show() places the parts by the text it has measured, puts the screen on the
 * root and starts a per-frame handler that lifts it above its siblings. The button's action is
 * kept in errLastFunc_, which the click listener from the constructor reads at click time, so a
 * later show() swaps the action without registering another listener.
 */
#include "storage/OneSQLErrorScreen.h"

#include "runtime/DisplayObjectContainer.h"
#include "runtime/MouseEvent.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "runtime/TextFormat.h"
#include "storage/StorageHost.h"

namespace city {

namespace {

rt::TextFormat gothic24() {
    rt::TextFormat f;
    f.font = "_ゴシック";
    f.size = 24;
    return f;
}

}  // namespace

OneSQLErrorScreen::OneSQLErrorScreen(rt::DisplayObjectContainer* root)
    : root_(root),
      background_(std::make_shared<rt::Shape>()),
      message_(std::make_shared<rt::TextField>()),
      button_(std::make_shared<rt::Sprite>()),
      buttonBg_(std::make_shared<rt::Shape>()),
      buttonLabel_(std::make_shared<rt::TextField>()) {
    addChild(background_);
    addChild(message_);
    message_->setDefaultTextFormat(gothic24());
    message_->setWordWrap(true);
    message_->setMultiline(true);
    button_->addChild(buttonBg_);
    button_->addChild(buttonLabel_);
    buttonLabel_->setDefaultTextFormat(gothic24());
    buttonLabel_->setMouseEnabled(false);
    addChild(button_);
    button_->addEventListener(
        rt::MouseEvent::CLICK,
        [this](rt::Event&) {
            // Runs a copy, so the function stays alive if the action calls show(), which clears
            // errLastFunc_.
            if (auto action = errLastFunc_) action();
        },
        0, false, life_.token());
    setVisible(false);
}

void OneSQLErrorScreen::show(const std::string& htmlMessage, const std::string& buttonText,
                             std::function<void()> action) {
    // Drops the old action first, so a message without a button leaves none behind.
    errLastFunc_ = nullptr;
    const StorageHost& host = StorageHost::current();

    message_->setWidth(540);
    message_->setHtmlText(htmlMessage);
    message_->setX(50);
    message_->setY(50);
    // Measured after width and text are set, since wrapping at 540 decides the height.
    message_->setHeight(message_->textHeight() + 20);

    const double w = host.displayWidth(), h = host.displayHeight();
    background_->graphics().clear();
    background_->graphics().beginFill(0xFAFAD2);
    // Centres the area on the 640 x 960 stage: a width of 768 starts at (640 - 768) / 2 = -64.
    background_->graphics().drawRect((640 - w) / 2, (960 - h) / 2, w, h);
    background_->graphics().endFill();

    if (!buttonText.empty()) {
        // Starts wide so the label can be measured before its box shrinks to the text.
        buttonLabel_->setWidth(1000);
        buttonLabel_->setHtmlText(buttonText);
        const double bw = buttonLabel_->textWidth() + 20, bh = buttonLabel_->textHeight() + 20;
        buttonLabel_->setSize(bw, bh);
        buttonLabel_->setX(10);
        buttonLabel_->setY(10);
        buttonBg_->graphics().clear();
        buttonBg_->graphics().beginFill(0x66CCFF);
        buttonBg_->graphics().drawRect(0, 0, bw, bh);
        buttonBg_->graphics().endFill();
        button_->setX(100);
        button_->setY(message_->y() + message_->boxHeight());
        button_->setVisible(true);
        errLastFunc_ = std::move(action);
    } else {
        button_->setVisible(false);
    }
    setVisible(true);
    if (root_) root_->addChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    // Keeps repeated calls from adding a second frame listener.
    if (!frameId_)
        frameId_ = addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { onFrame(); }, 0, false, life_.token());
}

void OneSQLErrorScreen::onFrame() {
    // setChildIndex() needs this screen to be a child of the root.
    if (!root_ || StorageHost::current().paused() || parent() != root_) return;
    root_->setChildIndex(this, root_->numChildren() - 1);
}

}  // namespace city
