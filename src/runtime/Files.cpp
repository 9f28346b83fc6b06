/*
 * Locates the program's directories and reads and writes whole files, with failures returned as
 * results instead of exceptions. The writers all end in atomicWrite, which fills a temporary file
 * beside the target, syncs it and renames it over the target, so a failure before the rename
 * leaves the old content in place. The value and integer readers build on readBytes and pass its
 * errors on. Directory overrides and the injected-failure counters share one process-wide state,
 * and each write that gets as far as its data uses up one count.
 */
#include "runtime/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "runtime/Amf3.h"

namespace fs = std::filesystem;

namespace rt {

namespace {

#ifdef POLKAMORE_DATA_DIR
constexpr const char* kDefaultAppDir = POLKAMORE_DATA_DIR;
#else
constexpr const char* kDefaultAppDir = "data";
#endif

struct Overrides {
    fs::path storage;
    fs::path application;
    int passCount = 0;
    int failCount = 0;
    Files::Step failStep = Files::Step::None;
};

// Built on first use, so it is ready even when called during static initialisation.
Overrides& overrides() {
    static Overrides o;
    return o;
}

std::string errorText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// The step at which this write is to fail (None when no failure is injected).
Files::Step takeInjectedFailure() {
    // With passCount 2 and failCount 1, two writes succeed, the third fails and later ones succeed
    // again. Call this once per write, or the counts drift.
    Overrides& o = overrides();
    if (o.failCount <= 0) return Files::Step::None;
    if (o.passCount > 0) {
        --o.passCount;
        return Files::Step::None;
    }
    --o.failCount;
    return o.failStep;
}

// Runs one system call of the write, or fails it with EIO when the failure is injected at `step`.
template <class F>
bool attempt(Files::Step step, Files::Step injected, F&& call) {
    // On an injected failure the call is not run at all, so whatever it would have opened, closed
    // or renamed is untouched.
    if (step == injected) {
        errno = EIO;
        return false;
    }
    return call();
}

bool syncDirectory(const fs::path& dir) {
    // Syncing a file does not cover its name; the directory entry has its own sync, which is why a
    // created, renamed or removed file needs this as well.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Creates `dir` and its missing parents; each new directory is synced into its parent.
bool makeDirectories(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty() || fs::is_directory(dir, ec)) return true;
    // Parents come first: for "a/b/c" with only "a" present, "a/b" is made and then "a/b/c". The
    // recursion ends at an existing directory or an empty path.
    if (!makeDirectories(dir.parent_path())) return false;
    // Another process may create the directory between the check and this call, so EEXIST is
    // accepted. The final check still refuses a plain file of that name.
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    syncDirectory(dir.parent_path().empty() ? fs::path(".") : dir.parent_path());
    return fs::is_directory(dir, ec);
}

Files::Written failed(Files::Step step, std::string_view what, int err) {
    return {step, std::string(what) + ": " + errorText(err)};
}

// The temporary file of an atomic write of `target`: "." + its name + "." + six random characters.
constexpr std::string_view kTmpSuffix = ".XXXXXX";

Files::Written atomicWrite(const fs::path& target, std::span<const uint8_t> bytes) {
    // Taken before the path is checked, so a write refused for a bad path still uses up its count.
    const Files::Step injected = takeInjectedFailure();
    if (target.empty() || !target.has_filename()) return {Files::Step::Open, "not a file path"};
    // The temporary file must share the target's directory, because rename cannot replace a file
    // across file systems.
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!makeDirectories(dir)) return failed(Files::Step::Open, "cannot create " + dir.string(), errno);

    std::string tmpName(".");
    tmpName.append(target.filename().string()).append(kTmpSuffix);
    std::string tmp = (dir / tmpName).string();
    int fd = -1;
    // mkostemp replaces the six X characters in tmp with the name it chose, and the later rename
    // and unlink rely on that.
    if (!attempt(Files::Step::Open, injected, [&] { return (fd = ::mkostemp(tmp.data(), O_CLOEXEC)) >= 0; }))
        return failed(Files::Step::Open, "cannot create a temporary file in " + dir.string(), errno);

