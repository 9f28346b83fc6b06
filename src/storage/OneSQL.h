#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/SqlConnection.h"
#include "runtime/SqlStatement.h"
#include "runtime/Value.h"

namespace city {

class SqlErrorScreen;

/// The one connection manager of the SQL-backed stores and the save transfer: the user database
/// (a write and a read connection), the read-only master database, one result cursor, statement
/// builders, the typed text codec, the backup copy and the recovery from an unopenable database.
/// Invariant: once `openErrFlg()` is non-zero no database work is done for the rest of the run
/// (the automatic recovery alone clears it). Every value reaches the engine as a parameter.
class OneSQL {
public:
    /// A typed text form: the type code ("P", "A", "AA", "VI" ... "VVUI") and the text.
    struct Csv {
        std::string type;
        std::string csv;
        bool operator==(const Csv&) const = default;
    };
    using Params = std::vector<rt::Value>;

    /// The manager, created by the first call; later calls ignore their arguments.
    static OneSQL& getInstance(const std::string& appPrefix, const std::vector<std::string>& copyTables = {},
                               const std::string& SD_PATH = "");
    /// The manager when it exists, else nullptr.
    static OneSQL* existing();
    /// Closes and forgets the manager, as a new run of the program does (tests).
    static void resetRun();
    ~OneSQL();
    OneSQL(const OneSQL&) = delete;
    OneSQL& operator=(const OneSQL&) = delete;

    /// Opens whichever connection is not open; failures end in recovery or the error screen.
    void _open();
    /// Closes the open connections (not in an error state).
    void _close();
    /// Copies the user database over the backup when it changed since the last copy.
    void backupEXE();
    /// Copies the user database over the backup now; true when the backup equals the database.
    bool backupNow();
    /// Closes the connections and copies the backup over the user database; true on success.
    bool restoreFromBackup();

    /// Runs `sql` on the read connection.
    void selectAction(const std::string& sql, const Params& param = {});
    /// Runs `sql` on the master connection.
    void selectActionMaster(const std::string& sql, const Params& param = {});
    /// Runs `sql` on the write connection.
    void execute(const std::string& sql, const Params& param = {});
    /// The next row of the latest result (an object keyed by column name), or null.
    rt::Value fetchRow();
    /// Rows of the latest result (0 in an error state).
    int getResultLength() const;

    /// Inserts the members of the object `data` into `table` in one transaction.
    void insertAction(const std::string& table, const rt::Value& data);
    /// Updates `table` where `where` holds (its "?" take `whereParam`) with the members of `data`.
    void updateAction(const std::string& table, const rt::Value& data, const std::string& where,
                      const Params& whereParam = {});
    /// Deletes from `table` where `where` holds.
    void deleteAction(const std::string& table, const std::string& where, const Params& whereParam = {});
    /// "#datetime('now', 'localtime')#": a builder value standing for the local date and time.
    static std::string getNow();
    /// "#strftime('%s', 'now')#": a builder value standing for the epoch seconds.
    static std::string getTime();

    /// Writes the difference between `data` and `dataLast` with the store's three statements
    /// (named parameters :key, :value, :type) in one transaction. False, with `dataLast` unchanged,
    /// when any statement or the commit fails (the transaction is rolled back) or in an error state.
    bool flush(rt::Value& data, rt::Value& dataLast, rt::SqlStatement& flushInsStmt, rt::SqlStatement& flushUpdStmt,
               rt::SqlStatement& flushDelStmt);

    /// The typed text form of an array (undefined and NaN elements become "" in `arr` itself).
    static Csv arrayTOcsv(rt::Value& arr);
    /// One table row: each element's text followed by a tab.
    static std::string arrayTOcsv2(rt::Value& arr);
    /// Decodes the codes "A" and "AA" (texts, "true"/"false" as Booleans).
    static rt::Value csvToArray(const std::string& csv, const std::string& type);
    /// Decodes the vector codes into arrays whose elements have the vector's element type.
    static rt::Value csvToVector(const std::string& csv, const std::string& type);
    /// True for an array.
    static bool isArray(const rt::Value& obj);
    /// A deep copy.
    static rt::Value clone(const rt::Value& source, const std::string& type = "");
    /// The AMF3 form of `arr` as text: equal texts mean equal elements of equal types in order.
    static std::string arrToStr(const rt::Value& arr);
    /// The form a flush stores a value in: arrays through the codec, everything else as "P".
    static Csv encodeValue(rt::Value& v);

