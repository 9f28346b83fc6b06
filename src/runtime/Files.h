#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace rt {

/// The program's directories and whole-file operations on them.
///
/// Every write is atomic and durable: the data goes to a temporary file in the target's directory, which
/// is synced, renamed over the target, and the directory synced. A write that fails before the rename
/// leaves the old file as it was. Missing parent directories are created. No operation throws.
class Files {
public:
    /// Why a read failed.
    enum class Error : uint8_t {
        None,
        NotFound,   // no such file
        Io,         // the system refused or failed to read
        Truncated,  // the file ended before the value was complete
        Malformed,  // the content is not what was asked for
    };

    /// Outcome of a read.
    template <class T>
    struct Result {
        T value{};
        Error error = Error::None;
        std::string message;
        bool ok() const { return error == Error::None; }
    };

    /// The steps of an atomic write, in order; the step that failed.
    enum class Step : uint8_t { None, Open, Write, Sync, Close, Rename, SyncDir };

    /// Outcome of a write. A failure at SyncDir comes after the rename: the new content is in place
    /// but may not survive a power loss.
    struct Written {
        Step failedAt = Step::None;
        std::string message;
        bool ok() const { return failedAt == Step::None; }
        explicit operator bool() const { return ok(); }
    };

    /// The private storage directory: the override, else $XDG_DATA_HOME/polkamore, else
    /// ~/.local/share/polkamore. Not created until something is written.
    static std::filesystem::path storageDir();
    /// Overrides the storage directory (the `--storage DIR` option); an empty path restores the default.
    static void setStorageDir(const std::filesystem::path& dir);
    /// The read-only application directory (art, master files): the override, else the build's data/.
    static std::filesystem::path applicationDir();
    /// Overrides the application directory; an empty path restores the default.
    static void setApplicationDir(const std::filesystem::path& dir);
    /// The user's home directory ($HOME, else the password database).
    static std::filesystem::path homeDir();
    /// `base` joined with `relative`, or nothing when `relative` is empty, absolute or has a ".."
    /// component (a lexical check: it does not follow links).
    static std::optional<std::filesystem::path> resolvePath(const std::filesystem::path& base,
                                                            std::string_view relative);

    /// True when something exists at `path`.
    static bool exists(const std::filesystem::path& path);
    /// Size of the file in bytes, or nothing when it cannot be examined.
    static std::optional<uint64_t> size(const std::filesystem::path& path);
    /// Modification time in milliseconds since the epoch, or nothing.
    static std::optional<int64_t> modificationTimeMs(const std::filesystem::path& path);
    /// Bytes available to the program on the volume holding `path` (or its nearest existing parent).
    static std::optional<uint64_t> freeSpace(const std::filesystem::path& path);
    /// Deletes a file (not a directory); answers whether one was deleted.
    static bool remove(const std::filesystem::path& path);
    /// Deletes the temporary files that interrupted writes of `target` left beside it (a write killed
    /// before its rename); answers how many were deleted.
    static int removeTemporaries(const std::filesystem::path& target);
    /// Copies a file's content to `to` atomically; with `overwrite` false an existing `to` is a failure.
    static Written copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite = true);

    /// The whole content of a file.
    static Result<std::vector<uint8_t>> readBytes(const std::filesystem::path& path);
    /// Replaces a file's content by `bytes`.
    static Written writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    /// The first AMF3 value of a file (bytes after it are not examined).
    static Result<Value> readValue(const std::filesystem::path& path);
    /// Replaces a file's content by the AMF3 encoding of `value`.
    static Written writeValue(const std::filesystem::path& path, const Value& value);
    /// The 32-bit big-endian integer at the start of a file.
    static Result<int32_t> readInt32(const std::filesystem::path& path);
    /// Replaces a file's content by `value` as a 32-bit big-endian integer.
    static Written writeInt32(const std::filesystem::path& path, int32_t value);

    /// Test hook: the next `count` writes (and copies) fail at `step` as if the system had failed there,
    /// after `after` more writes have succeeded; a count of 0 clears the hook.
    static void failNextWrites(int count, Step step, int after = 0);
};

}  // namespace rt