    auto abandon = [&](Files::Step step, std::string_view what) {
        // Saved first, because close and unlink can overwrite errno and hide the real cause.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return failed(step, what, err);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = -1;
        if (!attempt(Files::Step::Write, injected,
                     [&] { return (n = ::write(fd, bytes.data() + done, bytes.size() - done)) >= 0; })) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return abandon(Files::Step::Write, "write failed");
        }
        // A write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers
        // the 6 from offset 4.
        done += static_cast<size_t>(n);
    }
    // Empty content never enters the loop, so an injected write failure has to be raised here.
    if (bytes.empty() && injected == Files::Step::Write) {
        errno = EIO;
        return abandon(Files::Step::Write, "write failed");
    }
    // Must precede the rename; otherwise a crash could leave the new name pointing at data that
    // never reached the disk.
    if (!attempt(Files::Step::Sync, injected, [&] { return ::fsync(fd) == 0; }))
        return abandon(Files::Step::Sync, "sync failed");
    const int closing = fd;
    // Cleared before closing so that abandon does not close the descriptor a second time.
    fd = -1;
    if (!attempt(Files::Step::Close, injected, [&] { return ::close(closing) == 0; })) {
        // The injected failure skipped the real close, so the descriptor is released here.
        if (injected == Files::Step::Close) ::close(closing);
        return abandon(Files::Step::Close, "close failed");
    }
    if (!attempt(Files::Step::Rename, injected, [&] { return ::rename(tmp.c_str(), target.c_str()) == 0; }))
        return abandon(Files::Step::Rename, "cannot replace " + target.string());
    // The rename has already happened, so a failure here reports an error although the target
    // holds the new content. There is no temporary file left to abandon.
    if (!attempt(Files::Step::SyncDir, injected, [&] { return syncDirectory(dir); }))
        return failed(Files::Step::SyncDir, "cannot sync " + dir.string(), errno);
    return {};
}

}  // namespace

// ---- directories ----

fs::path Files::storageDir() {
    if (!overrides().storage.empty()) return overrides().storage;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the home directory is used instead. With "/data" the
    // result is "/data/polkamore".
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "polkamore";
    return homeDir() / ".local" / "share" / "polkamore";
}

void Files::setStorageDir(const fs::path& dir) {
    // An empty path removes the override and brings back the default lookup.
    overrides().storage = dir;
}

fs::path Files::applicationDir() {
    return overrides().application.empty() ? fs::path(kDefaultAppDir) : overrides().application;
}

void Files::setApplicationDir(const fs::path& dir) {
    overrides().application = dir;
}

fs::path Files::homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Holds the strings that pw points to, so it must live until pw_dir has been copied into the
    // returned path.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

std::optional<fs::path> Files::resolvePath(const fs::path& base, std::string_view relative) {
    // A null character would end the path early in the system calls, which take C strings.
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    // Any ".." is refused, even in "a/../b", which would stay inside base. "a/./b" is accepted and
    // becomes "a/b" below base.
    for (const fs::path& part : rel)
        if (part == "..") return std::nullopt;
    return (base / rel).lexically_normal();
}

// ---- file facts ----

