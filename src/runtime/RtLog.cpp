/*
 * Routes log lines to one replaceable sink, or to stderr while none is set; error lines get a
 * prefix and take the same route.
 */
#include "runtime/RtLog.h"

#include <cstdio>

namespace rt {

namespace {
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}
}  // namespace

void logLine(std::string_view line) {
    if (sink()) {
        // The sink gets the line without a newline; one is added for stderr only.
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void setLogSink(std::function<void(std::string_view)> s) {
    sink() = std::move(s);
}

void logError(std::string_view text) {
    std::string line = "[rt] <ERROR> ";
    line.append(text);
    logLine(line);
}

}  // namespace rt
