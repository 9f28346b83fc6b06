/*
 * Drives the save-transfer dialog by calling its button handlers directly, then checks the visible
 * panels and notices, the texts and what was written to the main store. A fake host supplies the
 * root sprite, the click manager and a fake store. That store only keeps the callbacks of the
 * send, cancel and fetch requests, so a test can look at the busy state first and then answer by
 * calling one. The store's dataikou mark and codes outlive a close, and they decide which panel
 * the next show() opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MyClickManager.h"
#include "runtime/Clipboard.h"
#include "runtime/RtLog.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "storage/BaseSharedObject.h"
#include "storage/DataIkouPop.h"
#include "storage/StorageHost.h"

using city::DataIkouPop;
using rt::Value;

namespace {

/// A main store that records the transfer calls and lets the test answer them.
class FakeMainStore : public city::BaseSharedObject {
public:
    FakeMainStore() { data = Value::object(); }
    // When this is false the dialog makes no transfer request at all: the last test finds send,
    // cancel and get still empty after pressing the buttons.
    bool transfersSaves() const override { return answers; }
    bool flush() override {
        ++flushes;
        return true;
    }
    // Nothing is answered here; the dialog stays busy until the test calls the kept callback.
    void sendSaveData(SendResult f) override { send = std::move(f); }
    void sendSaveCan(const std::string& k, const std::string& c, OkResult f) override {
        // Both codes are joined as "key/code", so one comparison checks their values and their
        // order.
        cancelCodes = k + "/" + c;
        cancel = std::move(f);
    }
    void getSaveData(const std::string& k, const std::string& c, OkResult f) override {
        getCodes = k + "/" + c;
        get = std::move(f);
    }
    bool answers = true;  ///< false: a store whose transfer never answers (the file store)
    int flushes = 0;
    SendResult send;
    OkResult cancel, get;
    std::string cancelCodes, getCodes;
};

class DialogHost : public city::StorageHost {
public:
    rt::DisplayObjectContainer* root() override { return rootSprite.get(); }
    // 640 by 1110 puts the centre at 320, 555, the figures the top panel's position is checked
    // against.
    int displayWidth() const override { return 640; }
    int displayHeight() const override { return 1110; }
    city::MyClickManager* clickManager() override { return &clicks; }
    // The same store is returned on every call, so marks set before a close are found by the next
    // show().
    std::shared_ptr<city::BaseSharedObject> mainStore() override { return store; }
    void openContact() override { ++contacts; }

    std::shared_ptr<rt::Sprite> rootSprite = std::make_shared<rt::Sprite>();
    city::MyClickManager clicks{-0.3};
    std::shared_ptr<FakeMainStore> store = std::make_shared<FakeMainStore>();
    int contacts = 0;
};

}  // namespace

class DataIkouPopTest : public ::testing::Test {
protected:
    DataIkouPopTest() {
        // The host has to be in place before a test calls show(), since the dialog gets its root
        // and store from it.
        city::StorageHost::install(&host);
        rt::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    ~DataIkouPopTest() override {
        // The dialog is disposed of while its host is still installed.
        if (auto d = DataIkouPop::instance()) d->dispose();
        // The sink captures this fixture and writes to its log, so it must be removed before the
        // fixture is gone.
        rt::setLogSink({});
        city::StorageHost::install(nullptr);
    }
    // Usable only after show() has created the dialog, as the instance is dereferenced unchecked.
    rt::MovieClip& mc() { return *DataIkouPop::instance()->popMc(); }
    bool shown(const std::string& path) { return mc().child(path)->visible(); }
    std::string text(const std::string& path) { return mc().textField(path)->text(); }
    /// The panels and the busy indicator that are visible.
    std::vector<std::string> visiblePanels() {
        // The result follows the order of the list below, so expected panels must be given in that
        // order, with the busy indicator last.
        std::vector<std::string> out;
        for (const char* p : {"top_in", "sousin_in", "sousin2_in", "jusin_in", "jusin2_in", "tushinchu"})
            if (shown(p)) out.push_back(p);
        return out;
    }
    using Panels = std::vector<std::string>;

    DialogHost host;
    std::vector<std::string> log;
};

TEST_F(DataIkouPopTest, SendCancelAndTheSentPanelAfterEverySceneChange) {
    DataIkouPop::show();
    DataIkouPop::show();  // already on the root: raised, not registered twice
    EXPECT_TRUE(DataIkouPop::isShown());
    // Two calls of show() leave 13 registrations, not 26.
    EXPECT_EQ(host.clicks.size(), 13u);
    EXPECT_EQ(host.rootSprite->numChildren(), 1);
    EXPECT_EQ(host.rootSprite->getChildAt(host.rootSprite->numChildren() - 1), DataIkouPop::instance()->popMc());
    EXPECT_EQ(visiblePanels(), Panels{"top_in"});
    EXPECT_FALSE(shown("embeddedFonts"));
    const auto& top = *mc().child("top_in");
    // The cast drops the fraction: a panel 501 wide would sit at 320 - 250.5 = 69.5, so at 69.
    EXPECT_EQ(top.x(), static_cast<int>(320 - top.width() / 2));
    EXPECT_EQ(top.y(), static_cast<int>(555 - top.height() / 2));

    // This reference is used again after close() and show() below, so closing must keep the same
    // instance.
    auto& d = *DataIkouPop::instance();
    d._okuruBtn();
    EXPECT_EQ(visiblePanels(), Panels{"sousin_in"});
    EXPECT_FALSE(shown("sousin_in.ng_mc"));
    // Set beforehand so that the 0 found after the press proves that sending clears an old mark.
    host.store->data["dataikou"] = 1;
    d._sendBtn();
    EXPECT_EQ(visiblePanels(), (Panels{"sousin_in", "tushinchu"}));
    // The mark and key are cleared and flushed before the answer arrives, so the store does not
    // claim a sent save while the request is open.
    EXPECT_EQ(host.store->data["dataikou"], Value(0));
    EXPECT_EQ(host.store->data["savekey"], Value(""));
    EXPECT_EQ(host.store->flushes, 1);
    ASSERT_TRUE(host.store->send);
    // A result of 0 is a failure: the busy indicator goes, the send panel stays with its notice,
    // and the mark remains 0.
    host.store->send(0, "", "");
    EXPECT_EQ(visiblePanels(), Panels{"sousin_in"});
    EXPECT_TRUE(shown("sousin_in.ng_mc"));
    EXPECT_EQ(host.store->data["dataikou"], Value(0));

    d._sendBtn();
    // A retry hides the previous failure notice at once, without waiting for the new answer.
    EXPECT_FALSE(shown("sousin_in.ng_mc"));
    host.store->data["savekey"] = "Ab3dEf7H";  // as the transfer client stores them
    host.store->data["rand_id"] = "9z8Y";
    host.store->send(1, "Ab3dEf7H", "9z8Y");
    EXPECT_EQ(visiblePanels(), Panels{"sousin2_in"});
    EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "Ab3dEf7H");
    EXPECT_EQ(text("sousin2_in.send_ok_mc.rand_id_txt"), "9z8Y");
    // The dialog sets the mark itself, and only once the answer is 1.
    EXPECT_EQ(host.store->data["dataikou"], Value(1));

    // A scene change closes nothing: the dialog comes back with the sent panel.
    DataIkouPop::close();
    EXPECT_FALSE(DataIkouPop::isShown());
    EXPECT_EQ(host.rootSprite->numChildren(), 0);
    DataIkouPop::show();
    EXPECT_EQ(visiblePanels(), Panels{"sousin2_in"});
    EXPECT_TRUE(shown("sousin2_in.canBtn"));
    EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "Ab3dEf7H");

    d._copyBtn();
    EXPECT_EQ(rt::Clipboard::text(), "Ab3dEf7H");
    EXPECT_TRUE(shown("sousin2_in.send_ok_mc.copyMC"));
    d._contactButton();
    EXPECT_EQ(host.contacts, 1);

    d._canBtn();
    EXPECT_EQ(host.store->cancelCodes, "Ab3dEf7H/9z8Y");
    host.store->cancel(0);  // a time-out
    EXPECT_EQ(visiblePanels(), Panels{"sousin2_in"});
    EXPECT_TRUE(shown("sousin2_in.ng_mc"));
    // A failed cancel keeps the mark and the codes, so the next press can send the same request
    // again.
    EXPECT_EQ(host.store->data["dataikou"], Value(1));
    d._canBtn();
    host.store->cancel(1);
    EXPECT_EQ(visiblePanels(), Panels{"sousin_in"});
    EXPECT_EQ(host.store->data["dataikou"], Value(0));
    EXPECT_EQ(host.store->data["savekey"], Value(""));

    // Each send logs a request line and an answer line, while the two cancel presses give a single
    // line between them.
    EXPECT_EQ(log, (std::vector<std::string>{"[DataIkouPop] データ送信します", "[DataIkouPop] send_res() @ ok_flg: 0",
                                             "[DataIkouPop] データ送信します", "[DataIkouPop] send_res() @ ok_flg: 1",
                                             "[DataIkouPop] データ送信キャンセル"}));
}

TEST_F(DataIkouPopTest, ReceiveChecksTheCodesBeforeAskingTheServer) {
    DataIkouPop::show();
    auto& d = *DataIkouPop::instance();
    d._torikomuBtn();
    EXPECT_EQ(visiblePanels(), Panels{"jusin_in"});
    // The accepted key has 8 characters and the accepted code 4, counted after trimming. "Ab3dEf7"
    // (7), "Ab3dEf7H9" (9) and "9z8" (3) are refused, while "  Ab3dEf7H \n" trims to 8 and passes.
    // An empty `sent` means that no request was made.
    const struct {
        const char* key;
        const char* code;
        bool keyNotice, codeNotice;
        const char* sent;
    } cases[] = {
        {"", "", true, true, ""},
        {"Ab3dEf7", "9z8Y", true, false, ""},
        {"Ab3dEf7H9", "9z8Y", true, false, ""},
        {"Ab3dEf7H", "9z8", false, true, ""},
        {"Ab3dEf7H", "", false, true, ""},
        {"  Ab3dEf7H \n", " 9z8Y", false, false, "Ab3dEf7H/9z8Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.code);
        // Without this, a refused case placed after an accepted one would still find the earlier
        // codes.
        host.store->getCodes.clear();
        mc().textField("jusin_in.input_mc.savekey_txt")->setText(c.key);
        mc().textField("jusin_in.input_mc.rand_id_txt")->setText(c.code);
        d._jusinBtn();
        EXPECT_EQ(shown("jusin_in.ng_mc2"), c.keyNotice);
        EXPECT_EQ(shown("jusin_in.ng_mc3"), c.codeNotice);
        EXPECT_EQ(host.store->getCodes, c.sent);
        // Tests the first character: an empty `sent` gives false, so the indicator is expected
        // only where a request went out.
        EXPECT_EQ(shown("tushinchu"), *c.sent != 0);
    }
    // Answers the request left open by the last case, the only one to reach the store.
    host.store->get(0);
    EXPECT_EQ(visiblePanels(), Panels{"jusin_in"});
    EXPECT_TRUE(shown("jusin_in.ng_mc"));

    // Pasting with an empty clipboard empties the field.
    rt::Clipboard::setText("");
    d._haritukeBtn();
    EXPECT_EQ(text("jusin_in.input_mc.savekey_txt"), "");
    rt::Clipboard::setText("9z8Y");
    d._haritukeBtn2();
    EXPECT_EQ(text("jusin_in.input_mc.rand_id_txt"), "9z8Y");

    // The key field is still empty, so this press makes no request; the next one, with both fields
    // filled, makes the one answered below.
    d._jusinBtn();
    mc().textField("jusin_in.input_mc.savekey_txt")->setText("Ab3dEf7H");
    d._jusinBtn();
    host.store->get(1);
    EXPECT_EQ(visiblePanels(), Panels{"jusin2_in"});

    // While an import awaits the restart, the dialog keeps its last panel.
    host.store->torikomiSaikidou = true;
    DataIkouPop::close();
    DataIkouPop::show();
    EXPECT_EQ(visiblePanels(), Panels{"jusin2_in"});
    // Reopening must not add registrations: the count is the same as after a first show().
    EXPECT_EQ(host.clicks.size(), 13u);
}

TEST_F(DataIkouPopTest, AStoreThatNeverAnswersLeavesNoPageBusyAndTheSentPageGoes) {
    // A file store (the desktop build's) holding a sent mark from elsewhere: its transfer
    // operations never answer, so the dialog answers for it.
    host.store->answers = false;
    host.store->data["dataikou"] = 1;
    host.store->data["savekey"] = "Ab3dEf7H";
    host.store->data["rand_id"] = "9z8Y";
    DataIkouPop::show();
    auto& d = *DataIkouPop::instance();
    EXPECT_EQ(visiblePanels(), Panels{"sousin2_in"});

    d._canBtn();  // nothing waits on the server: withdrawn at once, on to the send panel
    EXPECT_FALSE(host.store->cancel);
    EXPECT_EQ(visiblePanels(), Panels{"sousin_in"});
    EXPECT_EQ(host.store->data["dataikou"], Value(0));
    d._sendBtn();
    EXPECT_FALSE(host.store->send);
    EXPECT_EQ(visiblePanels(), Panels{"sousin_in"});
    // With no transfer available the dialog gives its own failure, looking just like an answer of
    // 0.
    EXPECT_TRUE(shown("sousin_in.ng_mc"));
    EXPECT_EQ(host.store->data["dataikou"], Value(0));
    d._closeBtn();
    EXPECT_FALSE(DataIkouPop::isShown());

    DataIkouPop::show();  // as a scene change would, were the mark still set: the start panel now
    EXPECT_EQ(visiblePanels(), Panels{"top_in"});
    d._torikomuBtn();
    mc().textField("jusin_in.input_mc.savekey_txt")->setText("Ab3dEf7H");
    mc().textField("jusin_in.input_mc.rand_id_txt")->setText("9z8Y");
    d._jusinBtn();
    // Both codes have valid lengths, so it is the store's inability to transfer that stops the
    // request, not the check of the input.
    EXPECT_FALSE(host.store->get);
    EXPECT_EQ(visiblePanels(), Panels{"jusin_in"});
    EXPECT_TRUE(shown("jusin_in.ng_mc"));
}
