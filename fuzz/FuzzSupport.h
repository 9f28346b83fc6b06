// Helpers shared by the fuzz targets: a scratch directory per process and splitting one input into parts.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

/// A directory of this process, on the memory file system where there is one (the stores sync every write),
/// removed when the process exits.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto d = base / ("polkamore-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    // Registered once the path is built, so the clean-up runs before the path is destroyed.
    static const bool cleanup = std::atexit([] {
                                    std::error_code ignored;
                                    std::filesystem::remove_all(dir, ignored);
                                }) == 0;
    (void)cleanup;
    return dir;
}

/// The input cut at every occurrence of `separator` (always `count` parts; missing ones are empty).
inline std::vector<std::string> split(std::string_view in, std::string_view separator, size_t count) {
    std::vector<std::string> parts;
    while (parts.size() + 1 < count) {
        const size_t at = in.find(separator);
        if (at == std::string_view::npos) break;
        parts.emplace_back(in.substr(0, at));
        in.remove_prefix(at + separator.size());
    }
    parts.emplace_back(in);
    parts.resize(count);
    return parts;
}

/// Stops the run: a property of the target does not hold.
[[noreturn]] inline void fail() {
    __builtin_trap();
}

}  // namespace fuzzsupport
