#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Lifetime.h"
#include "runtime/SqlStatement.h"
#include "runtime/Value.h"
#include "storage/BaseSharedObject.h"

namespace city {

class MyHTTP;
class OneSQL;

/// The SQL-backed store: `data` lives as the rows (key, value, type) of the table "etc_data_" + name
/// in the user database shared by every SQL-backed store; a flush writes only what changed, in one
/// transaction. It also carries the client side of the device-to-device save transfer.
/// Invariant: `dataLast` is what the table holds, so it advances only with a committed flush.
class MySqlLite : public BaseSharedObject {
    struct PrivateLockClass {
        explicit PrivateLockClass() = default;
    };

public:
    /// Largest downloaded database accepted by a receive, in bytes.
    static constexpr size_t kMaxImportBytes = 32u * 1024u * 1024u;

    /// Built only by `getLocal`.
    MySqlLite(const std::string& appPrefix, const std::vector<std::string>& copyTables, const std::string& SD_PATH,
              PrivateLockClass);
    ~MySqlLite() override;

    /// The one store named `appPrefix`, created and loaded on the first call. The first store ever
    /// opened also fixes the database file name, the tables copied from the master and the SD path.
    static std::shared_ptr<MySqlLite> getLocal(const std::string& appPrefix,
                                               const std::vector<std::string>& copyTables = {},
                                               const std::string& SD_PATH = "");
    /// One of the stores opened so far, or nullptr.
    static std::shared_ptr<MySqlLite> getInstance();
    /// Checks a database file from outside before anything trusts it: it opens in defensive mode,
    /// passes the integrity check and holds only "etc_data_" tables (with their indices) of exactly
    /// the store's layout, one of them `table`.
    static bool acceptableImport(const std::string& file, const std::string& table);
    /// Forgets every store and the connection manager, as a new run of the program does (tests).
    static void resetRun();

    /// Writes the diff since the last flush; false after an import, while the connections are
    /// closed, in the manager's error state, or when a statement failed (nothing written).
    bool flush() override;
    /// The table of this store.
    const std::string& tableName() const { return table_; }
    /// The values as the table holds them: the base of the next diff.
    const rt::Value& dataLast() const { return dataLast_; }

    /// The SQL-backed store moves saves through the app server.
    bool transfersSaves() const override { return true; }
    /// Uploads the database; `res_func` gets 1 with the save key and the check code, or 0.
    void sendSaveData(SendResult res_func) override;
    /// Withdraws an upload; `res_func` gets 1 or 0.
    void sendSaveCan(const std::string& savekey, const std::string& rand_id, OkResult res_func) override;
    /// Downloads, checks and installs a save; `res_func` gets 1 (restart needed) or 0.
    void getSaveData(const std::string& savekey, const std::string& rand_id, OkResult res_func) override;
    /// Deletes a leftover temporary import file (failures ignored).
    void deleteTmpFile();

    void backupEXE() override;
    void selectActionMaster(const std::string& sql, const Params& param = {}) override;
    void selectAction(const std::string& sql, const Params& param = {}) override;
    void execute(const std::string& sql, const Params& param = {}) override;
    void setTraceFlush(bool on) override;
    void traceLastSQL() override {}
    int getResultLength() override;
    rt::Value fetchRow() override;
    void traceRow(const rt::Value&) override {}
    std::optional<std::string> getNow() override;
    std::optional<std::string> getTime() override;
    void deleteAction(const std::string& table, const std::string& where, const Params& param = {}) override;
    void updateAction(const std::string& table, const rt::Value& data, const std::string& where,
                      const Params& param = {}) override;
    void insertAction(const std::string& table, const rt::Value& data) override;
    bool isDebug() override { return false; }

    /// Opens or closes the manager's connections.
    void _open();
    void _close();
    /// File facts of the manager.
    double getDBSize();
    double getSpaceSIze();
    std::string getUserDB_PATH();
    std::string getbackupDB_PATH();
    std::string getMsterDB_PATH();

private:
    void load();
    bool prepareStatements();
    MyHTTP& http();
    void post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
              std::function<void(const rt::Value&)> done);
    std::string appId() const;
    void sendAfterKey(const rt::Value& reply);
    void receiveAfterGet(const rt::Value& reply);
    void receiveAfterCheck(const rt::Value& reply, const std::string& tmp);
    bool importedKeyMatches(const std::string& file) const;
    void reportSend(int okFlg, const std::string& savekey, const std::string& rand_id);
    void reportGet(int okFlg);

    std::string appPrefix_;
    std::string table_;
    OneSQL* oneSQL_ = nullptr;
    rt::Value dataLast_;
    rt::SqlStatement insStmt_;
    rt::SqlStatement updStmt_;
    rt::SqlStatement delStmt_;
    SendResult res_func1_;   ///< the latest send's callback (a cancel replaces it)
    OkResult res_func1Can_;  ///< the latest cancel's callback (a send replaces it)
    OkResult res_func2_;
    std::unique_ptr<MyHTTP> myHTTP_;
    std::string savekey_;
    std::string rand_id_;
    rt::Lifetime life_;
};

}  // namespace city