bool Files::exists(const fs::path& path) {
    struct stat st;
    // Follows symbolic links, so a dangling link counts as absent. Directories count as present.
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<uint64_t> Files::size(const fs::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::optional<int64_t> Files::modificationTimeMs(const fs::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // 5 s and 250000000 ns give 5250; the rest below a millisecond is dropped.
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

std::optional<uint64_t> Files::freeSpace(const fs::path& path) {
    fs::path p = path.empty() ? fs::path(".") : path;
    struct statvfs vfs;
    // Climbs to the nearest existing ancestor, so space can be asked for a file not yet created.
    // Errors other than a missing path end the search.
    while (::statvfs(p.c_str(), &vfs) != 0) {
        if (errno != ENOENT || !p.has_parent_path() || p.parent_path() == p) return std::nullopt;
        p = p.parent_path();
    }
    // Counts the blocks open to unprivileged users. Widening first keeps the product in 64 bits.
    return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

bool Files::remove(const fs::path& path) {
    if (::unlink(path.c_str()) != 0) return false;
    // The result is ignored: the file is already gone, so removal still counts as successful.
    syncDirectory(path.parent_path().empty() ? fs::path(".") : path.parent_path());
    return true;
}

// Do not call this while a write of the same target is running: its temporary file matches too,
// and the rename would then fail.
int Files::removeTemporaries(const fs::path& target) {
    if (!target.has_filename()) return 0;
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "save.dat" the prefix ".save.dat." has 10 characters, so only names of 16 match. The
        // 1 is subtracted because the prefix already contains the suffix's dot.
        if (name.size() == prefix.size() + kTmpSuffix.size() - 1 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec))
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& p : stale) removed += ::unlink(p.c_str()) == 0 ? 1 : 0;
    if (removed > 0) syncDirectory(dir);
    return removed;
}

Files::Written Files::copy(const fs::path& from, const fs::path& to, bool overwrite) {
    if (!overwrite && exists(to)) return {Step::Open, to.string() + " exists"};
    // The source is fully in memory before the target is touched, so copying a file onto itself
    // works.
    auto source = readBytes(from);
    if (!source.ok()) {
        takeInjectedFailure();  // the copy counts as one write
        return {Step::Open, source.message};
    }
    return atomicWrite(to, source.value);
}

// ---- whole-file reads and writes ----

Files::Result<std::vector<uint8_t>> Files::readBytes(const fs::path& path) {
    Result<std::vector<uint8_t>> r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno == ENOENT ? Error::NotFound : Error::Io;
        r.message = path.string() + ": " + errorText(errno);
        return r;
    }
    struct stat st {};
    // The size only guides the reservation below. The loop reads until the end, so a file that
    // reports 0 or grows meanwhile is still read.
    if (::fstat(fd, &st) != 0) st.st_size = 0;
    // Opening a directory for reading succeeds, so it has to be caught here.
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        r.error = Error::Io;
        r.message = path.string() + ": is a directory";
        return r;
    }
    if (st.st_size > 0) r.value.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = Error::Io;
            r.message = path.string() + ": " + errorText(errno);
            // Drops what was read so far, so a failed read never hands out partial content.
            r.value.clear();
            break;
        }
        r.value.insert(r.value.end(), buf, buf + n);
    }
    ::close(fd);
    return r;
}

Files::Written Files::writeBytes(const fs::path& path, std::span<const uint8_t> bytes) {
    return atomicWrite(path, bytes);
}

Files::Result<Value> Files::readValue(const fs::path& path) {
    Result<Value> r;
    auto bytes = readBytes(path);
    if (!bytes.ok()) {
        r.error = bytes.error;
        r.message = std::move(bytes.message);
        return r;
    }
    auto decoded = Amf3::decode(bytes.value);
    if (!decoded.ok()) {
        // Keeps data that ends early apart from data that is wrong in itself.
        r.error = decoded.error == Amf3::Error::Truncated ? Error::Truncated : Error::Malformed;
        r.message = path.string() + ": " + decoded.message;
        return r;
    }
    r.value = std::move(decoded.value);
    return r;
}

Files::Written Files::writeValue(const fs::path& path, const Value& value) {
    auto encoded = Amf3::encode(value);
    if (!encoded.ok()) {
        // Nothing reaches atomicWrite here, so the count is used up by hand.
        takeInjectedFailure();
        return {Step::Write, encoded.message};
    }
    return atomicWrite(path, encoded.bytes);
}

Files::Result<int32_t> Files::readInt32(const fs::path& path) {
    Result<int32_t> r;
    auto bytes = readBytes(path);
    if (!bytes.ok()) {
        r.error = bytes.error;
        r.message = std::move(bytes.message);
        return r;
    }
    if (bytes.value.size() < 4) {
        r.error = Error::Truncated;
        r.message = path.string() + ": shorter than 4 bytes";
        return r;
    }
    const auto& b = bytes.value;
    // Big-endian: the bytes 0, 0, 1, 2 give 258. Bytes after the fourth are ignored.
    r.value = static_cast<int32_t>(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]);
    return r;
}

Files::Written Files::writeInt32(const fs::path& path, int32_t value) {
    // Shifting the unsigned form gives the same bytes readInt32 expects; -2 is stored as FF FF FF
    // FE.
    const auto v = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
    return atomicWrite(path, b);
}

void Files::failNextWrites(int count, Step step, int after) {
    // Replaces earlier settings instead of adding to them. A count of 0 or less switches injection
    // off.
    overrides().passCount = after > 0 ? after : 0;
    overrides().failCount = count > 0 ? count : 0;
    overrides().failStep = step;
}

}  // namespace rt
