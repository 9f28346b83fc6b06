/*
 * Builds failure values and looks up SQLite's general text for their codes.
 */
#include "runtime/SqlStatus.h"

#include <sqlite3.h>

namespace rt {

std::string SqlStatus::description() const {
    return sqlite3_errstr(extendedCode ? extendedCode : code);
}

SqlStatus SqlStatus::failure(int code, std::string message) {
    SqlStatus s;
    // The low byte is the primary code: 2067 gives 19.
    s.code = code & 0xff;
    s.extendedCode = code;
    s.message = std::move(message);
    return s;
}

}  // namespace rt
