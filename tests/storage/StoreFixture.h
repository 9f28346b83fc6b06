#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"
#include "runtime/Value.h"
#include "storage/MyFileObject.h"
#include "storage/StorageHost.h"
#include "support/TempDirFixture.h"

namespace storagetest {

/// Records what the stores ask of the reset dialog's screen.
class FakeResetDialog : public city::ResetDialogScreen {
public:
    explicit FakeResetDialog(std::vector<std::string>& log) : log_(log) {}
    void present() override { log_.push_back("present"); }
    void showPage(int frame) override { log_.push_back("page" + std::to_string(frame)); }
    void showRestartNotice() override { log_.push_back("restart"); }

private:
    std::vector<std::string>& log_;
};

/// A host with a stage for the lifecycle notifications and a recording reset dialog.
class TestHost : public city::StorageHost {
public:
    rt::EventDispatcher* lifecycle() override { return withStage ? &stage : nullptr; }
    std::shared_ptr<city::ResetDialogScreen> makeResetDialog() override {
        auto d = std::make_shared<FakeResetDialog>(dialogLog);
        dialog = d.get();
        return d;
    }
    /// Sends one notification ("activate", "deactivate", "exiting") through the stage.
    void notify(const char* type) {
        rt::Event e(type);
        stage.dispatchEvent(e);
    }
    /// Clicks the dialog's button.
    void click() {
        ASSERT_NE(dialog, nullptr);
        dialog->onInitClick();
    }

    bool withStage = true;
    rt::EventDispatcher stage;
    std::vector<std::string> dialogLog;
    city::ResetDialogScreen* dialog = nullptr;
};

/// A temporary storage directory, a fresh run of the stores and an installed test host.
class StoreTest : public testsupport::TempDirTest {
protected:
    StoreTest() {
        city::MyFileObject::resetRun();
        city::StorageHost::install(&host);
    }
    ~StoreTest() override {
        city::MyFileObject::resetRun();
        city::StorageHost::install(nullptr);
    }

    /// Forgets every open store and object store, as a restart of the program does.
    void restart() {
        city::MyFileObject::resetRun();
        host.dialog = nullptr;
        host.dialogLog.clear();
    }
    std::filesystem::path file(const std::string& name) const { return rt::Files::storageDir() / name; }
    /// The primary copy on disk (undefined when it cannot be read).
    rt::Value primOnDisk(const std::string& store) const { return rt::Files::readValue(file(store + "_prim")).value; }
    /// The secondary copy on disk, as a new run would read it.
    rt::Value secoOnDisk(const std::string& store) const {
        return rt::Files::readValue(*rt::SharedObject::fileFor(store + "_seco")).value;
    }
    /// Writes a secondary copy as an earlier run would have left it.
    void writeSeco(const std::string& store, const rt::Value& v) const {
        ASSERT_TRUE(rt::Files::writeValue(*rt::SharedObject::fileFor(store + "_seco"), v));
    }
    void writePrim(const std::string& store, const rt::Value& v) const {
        ASSERT_TRUE(rt::Files::writeValue(file(store + "_prim"), v));
    }
    void writeMarker(const std::string& store) const { ASSERT_TRUE(rt::Files::writeInt32(file(store + "_master"), 1)); }

    TestHost host;
};

/// A copy of the current layout: counter `n`, already merged with the legacy store, tagged `who`.
inline rt::Value copyWith(int n, const char* who) {
    return rt::Value::object({{"savelastIterator", n}, {"oldSharedObjectDataConvertedFlg", 1}, {"who", who}});
}

}  // namespace storagetest
