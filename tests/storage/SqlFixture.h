#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Files.h"
#include "runtime/SqlConnection.h"
#include "storage/MySqlLite.h"
#include "storage/OneSQL.h"
#include "storage/StorageHost.h"
#include "support/TempDirFixture.h"

namespace storagetest {

/// Records the SQL store's error screen.
class FakeErrorScreen : public city::SqlErrorScreen {
public:
    explicit FakeErrorScreen(int& shown) : shown_(shown) {}
    void show(const std::string&, const std::string&, std::function<void()>) override { ++shown_; }

private:
    int& shown_;
};

/// A host for the SQL store: an error screen, the desktop build, and the app server's address.
class SqlHost : public city::StorageHost {
public:
    std::shared_ptr<city::SqlErrorScreen> makeSqlErrorScreen() override {
        return std::make_shared<FakeErrorScreen>(errorScreens);
    }
    std::string domain() const override { return serverDomain; }

    int errorScreens = 0;
    std::string serverDomain = "127.0.0.1:1";
};

/// A temporary storage and application directory and a fresh run of the SQL stores.
class SqlStoreTest : public testsupport::TempDirTest {
protected:
    SqlStoreTest() {
        std::filesystem::create_directories(dir() / "app");
        rt::Files::setApplicationDir(dir() / "app");
        city::MySqlLite::resetRun();
        city::StorageHost::install(&host);
    }
    ~SqlStoreTest() override {
        city::MySqlLite::resetRun();
        city::StorageHost::install(nullptr);
        rt::Files::setApplicationDir({});
    }
    /// Forgets the stores and the manager, as a restart of the program does.
    void restart() { city::MySqlLite::resetRun(); }
    std::string userDb() const { return (rt::Files::storageDir() / "cityDB.db").string(); }
    std::string backupDb() const { return (rt::Files::storageDir() / "cityDB_BACKUP.db").string(); }
    /// The rows (key, value, type) of `table` in the database file `db`, in key order.
    static std::vector<std::vector<std::string>> rows(const std::string& db, const std::string& table) {
        std::vector<std::vector<std::string>> out;
        rt::SqlConnection c;
        if (!c.open(db, rt::SqlConnection::Mode::ReadOnly).ok()) return out;
        rt::SqlStatement s = c.prepare("SELECT key, value, type FROM \"" + table + "\" ORDER BY key");
        while (s.step() == rt::SqlStatement::Step::Row) out.push_back({s.getText(0), s.getText(1), s.getText(2)});
        return out;
    }

    SqlHost host;
};

}  // namespace storagetest
