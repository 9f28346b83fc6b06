#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runtime/RtLog.h"

namespace testsupport {

/// Captures runtime log lines for one scope.
class LogCapture {
public:
    LogCapture() {
        rt::setLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { rt::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// True when a captured line contains `part`.
    bool has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace testsupport
