#pragma once
#include <string>

namespace rt {

/// Outcome of an SQL operation as a value: the SQLite result code and its message.
struct SqlStatus {
    /// Primary SQLite result code (0 = success, 26 = not a database, ...).
    int code = 0;
    /// Extended SQLite result code (equal to `code` when there is no extended form).
    int extendedCode = 0;
    /// The engine's message for this failure (empty on success).
    std::string message;

    /// True on success.
    bool ok() const { return code == 0; }
    /// The engine's general description of the result code ("database disk image is malformed").
    std::string description() const;

    /// A failure with the given code and message.
    static SqlStatus failure(int code, std::string message);
};

}  // namespace rt