    /// Size of the user database in bytes (0 when missing).
    double getDBSize() const;
    /// Free bytes in the user database's directory.
    double getSpaceSIze() const;
    /// Path of the user database.
    const std::string& getUserDB_PATH() const { return userDbPath_; }
    /// Path of the backup.
    const std::string& getbackupDB_PATH() const { return backupDbPath_; }
    /// Path of the master database.
    const std::string& getMsterDB_PATH() const { return masterDbPath_; }
    /// Path of the temporary import file (the user database's path + "tmp").
    std::string getTmpDB_PATH() const { return userDbPath_ + "tmp"; }
    /// A file's modification time as "2025年1月2日 3時4分5秒" (local time).
    static std::string fileDateToString(const std::string& file);
    /// False: never in debug mode.
    bool isDebug() const { return false; }
    /// Diagnostics without effect.
    void traceRow(const rt::Value&) const {}
    void traceLastSQL() const {}
    void setTraceFlush(bool on) { traceFlush_ = on; }

    /// 0 healthy; 1, 2, 3 the read, write, master connection failed to open; 4 the error screen is up.
    int openErrFlg() const { return openErrFlg_; }
    /// 1 when the user database changed since the last backup copy.
    int backUpupdFlg() const { return backUpupdFlg_; }
    /// Marks the user database changed (the next backup copy runs).
    void markChanged() { backUpupdFlg_ = 1; }
    /// 1 when no backup existed at construction.
    int firstFLg() const { return firstFLg_; }
    /// 1 once the automatic recovery was tried.
    int autoRekabari() const { return autoRekabari_; }
    /// 1 once a restore from the backup started.
    int backFlg() const { return backFlg_; }
    /// True while the write connection is open.
    bool writeOpen() const { return connIns_.isOpen(); }
    /// The write connection (the stores prepare their flush statements on it).
    rt::SqlConnection& writeConnection() { return connIns_; }
    /// The text of the latest statement.
    const std::string& lastSql() const { return lastSql_; }
    /// The message of the latest error screen (empty while none was shown).
    const std::string& errorMessage() const { return errMessage_; }
    /// The button text of the latest error screen (empty: no button).
    const std::string& errorButtonText() const { return errButtonText_; }
    /// Runs the error screen's button action, as a click on it does.
    void pressErrorButton();

private:
    OneSQL(const std::string& appPrefix, const std::vector<std::string>& copyTables, const std::string& SD_PATH);
    bool execute_in(rt::SqlConnection& conn, const std::string& sql, const Params& param);
    void runBuilder(const std::string& sql, const Params& params);
    void showError(const std::string& message, const std::string& buttonText = "",
                   std::function<void()> action = nullptr);
    void showSqlError(int extendedCode, const std::string& description, const std::string& message);
    void restoreAction();
    void copyMasterTables(const std::vector<std::string>& copyTables);
    std::string saveDataMessage(int code) const;

    std::string appPrefix_;
    std::string userDbPath_;
    std::string backupDbPath_;
    std::string masterDbPath_;
    rt::SqlConnection connIns_;
    rt::SqlConnection conn_;
    rt::SqlConnection connMaster_;
    std::vector<rt::Value> result_;
    int resultRows_ = 0;
    int fetchCnt_ = 0;
    std::string lastSql_;
    int openErrFlg_ = 0;
    int backUpupdFlg_ = 0;
    int firstFLg_ = 0;
    int autoRekabari_ = 0;
    int backFlg_ = 0;
    int flushFlg_ = 0;
    bool SD_ = false;
    bool writeOpenedOnce_ = false;
    bool traceFlush_ = false;
    std::shared_ptr<SqlErrorScreen> errScreen_;
    std::string errMessage_;
    std::string errButtonText_;
    std::function<void()> errLastFunc_;
};

}  // namespace city
