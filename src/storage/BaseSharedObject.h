#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace city {

/// The named key-value store that every store backend implements. Callers read and change `data`
/// in place and call `flush()` to persist it. Invariant: no key is ever removed from `data`; a
/// retired key holds null. Every operation has a do-nothing default, so a backend overrides only
/// what it offers (the file store: flush and its own members; the SQL store: also SQL and transfer).
class BaseSharedObject {
public:
    /// Result of a send: the flag 1 or 0, and on 1 the save key and the check code (else two empty texts).
    using SendResult = std::function<void(int okFlg, const std::string& savekey, const std::string& rand_id)>;
    /// Result of a cancel or a receive: the flag 1 or 0.
    using OkResult = std::function<void(int okFlg)>;
    /// Positional parameter values of a statement.
    using Params = std::vector<rt::Value>;

    BaseSharedObject() = default;
    virtual ~BaseSharedObject() = default;
    BaseSharedObject(const BaseSharedObject&) = delete;
    BaseSharedObject& operator=(const BaseSharedObject&) = delete;

    /// Set once an imported save has replaced the data; every scene change then shows the transfer dialog.
    bool torikomiSaikidou = false;
    /// The store's contents: an object keyed by text.
    rt::Value data;

    /// The contract's opener: no store (each backend has its own `getLocal`).
    static std::shared_ptr<BaseSharedObject> getLocal(const std::string& appPrefix,
                                                      const std::vector<std::string>& copyTables = {},
                                                      const std::string& SD_PATH = "");
    /// The contract's instance: none.
    static std::shared_ptr<BaseSharedObject> getInstance();
    /// Free bytes of the storage volume: -1 (unknown) for the contract.
    static double spaceAvailable();
    /// Version text of the backend: none for the contract.
    static std::optional<std::string> version();
    /// Description of the backend: none for the contract.
    static std::optional<std::string> description();
    /// Closes the named store: nothing for the contract.
    static void close(const std::string& fileName);

    /// Persists `data`; true when it was written. The contract writes nothing and answers false.
    virtual bool flush();
    /// True when the transfer operations below talk to the app server and answer; the contract's
    /// (and the file store's) do nothing and never answer.
    virtual bool transfersSaves() const { return false; }
    /// Withdraws an uploaded save; the contract never calls `res_func`.
    virtual void sendSaveCan(const std::string& savekey, const std::string& rand_id, OkResult res_func);
    /// Uploads the save; the contract never calls `res_func`.
    virtual void sendSaveData(SendResult res_func);
    /// Downloads and installs a save; the contract never calls `res_func`.
    virtual void getSaveData(const std::string& savekey, const std::string& rand_id, OkResult res_func);

    /// Copies the database to its backup when it changed (SQL store only).
    virtual void backupEXE();
    /// Runs a statement on the master database (SQL store only).
    virtual void selectActionMaster(const std::string& sql, const Params& param = {});
    /// Runs a statement on the read connection (SQL store only).
    virtual void selectAction(const std::string& sql, const Params& param = {});
    /// Runs a statement on the write connection (SQL store only).
    virtual void execute(const std::string& sql, const Params& param = {});
    /// Diagnostic switch without effect.
    virtual void setTraceFlush(bool on);
    /// Diagnostic without effect.
    virtual void traceLastSQL();
    /// Rows of the latest result; -1 for the contract.
    virtual int getResultLength();
    /// The next row of the latest result (an object keyed by column), or null.
    virtual rt::Value fetchRow();
    /// Diagnostic without effect.
    virtual void traceRow(const rt::Value& row);
    /// The value standing for the database's local date and time; none for the contract.
    virtual std::optional<std::string> getNow();
    /// The value standing for the database's epoch seconds; none for the contract.
    virtual std::optional<std::string> getTime();
    /// Deletes rows of `table` matching `where` (SQL store only).
    virtual void deleteAction(const std::string& table, const std::string& where, const Params& param = {});
    /// Updates rows of `table` matching `where` with the columns of the object `data` (SQL store only).
    virtual void updateAction(const std::string& table, const rt::Value& data, const std::string& where,
                              const Params& param = {});
    /// Inserts the columns of the object `data` into `table` (SQL store only).
    virtual void insertAction(const std::string& table, const rt::Value& data);

    /// False: no backend runs in debug mode.
    virtual bool isDebug();
    /// Byte size of the backing file; -1 for the contract.
    virtual double size();
    /// Shows the backend's reset dialog; nothing for the contract.
    virtual void viewAlertMessage();
    /// Deletes the backing files and starts afresh; nothing for the contract.
    virtual void clear();
};

}  // namespace city
