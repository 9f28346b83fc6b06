#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Lifetime.h"
#include "runtime/Value.h"
#include "storage/BaseSharedObject.h"

namespace rt {
class EventDispatcher;
}

namespace city {

class ResetDialogScreen;

/// The file-backed store: two copies of `data` (the primary file, one AMF3 object, and the
/// secondary local object store), both carrying the save counter "savelastIterator". Opening takes
/// the intact copy with the larger counter and repairs the other; a flush writes the primary while
/// the application is active and the secondary while it is being sent to the background.
/// Invariants: every file write is atomic and durable; an unreadable file is kept as its name +
/// ".bad" before anything overwrites it; once the reset dialog was shown no store writes anything;
/// every flush writes a counter above both copies on disk, and a copy that cannot be written hands
/// the flush to the other copy (logged).
class MyFileObject : public BaseSharedObject {
    struct PrivateLockClass {
        explicit PrivateLockClass() = default;
    };

public:
    /// Error types of the per-file error fields.
    enum ErrorType {
        ERROR_TYPE_READ_EOF = 1,     ///< the file ended before one object was decoded
        ERROR_TYPE_READ_IO = 2,      ///< input/output error
        ERROR_TYPE_READ_DEF = 3,     ///< any other read or decode error
        ERROR_TYPE_WRITE_Error = 4,  ///< a write failed
        ERROR_TYPE_NOTFOUND = 5,     ///< missing file, or an empty secondary store
    };
    /// Load outcomes held in `FILE_STATUS()`.
    enum FileStatus {
        READ_SUCCESS = 0,      ///< both copies read
        READ_FAILURE = 1,      ///< neither copy read
        READ_PRIM_ONLY = 2,    ///< only the primary read
        READ_SECO_ONLY = 3,    ///< only the secondary read
        READ_INITIALIZE = 4,   ///< created afresh
        READ_OLD_RESERVE = 5,  ///< legacy or reserve data merged
    };

    /// Built only by `getLocal`.
    MyFileObject(const std::string& fileName, PrivateLockClass);
    ~MyFileObject() override;

    /// The one store named `appPrefix`, created and opened on the first call; the other two
    /// arguments are ignored.
    static std::shared_ptr<MyFileObject> getLocal(const std::string& appPrefix,
                                                  const std::vector<std::string>& copyTables = {},
                                                  const std::string& SD_PATH = "");
    /// Free bytes of the storage volume as last measured (0 until measured).
    static double spaceAvailable();
    /// "1.1.0".
    static std::string version();
    /// "BaseSharedObject を継承した".
    static std::string description();
    /// Closes the named store (listeners off, data dropped) and forgets it.
    static void close(const std::string& fileName);

    /// Persists `data` into the copy chosen by the application state; false when refused or failed.
    bool flush() override;
    /// Byte size of the primary file at the last initialisation (0 before).
    double size() override;
    /// Shows the reset dialog (once per run).
    void viewAlertMessage() override;
    /// Deletes the marker, primary and error-log files and initialises the store afresh.
    void clear() override;
    /// False when the store was created afresh or could not be loaded.
    bool isExist() const;
    /// Test hook: deletes the primary file.
    void test_PrimaryDelete();
    /// Test hook: empties the secondary store.
    void test_SecondaryDelete();

