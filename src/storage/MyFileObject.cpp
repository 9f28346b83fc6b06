#include "storage/MyFileObject.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frameloft/core/Log.h"
#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"
#include "runtime/StoredNumber.h"
#include "storage/ResetDialogScreen.h"
#include "storage/StorageHost.h"

namespace city {

namespace {

constexpr const char* kVersion = "1.1.0";
constexpr const char* kLogName = "MyFileObject";
constexpr const char* kCounterKey = "savelastIterator";
constexpr const char* kVersionKey = "used_mfo_version_no_logx";
constexpr const char* kConvertedKey = "oldSharedObjectDataConvertedFlg";

/// Shared state of all file stores (one copy per run).
struct Shared {
    std::map<std::string, std::shared_ptr<MyFileObject>> instances;
    int errorFlg = 0;
    int alertFlg = 0;
    int resetDialogFlg = 0;
    bool lessMemoryFlg = false;
    double spaceAvailable = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

/// An object holding only the counter 1.
rt::Value freshRecord() {
    return rt::Value::object({{kCounterKey, 1}});
}

/// Largest save counter: every counter up to it is held exactly by a stored number.
constexpr int64_t kCounterMax = int64_t{1} << 53;

/// The save counter of a copy as an integer (0 when absent or not a number). Counters are 64-bit, so a
/// store saved more than 2^31 times still writes a counter above both copies.
int64_t counterOf(const rt::Value& copy) {
    return rt::storedInt<int64_t>(copy[kCounterKey], 0, kCounterMax);
}

/// The copying rule of merges and secondary writes: arrays are rebuilt entry by entry by the same
/// rule (holes stay holes), undefined becomes null, everything else is copied as it is.
rt::Value copyByRule(const rt::Value& v) {
    if (v.isUndefined()) return nullptr;
    if (!v.isArray()) return v;
    rt::Value out = rt::Value::array();
    v.forEachElement([&](uint32_t i, const rt::Value& e) { out[i] = copyByRule(e); });
    v.forEachMember([&](std::string_view k, const rt::Value& e) { out[k] = copyByRule(e); });
    return out;
}

/// Copies every member of `from` into `into` by the copying rule, overwriting members of the same name.
void copyKeysInto(rt::Value& into, const rt::Value& from) {
    from.forEachMember([&](std::string_view k, const rt::Value& e) { into[k] = copyByRule(e); });
}

void updateFreeSpace(const std::filesystem::path& p) {
    if (auto free = rt::Files::freeSpace(p)) shared().spaceAvailable = static_cast<double>(*free);
}

}  // namespace

/// One copy as read: its value when readable, else its error type (0: unreadable without a type).
struct MyFileObject::ReadResult {
    std::optional<rt::Value> value;
    int error = 0;
    bool damaged = false;  ///< the file exists but could not be decoded
};

MyFileObject::MyFileObject(const std::string& fileName, PrivateLockClass) : fileName_(fileName) {
    data = rt::Value::object();
}

MyFileObject::~MyFileObject() {
    unsubscribe();
}

std::shared_ptr<MyFileObject> MyFileObject::getLocal(const std::string& appPrefix, const std::vector<std::string>&,
                                                     const std::string&) {
    auto& inst = shared().instances;
    if (auto it = inst.find(appPrefix); it != inst.end()) return it->second;
    auto store = std::make_shared<MyFileObject>(appPrefix, PrivateLockClass{});
    inst[appPrefix] = store;
    store->open();
    return store;
}

double MyFileObject::spaceAvailable() {
    return shared().spaceAvailable;
}
std::string MyFileObject::version() {
    return kVersion;
}
std::string MyFileObject::description() {
    return "BaseSharedObject を継承した";
}

void MyFileObject::close(const std::string& fileName) {
    auto& inst = shared().instances;
    auto it = inst.find(fileName);
    if (it == inst.end()) return;
    std::shared_ptr<MyFileObject> store = std::move(it->second);
    inst.erase(it);
    if (!store) return;
    store->unsubscribe();
    store->data = rt::Value::object();
    store->hasRoot_ = false;
    store->closedFlg_ = 1;
}

int MyFileObject::ERROR_FLG() {
    return shared().errorFlg;
}
int MyFileObject::ALERT_FLG() {
    return shared().alertFlg;
}
int MyFileObject::RESET_DIALOG_FLG() {
    return shared().resetDialogFlg;
}
bool MyFileObject::LESS_MEMORY_FLG() {
    return shared().lessMemoryFlg;
}

void MyFileObject::resetRun() {
    for (auto& [name, store] : shared().instances)
        if (store) store->unsubscribe();
    shared() = Shared{};
    rt::SharedObject::closeAll();
}

std::string MyFileObject::path(const char* suffix) const {
    return (rt::Files::storageDir() / (fileName_ + suffix)).string();
}

// ---- opening ----

void MyFileObject::open() {
    if (shared().lessMemoryFlg) {
        data = rt::Value::object();
        return;
    }
    removeTemporaries();
    if (rt::Files::exists(path("_master")))
        loadCurrent();
    else
        loadLegacy();
    if (denyFlg_ == 0 && !shared().lessMemoryFlg) {
        mergeLegacyObjectStore();
        mergeReserves();
    }
    subscribe();
    if (shared().errorFlg == 1 || shared().lessMemoryFlg) viewAlertMessage();
    MASSDATA_WRITE_COUNT_LOG = "ダミーデータ書き込み回数：" + std::to_string(data["create_num"].toInt()) + "回";
}

void MyFileObject::removeTemporaries() {
    // What a write killed before its rename left behind; the files themselves are intact.
    for (const char* suffix : {"_prim", "_master", "_errorlog", "_prim.bad", "_reserve1.bad", "_reserve2.bad"})
        rt::Files::removeTemporaries(path(suffix));
    if (auto seco = rt::SharedObject::fileFor(fileName_ + "_seco")) {
        rt::Files::removeTemporaries(*seco);
        rt::Files::removeTemporaries(seco->string() + ".bad");
    }
}

MyFileObject::ReadResult MyFileObject::readObjectFile(const std::string& file) {
    ReadResult r;
    if (!rt::Files::exists(file)) {
        r.error = ERROR_TYPE_NOTFOUND;
        return r;
    }
    auto read = rt::Files::readValue(file);
    switch (read.error) {
        case rt::Files::Error::None:
            if (read.value.isObject()) {
                r.value = std::move(read.value);
            } else if (!read.value.isNull()) {
                // Not a record: the store could not use it, so it counts as undecodable.
                r.error = ERROR_TYPE_READ_DEF;
                r.damaged = true;
            }
            break;
        case rt::Files::Error::NotFound:
            r.error = ERROR_TYPE_NOTFOUND;
            break;
        case rt::Files::Error::Io:
            r.error = ERROR_TYPE_READ_IO;
            break;
        case rt::Files::Error::Truncated:
            r.error = ERROR_TYPE_READ_EOF;
            r.damaged = true;
            break;
        case rt::Files::Error::Malformed:
            r.error = ERROR_TYPE_READ_DEF;
            r.damaged = true;
            break;
    }
    return r;
}

MyFileObject::ReadResult MyFileObject::readPrimaryFile() {
    ReadResult r = readObjectFile(path("_prim"));
    primErrorFlg_ = r.error;
    if (r.damaged) keepBad(path("_prim"));
    if (r.value) primData_ = *r.value;
    return r;
}

MyFileObject::ReadResult MyFileObject::readSecondaryStore() {
    ReadResult r;
    rt::SharedObject* so = rt::SharedObject::getLocal(fileName_ + "_seco");
    if (!so) {
        shared().lessMemoryFlg = true;
        return r;
    }
    r.damaged = so->damaged();
    if (r.damaged) keepBad(so->file().string(), false);  // the object store has told it
    if (so->size() < 1) {
        r.error = ERROR_TYPE_NOTFOUND;
    } else {
        r.value = so->data;
        if (!r.value->isObject()) r.value = rt::Value::object();
        secoData_ = *r.value;
    }
    secoErrorFlg_ = r.error;
    return r;
}

void MyFileObject::loadCurrent() {
    ReadResult prim = readPrimaryFile();
    ReadResult seco = readSecondaryStore();
    // The store exists (its marker does): a copy that is gone is said in one line (a damaged one was
    // said where it was set aside).
    std::vector<std::string> gone;
    if (prim.error == ERROR_TYPE_NOTFOUND) gone.push_back(path("_prim"));
    if (seco.error == ERROR_TYPE_NOTFOUND && !seco.damaged)
        if (auto file = rt::SharedObject::fileFor(fileName_ + "_seco")) gone.push_back(file->string());
    if (!gone.empty()) {
        const bool both = gone.size() == 2;
        Log::logError(kLogName, "open() @ " + fileName_ + " のコピー " + gone[0] + (both ? " と " + gone[1] : "") +
                                    " がありません。" +
                                    (both || (prim.error != 0 && seco.error != 0) ? "読み込めるコピーがありません。"
                                                                                  : "残りのコピーから読み込みます。"));
    }
    chooseCopies(std::move(prim.value), std::move(seco.value));
}

void MyFileObject::chooseCopies(std::optional<rt::Value> prim, std::optional<rt::Value> seco) {
    auto take = [&](rt::Value& copy, int no) {
        data = copy;
        loadedIterator_ = counterOf(copy);
        loadedNo_ = aheadNo_ = no;
    };
    if (prim) onDisk(counterOf(*prim));
    if (seco) onDisk(counterOf(*seco));
    if (prim && seco) {
        const int64_t p = counterOf(*prim), s = counterOf(*seco);
        if (p > s) {
            take(*prim, 1);
            if (p - s > 5) writeSecondary();
        } else {
            take(*seco, 2);
            if (s - p > 5) writePrimary();
        }
        fileStatus_ = READ_SUCCESS;
    } else if (prim) {
        fileStatus_ = READ_PRIM_ONLY;
        take(*prim, 1);
        writeSecondary();
    } else if (seco) {
        fileStatus_ = READ_SECO_ONLY;
        take(*seco, 2);
        writePrimary();
    } else if (primErrorFlg_ != 0 && secoErrorFlg_ != 0) {
        fileStatus_ = READ_FAILURE;
        const auto w = rt::Files::writeInt32(path("_errorlog"), 1);
        if (!w) logFileErrorFlg_ = ERROR_TYPE_WRITE_Error;
        denyFlg_ = 1;
        shared().errorFlg = 1;
    }
    if (loadedNo_ == 0)
        data = freshRecord();
    else
        rt::Files::remove(path("_errorlog"));
}

void MyFileObject::loadLegacy() {
    struct Legacy {
        std::optional<rt::Value> value;
        int64_t date = 0;
        bool counts = false;
    };
    Legacy prim, seco;
    ReadResult primRead;
    if (rt::Files::exists(path("_prim"))) {
        primRead = readPrimaryFile();
        const auto date = rt::Files::modificationTimeMs(path("_prim"));
        prim.value = primRead.value;
        prim.counts = prim.value && date && counterOf(*prim.value) == 0;
        prim.date = date.value_or(0);
    }
    // The secondary store is read whatever the legacy file says: a copy with a counter is the
    // current layout that lost its marker, never legacy data.
    ReadResult secoRead = readSecondaryStore();
    if (rt::Files::exists(path("_seco"))) {
        const auto date = rt::Files::modificationTimeMs(path("_seco"));
        seco.value = secoRead.value;
        seco.counts = seco.value && date && counterOf(*seco.value) == 0;
        seco.date = date.value_or(0);
    }

    const bool primCounted = primRead.value && counterOf(*primRead.value) > 0;
    const bool secoCounted = secoRead.value && counterOf(*secoRead.value) > 0;
    if (primCounted || secoCounted) {
        // A store of the current layout whose marker is missing (e.g. a crash during its first
        // initialisation): load it as such and put the marker back.
        chooseCopies(primCounted ? primRead.value : std::nullopt, secoCounted ? secoRead.value : std::nullopt);
        if (!rt::Files::writeInt32(path("_master"), 1)) mastErrorFlg_ = ERROR_TYPE_WRITE_Error;
        return;
    }

    const Legacy* chosen = nullptr;
    if (prim.counts && seco.counts)
        chosen = prim.date > seco.date ? &prim : &seco;
    else if (prim.counts)
        chosen = &prim;
    else if (seco.counts)
        chosen = &seco;

    const bool initialised = initialize();
    fileStatus_ = READ_INITIALIZE;
    if (chosen && !shared().lessMemoryFlg) {
        copyKeysInto(data, *chosen->value);
        writePrimary();
        writeSecondary();
        fileStatus_ = READ_OLD_RESERVE;
    } else if (!initialised) {
        data = freshRecord();
        denyFlg_ = 1;
        shared().errorFlg = 1;
    }
}

void MyFileObject::mergeLegacyObjectStore() {
    if (data[kConvertedKey].toInt() != 0) return;
    if (rt::SharedObject* legacy = rt::SharedObject::getLocal(fileName_)) copyKeysInto(data, legacy->data);
    data[kConvertedKey] = 1;
    flush();
    fileStatus_ = READ_OLD_RESERVE;
}

void MyFileObject::mergeReserves() {
    struct Reserve {
        std::string file;
        ReadResult read;
        int64_t date = 0;
        bool exists = false;
    };
    Reserve r[2] = {{path("_reserve1"), {}, 0, false}, {path("_reserve2"), {}, 0, false}};
    for (Reserve& res : r) {
        res.exists = rt::Files::exists(res.file);
        if (!res.exists) {
            res.read.error = ERROR_TYPE_NOTFOUND;
            continue;
        }
        res.date = rt::Files::modificationTimeMs(res.file).value_or(0);
        res.read = readObjectFile(res.file);
    }
    if (shared().lessMemoryFlg) return;

    const Reserve* chosen = nullptr;
    if (r[0].read.value && r[1].read.value)
        chosen = r[0].date >= r[1].date ? &r[0] : &r[1];
    else if (r[0].read.value)
        chosen = &r[0];
    else if (r[1].read.value)
        chosen = &r[1];

    bool merged = true;
    if (chosen) {
        // The reserve data must not undo the record that the legacy object store is merged already:
        // a stale flag would merge that old data over the current data at the next start.
        const rt::Value converted = data[kConvertedKey];
        copyKeysInto(data, *chosen->read.value);
        data[kConvertedKey] = converted;
        merged = flush();
        fileStatus_ = READ_OLD_RESERVE;
    }
    // The reserve files go only once their data is safely in a copy; an unreadable one is kept aside.
    if (!merged) return;
    for (Reserve& res : r) {
        if (!res.exists) continue;
        if (!res.read.value) keepBad(res.file);
        rt::Files::remove(res.file);
    }
}

// ---- application state ----

void MyFileObject::subscribe() {
    rt::EventDispatcher* stage = StorageHost::current().lifecycle();
    if (!stage) return;
    hasRoot_ = true;
    const rt::LifeToken token = life_.token();
    auto set = [this](int* field, int value) { return [field, value](rt::Event&) { *field = value; }; };
    listenerIds_.push_back(
        stage->addEventListener(rt::Event::DEACTIVATE, set(&activationFlg_, 1), 999999, false, token));
    listenerIds_.push_back(
        stage->addEventListener(rt::Event::DEACTIVATE, set(&activationFlg_, 2), -999999, false, token));
    listenerIds_.push_back(stage->addEventListener(rt::Event::ACTIVATE, set(&activationFlg_, 0), 99, false, token));
    listenerIds_.push_back(stage->addEventListener(rt::Event::EXITING, set(&exitFlg_, 1), 999999, false, token));
    stage_ = stage;
}

void MyFileObject::unsubscribe() {
    // The dispatcher may be gone already; the listeners then lapsed with it (weak owner).
    if (stage_ && !listenerIds_.empty() && stage_ == StorageHost::current().lifecycle())
        for (uint64_t id : listenerIds_) stage_->removeEventListener(id);
    listenerIds_.clear();
    stage_ = nullptr;
    life_.reset();
}

// ---- writing ----

void MyFileObject::keepBad(const std::string& file, bool tell) {
    if (!rt::Files::exists(file)) return;
    rt::Files::copy(file, file + ".bad");
    if (tell)
        Log::logError(kLogName, "open() @ ファイル " + file + " が壊れていました。" + file + ".bad に残しました。");
}

void MyFileObject::onDisk(int64_t counter) {
    highestOnDisk_ = std::max(highestOnDisk_, counter);
}

bool MyFileObject::writePrimary(std::string* why) {
    const std::string file = path("_prim");
    updateFreeSpace(file);
    data[kVersionKey] = kVersion;
    const rt::Files::Written w = rt::Files::writeValue(file, data);
    updateFreeSpace(file);
    if (w) onDisk(counterOf(data));
    if (why) *why = w.message;
    return w.ok();
}

bool MyFileObject::writeSecondary(std::string* why) {
    rt::SharedObject* so = rt::SharedObject::getLocal(fileName_ + "_seco");
    if (!so) {
        shared().lessMemoryFlg = true;
        if (why) *why = "the object store cannot be opened";
        return false;
    }
    if (!so->data.isObject()) so->data = rt::Value::object();
    copyKeysInto(so->data, data);
    const rt::SharedObject::FlushStatus st = so->flush();
    if (st == rt::SharedObject::FlushStatus::Written) onDisk(counterOf(data));
    if (why) *why = st == rt::SharedObject::FlushStatus::Pending ? "the write is pending" : "the write failed";
    return st == rt::SharedObject::FlushStatus::Written;
}

bool MyFileObject::writeCopy(int copy, std::string* why) {
    return copy == 1 ? writePrimary(why) : writeSecondary(why);
}

bool MyFileObject::flush() {
    if (shared().alertFlg == 1 || shared().lessMemoryFlg || denyFlg_ == 1 || closedFlg_ == 1) return false;
    // Above both copies, whatever counters the opening found or wrote, so the load takes this write.
    const int64_t next = std::max(loadedIterator_, highestOnDisk_) + 1;
    loadedIterator_ = std::min(next, kCounterMax);
    data[kCounterKey] = loadedIterator_;
    // At the top of the range this write can only equal the other copy's counter: the other copy is
    // rewritten one below with the same data, so the copy written last is still the one loaded. Of the
    // two writes, the one that cannot change what an opening takes goes first, so a power cut between
    // them leaves the previous save loaded: the other copy one below first, unless the other copy is
    // the one an opening takes now (a tie of two damaged counters goes to the secondary).
    const auto write = [&](int copy, std::string* why) {
        if (next <= kCounterMax) return writeCopy(copy, why);
        const auto below = [&](std::string* reason) {
            data[kCounterKey] = kCounterMax - 1;
            const bool ok = writeCopy(3 - copy, reason);
            data[kCounterKey] = loadedIterator_;
            return ok;
        };
        if (aheadNo_ == 3 - copy) return writeCopy(copy, why) && below(why);
        below(nullptr);
        return writeCopy(copy, why);
    };
    int chosen = ignoreFlg_;
    if (chosen == 0) {
        if (activationFlg_ == 0)
            chosen = lastWriteNo_ = 1;
        else if (activationFlg_ == 1 || exitFlg_ == 1)
            chosen = lastWriteNo_ = 2;
    }
    if (chosen == 0) {
        // In the background and not exiting: nothing is written.
        if (ignoreFlg_ == 0) ignoreFlg_ = lastWriteNo_;
        return false;
    }
    std::string why;
    if (write(chosen, &why)) {
        aheadNo_ = chosen;
        return true;
    }
    if (ignoreFlg_ == 0) ignoreFlg_ = lastWriteNo_;
    const char* names[] = {"", "プライマリ", "セカンダリ"};
    Log::logError(kLogName, "flush() @ " + fileName_ + " の" + names[chosen] + "に書き込めませんでした。" + why);
    // The other copy takes the save; the larger counter makes it the one loaded next time.
    const int other = 3 - chosen;
    if (write(other, &why)) {
        aheadNo_ = other;
        return true;
    }
    Log::logError(kLogName, "flush() @ " + fileName_ + " の" + names[other] + "にも書き込めませんでした。" + why);
    return false;
}

bool MyFileObject::initialize() {
    if (shared().lessMemoryFlg) return false;
    data = freshRecord();
    primData_ = freshRecord();
    secoData_ = freshRecord();

    const std::string prim = path("_prim");
    primErrorFlg_ = rt::Files::writeValue(prim, primData_) ? 0 : ERROR_TYPE_WRITE_Error;
    if (primErrorFlg_ == 0) onDisk(1);
    if (auto sz = rt::Files::size(prim)) size_ = static_cast<double>(*sz);

    rt::SharedObject* so = rt::SharedObject::getLocal(fileName_ + "_seco");
    if (!so) {
        shared().lessMemoryFlg = true;
        return false;
    }
    so->data = freshRecord();
    if (so->flush() == rt::SharedObject::FlushStatus::Written) onDisk(1);
    secoErrorFlg_ = 0;

    const std::string marker = path("_master");
    mastErrorFlg_ = rt::Files::writeInt32(marker, 1) ? 0 : ERROR_TYPE_WRITE_Error;
    updateFreeSpace(marker);

    if (shared().lessMemoryFlg || primErrorFlg_ != 0 || secoErrorFlg_ != 0 || mastErrorFlg_ != 0) return false;
    rt::Files::remove(path("_errorlog"));
    return true;
}

// ---- members ----

double MyFileObject::size() {
    return size_;
}

bool MyFileObject::isExist() const {
    return fileStatus_ != READ_INITIALIZE && fileStatus_ != READ_FAILURE;
}

void MyFileObject::clear() {
    if (closedFlg_ == 1) return;
    rt::Files::remove(path("_master"));
    rt::Files::remove(path("_prim"));
    rt::Files::remove(path("_errorlog"));
    fileStatus_ = 0;
    initialize();
}

void MyFileObject::test_PrimaryDelete() {
    if (closedFlg_ == 1) return;
    rt::Files::remove(path("_prim"));
}

void MyFileObject::test_SecondaryDelete() {
    if (closedFlg_ == 1) return;
    if (rt::SharedObject* so = rt::SharedObject::getLocal(fileName_ + "_seco")) {
        so->clear();
        so->flush();
    }
}

// ---- reset dialog ----

void MyFileObject::viewAlertMessage() {
    Shared& s = shared();
    if (s.alertFlg == 1 || closedFlg_ == 1 || !hasRoot_) return;
    if (!alertDialog_) {
        alertDialog_ = StorageHost::current().makeResetDialog();
        if (!alertDialog_) return;
    }
    s.alertFlg = 1;
    alertDialog_->onInitClick = [this, token = life_.token()] {
        if (rt::alive(token)) onInitClick();
    };
    alertDialog_->present();
    alertDialog_->showPage(1);
    s.resetDialogFlg = 1;
}

void MyFileObject::onInitClick() {
    Shared& s = shared();
    if (s.resetDialogFlg == 1) {
        s.resetDialogFlg = 2;
        alertDialog_->showPage(2);
    } else if (s.resetDialogFlg == 2) {
        // Copy the list first: initialising never changes it, but stay independent of that.
        const auto stores = s.instances;
        for (const auto& [name, store] : stores)
            if (store) store->initialize();
        // The screen stops reacting to clicks; from state 3 on a stray click changes nothing.
        alertDialog_->showRestartNotice();
        s.resetDialogFlg = 3;
    }
}

}  // namespace city
