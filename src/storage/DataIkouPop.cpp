/*
 * Runs the save-transfer dialog as a set of panels of which one is shown at a time. Button
 * handlers check the input, show the busy indicator and start a transfer on the main store; the
 * result methods then switch the panel or show a failure notice. A pending send is marked in the
 * store, so a later opening returns to its codes. Listeners are added when the clip goes on screen
 * and removed when it closes, and a lifetime token guards the transfer answers that arrive later.
 */
#include "storage/DataIkouPop.h"

#include "app/MyClickManager.h"
#include "frameloft/utility/Str.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clipboard.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/TextField.h"
#include "storage/BaseSharedObject.h"
#include "storage/StorageHost.h"

namespace city {

namespace {

// The slot is returned by reference so that `show` can fill it and `dispose` can empty it.
std::shared_ptr<DataIkouPop>& single() {
    static std::shared_ptr<DataIkouPop> inst;
    return inst;
}

// The panels that exclude each other. The busy indicator "tushinchu" lies over them and is not
// listed, so it has to be hidden separately.
constexpr const char* kPanels[] = {"top_in", "sousin_in", "sousin2_in", "jusin_in", "jusin2_in"};

/// Characters (code points) of a UTF-8 text.
size_t characters(const std::string& s) {
    size_t n = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "あ1" is E3 81 82 31: 81
    // and 82 are skipped, which leaves 2 characters.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Asked for at each use and not cached; the result can be null, so each caller tests it.
std::shared_ptr<BaseSharedObject> mainStore() {
    return StorageHost::current().mainStore();
}

/// A main-store key as text ("" when absent).
std::string stored(const char* key) {
    auto so = mainStore();
    if (!so) return {};
    const rt::Value& v = so->data[key];
    // A retired key stays in the store with null, so null has to read as "" just like an absent
    // key.
    return v.isNullish() ? std::string() : v.toString();
}

}  // namespace

// The clip is built here but not yet put on screen. The busy indicator gets its place once, while
// the panels are centred each time they are shown.
DataIkouPop::DataIkouPop() : BaseMovieClipClass(rt::ClipInit{}, "DataIkouPop") {
    popMc_ = rt::ClipLibrary::current()->create(ASSET);
    popMc_->child("embeddedFonts")->setVisible(false);
    const StorageHost& host = StorageHost::current();
    auto busy = popMc_->child("tushinchu");
    busy->setX(host.displayWidth() / 2);
    busy->setY(host.displayHeight() / 2);
}

DataIkouPop::~DataIkouPop() = default;

void DataIkouPop::show() {
    if (!single()) single() = std::make_shared<DataIkouPop>();
    single()->showSelf();
}

// Does not create the dialog, and does nothing when it is already closed.
void DataIkouPop::close() {
    if (single() && single()->showFlg_) single()->closeSelf();
}

bool DataIkouPop::isShown() {
    return single() && single()->showFlg_;
}

std::shared_ptr<DataIkouPop> DataIkouPop::instance() {
    return single();
}

void DataIkouPop::dispose() {
    // Only the current instance empties the slot. The reset may drop the last reference and
    // destroy this object, so no member may be used after it.
    if (single().get() == this) single().reset();
}

void DataIkouPop::showSelf() {
    rt::DisplayObjectContainer* root = StorageHost::current().root();
    // A clip already on the root is taken off and added again below, which brings it to the front
    // with its listeners intact. A closed one lost its listeners in `closeSelf` and needs them
    // registered again.
    if (root && popMc_->parent() == root)
        root->removeChild(popMc_.get());
    else
        registerButtons();
    showFlg_ = true;
    if (root) root->addChild(popMc_);
    auto so = mainStore();
    if (so && so->torikomiSaikidou) return;  // the panel shown last stays until the restart
    for (const char* p : kPanels) setShown(p, false);
    setShown("tushinchu", false);
    // A send is still pending: open on its codes with the cancel button, not on the start panel.
    if (so && so->data["dataikou"].toInt() == 1) {
        showPanel("sousin2_in");
        popMc_->textField("sousin2_in.send_ok_mc.rand_id_txt")->setText(stored("rand_id"));
        popMc_->textField("sousin2_in.send_ok_mc.savekey_txt")->setText(stored("savekey"));
        setShown("sousin2_in.canBtn", true);
        setShown("sousin2_in.ng_mc", false);
        return;
    }
    showPanel("top_in");
}

void DataIkouPop::closeSelf() {
    if (popMc_->parent()) popMc_->parent()->removeChild(popMc_.get());
    showFlg_ = false;
    // `showSelf` registers again after a close, so listeners left here would be doubled at the
    // next opening.
    if (MyClickManager* clicks = StorageHost::current().clickManager()) clicks->removeEventListenerAll(popMc_.get());
}

// Each listener holds a raw `this`; the token of `life_` is passed along to tie it to the dialog's
// lifetime.
void DataIkouPop::registerButtons() {
    MyClickManager* clicks = StorageHost::current().clickManager();
    if (!clicks) return;
    const rt::LifeToken token = life_.token();
    auto on = [&](const char* path, void (DataIkouPop::*handler)()) {
        clicks->addEventListener(
            popMc_->child(path), [this, handler](rt::MouseEvent&) { (this->*handler)(); }, token);
    };
    on("top_in.closeBtn", &DataIkouPop::_closeBtn);
    on("sousin_in.closeBtn", &DataIkouPop::_closeBtn);
    on("jusin_in.closeBtn", &DataIkouPop::_closeBtn);
    on("top_in.okuruBtn", &DataIkouPop::_okuruBtn);
    on("top_in.torikomuBtn", &DataIkouPop::_torikomuBtn);
    on("sousin_in.sendBtn", &DataIkouPop::_sendBtn);
    on("sousin2_in.canBtn", &DataIkouPop::_canBtn);
    on("jusin_in.jusinBtn", &DataIkouPop::_jusinBtn);
    on("sousin2_in.send_ok_mc.copyBtn", &DataIkouPop::_copyBtn);
    on("sousin2_in.send_ok_mc.copyBtn2", &DataIkouPop::_copyBtn2);
    on("jusin_in.input_mc.haritukeBtn", &DataIkouPop::_haritukeBtn);
    on("jusin_in.input_mc.haritukeBtn2", &DataIkouPop::_haritukeBtn2);
    on("sousin2_in.contactButton", &DataIkouPop::_contactButton);
}

// `path` is relative to the dialog's clip, with dots between the levels, and must name an existing
// child.
void DataIkouPop::setShown(const char* path, bool on) {
    popMc_->child(path)->setVisible(on);
}

// Hides the busy indicator too, so a result that changes panel need not do so itself. The position
// is cut to whole pixels: a panel 301 wide on a display of 640 gets x = 320 - 150.5 = 169.5,
// stored as 169.
void DataIkouPop::showPanel(const char* name) {
    for (const char* p : kPanels) setShown(p, false);
    setShown("tushinchu", false);
    auto panel = popMc_->child(name);
    const StorageHost& host = StorageHost::current();
    panel->setX(static_cast<int>(host.displayWidth() / 2.0 - panel->width() / 2));
    panel->setY(static_cast<int>(host.displayHeight() / 2.0 - panel->height() / 2));
    panel->setVisible(true);
}

// ---- buttons ----

void DataIkouPop::_closeBtn() {
    closeSelf();
}

void DataIkouPop::_okuruBtn() {
    showPanel("sousin_in");
    setShown("sousin_in.sendBtn", true);
    setShown("sousin_in.ng_mc", false);
}

void DataIkouPop::_torikomuBtn() {
    showPanel("jusin_in");
    for (const char* n : {"jusin_in.ng_mc", "jusin_in.ng_mc2", "jusin_in.ng_mc3"}) setShown(n, false);
    // Codes typed at an earlier visit are emptied; a failed receive does not pass here and keeps
    // them for another try.
    popMc_->textField("jusin_in.input_mc.savekey_txt")->setText("");
    popMc_->textField("jusin_in.input_mc.rand_id_txt")->setText("");
}

void DataIkouPop::_sendBtn() {
    setShown("tushinchu", true);
    setShown("sousin_in.ng_mc", false);
    logInfo("データ送信します");
    auto so = mainStore();
    if (!so) return;
    // The old mark and codes are cleared and persisted before the upload starts. If it fails or
    // the application ends meanwhile, the next opening does not take the old send for a pending
    // one.
    so->data["dataikou"] = 0;
    so->data["savekey"] = "";
    so->data["rand_id"] = "";
    so->flush();
    if (!so->transfersSaves()) {  // a store that never answers: the send fails at once
        send_res(0, "", "");
        return;
    }
    const rt::LifeToken token = life_.token();
    so->sendSaveData([this, token](int ok, const std::string& key, const std::string& code) {
        // The answer may come after the dialog was destroyed; the token is tested before the raw
        // `this` is used.
        if (rt::alive(token)) send_res(ok, key, code);
    });
}

void DataIkouPop::_canBtn() {
    setShown("tushinchu", true);
    auto so = mainStore();
    if (!so) return;
    if (!so->transfersSaves()) {
        // Nothing of a store that cannot send waits on the server: the withdrawal is done at once,
        // which clears the stale mark and leads to the send panel and its close button.
        send_cancel_res(1);
        return;
    }
    const rt::LifeToken token = life_.token();
    so->sendSaveCan(stored("savekey"), stored("rand_id"), [this, token](int ok) {
        if (rt::alive(token)) send_cancel_res(ok);
    });
}

void DataIkouPop::_jusinBtn() {
    setShown("jusin_in.ng_mc2", false);
    setShown("jusin_in.ng_mc3", false);
    const std::string keyText = popMc_->textField("jusin_in.input_mc.savekey_txt")->text();
    const std::string codeText = popMc_->textField("jusin_in.input_mc.rand_id_txt")->text();
    // The raw texts are tested for emptiness first, then the trimmed ones for length. Both fields
    // are judged before returning, so two wrong inputs show both notices: "ng_mc2" for the key and
    // "ng_mc3" for the code.
    const bool noKey = keyText.empty(), noCode = codeText.empty();
    if (noKey) setShown("jusin_in.ng_mc2", true);
    if (noCode) setShown("jusin_in.ng_mc3", true);
    if (noKey || noCode) return;
    const std::string key = Str::trim(keyText), code = Str::trim(codeText);
    // Lengths are in characters, not bytes. " ABCD1234 " trims to 8 and passes as a key; a code of
    // three blanks is not empty above but trims to 0 and is refused here.
    const bool badKey = characters(key) != 8, badCode = characters(code) != 4;
    if (badKey) setShown("jusin_in.ng_mc2", true);
    if (badCode) setShown("jusin_in.ng_mc3", true);
    if (badKey || badCode) return;
    setShown("jusin_in.ng_mc", false);
    setShown("tushinchu", true);
    auto so = mainStore();
    if (!so) return;
    if (!so->transfersSaves()) {  // a store that never answers: the receive fails at once
        send_get_res(0);
        return;
    }
    const rt::LifeToken token = life_.token();
    so->getSaveData(key, code, [this, token](int ok) {
        if (rt::alive(token)) send_get_res(ok);
    });
}

void DataIkouPop::_copyBtn() {
    // The text is taken from the store, not from the field on the panel.
    rt::Clipboard::setText(stored("savekey"));
    popMc_->clip("sousin2_in.send_ok_mc.copyMC")->gotoAndPlay(2);
}

void DataIkouPop::_copyBtn2() {
    rt::Clipboard::setText(stored("rand_id"));
    popMc_->clip("sousin2_in.send_ok_mc.copyMC2")->gotoAndPlay(2);
}

void DataIkouPop::_haritukeBtn() {
    // Pasting replaces the whole field unchecked; trimming and the length test wait for
    // `_jusinBtn`.
    popMc_->textField("jusin_in.input_mc.savekey_txt")->setText(rt::Clipboard::text());
}

void DataIkouPop::_haritukeBtn2() {
    popMc_->textField("jusin_in.input_mc.rand_id_txt")->setText(rt::Clipboard::text());
}

void DataIkouPop::_contactButton() {
    StorageHost::current().openContact();
}

// ---- results ----

void DataIkouPop::send_res(int ok_flg, const std::string& savekey, const std::string& rand_id) {
    logInfo("send_res() @ ok_flg: " + std::to_string(ok_flg));
    // The mark 1 is persisted on success alone, and makes the next `showSelf` open on the sent
    // panel.
    if (ok_flg == 1) {
        showPanel("sousin2_in");
        popMc_->textField("sousin2_in.send_ok_mc.savekey_txt")->setText(savekey);
        popMc_->textField("sousin2_in.send_ok_mc.rand_id_txt")->setText(rand_id);
        setShown("sousin2_in.ng_mc", false);
        if (auto so = mainStore()) {
            so->data["dataikou"] = 1;
            so->flush();
        }
    } else {
        setShown("tushinchu", false);
        setShown("sousin_in.ng_mc", true);
    }
}

void DataIkouPop::send_cancel_res(int ok_flg) {
    // A refused cancel leaves the mark and the codes in the store, so the send stays pending and
    // the cancel can be tried again.
    if (ok_flg != 1) {
        setShown("tushinchu", false);
        setShown("sousin2_in.ng_mc", true);
        return;
    }
    logInfo("データ送信キャンセル");
    if (auto so = mainStore()) {
        // With the mark back at 0, the next opening starts at "top_in".
        so->data["dataikou"] = 0;
        so->data["savekey"] = "";
        so->flush();
    }
    showPanel("sousin_in");
    setShown("sousin_in.ng_mc", false);
}

void DataIkouPop::send_get_res(int ok_flg) {
    // Hidden here for both outcomes, because the failure branch changes no panel and would leave
    // the indicator over the input.
    setShown("tushinchu", false);
    if (ok_flg == 1)
        showPanel("jusin2_in");
    else
        setShown("jusin_in.ng_mc", true);
}

}  // namespace city