    /// The store name.
    const std::string& fileName() const { return fileName_; }
    /// Load outcome (`FileStatus`).
    int FILE_STATUS() const { return fileStatus_; }
    /// Counter of the copy taken at opening; each flush sets it one above both copies on disk.
    int64_t loaded_iterator() const { return loadedIterator_; }
    /// 1 the primary was taken at opening, 2 the secondary, 0 neither.
    int LOADED_NO() const { return loadedNo_; }
    /// Copy of the last state-chosen write: 1 primary, 2 secondary, 0 none yet.
    int LAST_WRITE_NO() const { return lastWriteNo_; }
    /// 0 the application state chooses the copy; 1 primary only; 2 secondary only.
    int IGNORE_FLG() const { return ignoreFlg_; }
    /// 1 after the load failed; flushes then answer false.
    int DENY_FLG() const { return denyFlg_; }
    /// Last error types of the primary, secondary, marker and error-log files (0 none).
    int primErrorFlg() const { return primErrorFlg_; }
    int secoErrorFlg() const { return secoErrorFlg_; }
    int mastErrorFlg() const { return mastErrorFlg_; }
    int logFileErrorFlg() const { return logFileErrorFlg_; }
    /// 0 active, 1 being deactivated, 2 deactivated.
    int activationFlg() const { return activationFlg_; }
    /// 1 once the application's exit notification arrived.
    int exitFlg() const { return exitFlg_; }
    /// 1 after `close`.
    int CLOSED_FLG() const { return closedFlg_; }

    /// Diagnostic: "ダミーデータ書き込み回数：" + the integer `create_num` of `data` + "回".
    std::string MASSDATA_WRITE_COUNT_LOG;

    /// Shared state of all file stores (one copy per run).
    /// 1 once some store could not be loaded in this run.
    static int ERROR_FLG();
    /// 1 once the reset dialog was shown; every flush of every store then answers false.
    static int ALERT_FLG();
    /// 0 no dialog, 1 first page shown, 2 confirmation page shown, 3 reset done.
    static int RESET_DIALOG_FLG();
    /// The low-memory state: the secondary copy could not be opened at all.
    static bool LESS_MEMORY_FLG();
    /// Forgets every store and clears the shared state, as a new run of the program does (tests).
    static void resetRun();

private:
    struct ReadResult;

    void open();
    void loadCurrent();
    void loadLegacy();
    void chooseCopies(std::optional<rt::Value> prim, std::optional<rt::Value> seco);
    void mergeLegacyObjectStore();
    void mergeReserves();
    void subscribe();
    void unsubscribe();

    ReadResult readPrimaryFile();
    ReadResult readSecondaryStore();
    ReadResult readObjectFile(const std::string& path);
    /// The writes of one copy; `why` gets the reason of a failure.
    bool writePrimary(std::string* why = nullptr);
    bool writeSecondary(std::string* why = nullptr);
    /// Writes copy 1 (primary) or 2 (secondary).
    bool writeCopy(int copy, std::string* why);
    /// Notes that a copy with `counter` is on disk.
    void onDisk(int64_t counter);
    void removeTemporaries();
    bool initialize();
    /// Keeps a damaged file aside as "<file>.bad" and, when `tell`, says so in an error line.
    static void keepBad(const std::string& file, bool tell = true);
    void onInitClick();

    std::string path(const char* suffix) const;

    std::string fileName_;
    rt::Value primData_;
    rt::Value secoData_;
    int64_t loadedIterator_ = 0;
    int64_t highestOnDisk_ = 0;  ///< the largest counter either copy holds on disk, as read or written
    int loadedNo_ = 0;
    /// The copy an opening would take now (1 primary, 2 secondary, 0 not known).
    int aheadNo_ = 0;
    int lastWriteNo_ = 0;
    int ignoreFlg_ = 0;
    int denyFlg_ = 0;
    int primErrorFlg_ = 0;
    int secoErrorFlg_ = 0;
    int mastErrorFlg_ = 0;
    int logFileErrorFlg_ = 0;
    int fileStatus_ = 0;
    int activationFlg_ = 0;
    int exitFlg_ = 0;
    int closedFlg_ = 0;
    double size_ = 0;
    bool hasRoot_ = false;
    rt::EventDispatcher* stage_ = nullptr;  ///< where the four application listeners are subscribed
    std::vector<uint64_t> listenerIds_;
    std::shared_ptr<ResetDialogScreen> alertDialog_;
    rt::Lifetime life_;
};

}  // namespace city
