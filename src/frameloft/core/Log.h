#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace city {

/// Static writers of one-line log entries: "[" + name + "] " + text, with "<WARNING> " or "<ERROR> "
/// after the bracket for warnings and errors. Lines go to the runtime's debug console only.
class Log {
public:
    static constexpr const char* LEVEL_DEBUG = "loglevel:debug";
    static constexpr const char* LEVEL_INFO = "loglevel:info";
    static constexpr const char* LEVEL_WARNING = "loglevel:warning";
    static constexpr const char* LEVEL_ERROR = "loglevel:error";

    /// Writes "[className] text" (debug entries use the same form).
    static void logInfo(std::string_view className, std::string_view text);
    /// Writes "[className] <WARNING> text".
    static void logWarning(std::string_view className, std::string_view text);
    /// Writes "[className] <ERROR> text".
    static void logError(std::string_view className, std::string_view text);

    /// What a log line shows of a secret (advertising identifier, push or device token): its length
    /// in characters and, when it has more than 8, its last 4, e.g. "****c3d4 (36)"; "null" for none.
    static std::string mask(const std::optional<std::string>& secret);

    /// An immutable log record (level, time in epoch milliseconds, message, optional name).
    class Record {
    public:
        Record(std::string level, int64_t time, std::string message, std::optional<std::string> name = std::nullopt)
            : level_(std::move(level)), time_(time), message_(std::move(message)), name_(std::move(name)) {}
        /// One of the four level constants.
        const std::string& level() const { return level_; }
        /// When the entry was made, epoch milliseconds.
        int64_t time() const { return time_; }
        /// The message text.
        const std::string& message() const { return message_; }
        /// The log name, absent when none was given.
        const std::optional<std::string>& name() const { return name_; }

    private:
        std::string level_;
        int64_t time_;
        std::string message_;
        std::optional<std::string> name_;
    };
};

}  // namespace city
