#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace rt {

/// The local object store: one persistent record per name.
///
/// A store's file is `<storage>/objects/<name>/<name>.amf3`, holding exactly one AMF3 object: `data`.
/// Opening reads it once; afterwards `data` lives in memory and only `flush` writes it (atomically, see
/// Files). A file that cannot be read or decoded, holds anything but one object, or has bytes after it,
/// opens as an empty record; the damage is logged and kept in `damage()`. Nothing here throws.
class SharedObject {
public:
    /// What a flush achieved.
    enum class FlushStatus : uint8_t {
        Written,  // the record is on disk
        Pending,  // not written; the platform would ask the user for more space first
        Failed,   // not written
    };

    /// The store named `name`, opened on the first call and the same object afterwards; nullptr when
    /// `name` cannot name a store (empty, ".", "..", a '/', '\\' or control character, over 200 bytes).
    static SharedObject* getLocal(std::string_view name);
    /// Forgets every open store, so the next `getLocal` reads the file again (tests; old pointers dangle).
    static void closeAll();
    /// The file of the store named `name` under the current storage directory, or nothing for a bad name.
    static std::optional<std::filesystem::path> fileFor(std::string_view name);

    /// The record: an object whose members callers read and change in place.
    Value data = Value::object();

    /// Writes `data` to the store's file. A `data` that is not an object is not written (Failed).
    FlushStatus flush();
    /// Size in bytes of the stored form of `data`; 0 while it has no members.
    uint64_t size() const;
    /// Empties `data` and deletes the store's file.
    void clear();

    /// The store's name.
    const std::string& name() const { return name_; }
    /// The store's file.
    const std::filesystem::path& file() const { return file_; }
    /// True when the file found at opening was damaged (and the store opened empty).
    bool damaged() const { return !damage_.empty(); }
    /// What was wrong with the file found at opening; empty when it was sound or absent.
    const std::string& damage() const { return damage_; }

    /// Test hook: the next `count` flushes answer `result` (Pending or Failed) without writing;
    /// Written or a count of 0 clears the hook.
    void failNextFlushes(FlushStatus result, int count = 1);

    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

private:
    SharedObject(std::string name, std::filesystem::path file);
    void open();

    std::string name_;
    std::filesystem::path file_;
    std::string damage_;
    FlushStatus injected_ = FlushStatus::Written;
    int injectedCount_ = 0;
};

}  // namespace rt
