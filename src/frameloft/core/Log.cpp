/*
 * Builds each log line in one buffer and hands it to rt::logLine, and masks secrets so that a line
 * can mention them without showing them in full.
 */
#include "frameloft/core/Log.h"

#include <vector>

#include "runtime/RtLog.h"

namespace city {

namespace {
void write(std::string_view className, std::string_view tag, std::string_view text) {
    std::string line;
    line.reserve(className.size() + tag.size() + text.size() + 3);
    line += '[';
    line += className;
    line += "] ";
    line += tag;
    line += text;
    rt::logLine(line);
}
}  // namespace

std::string Log::mask(const std::optional<std::string>& secret) {
    if (!secret) return "null";
    // Character boundaries of the UTF-8 text, so the tail never splits one.
    std::vector<size_t> starts;
    // A byte whose top two bits are 10 continues a character, so only first bytes are counted.
    for (size_t i = 0; i < secret->size(); ++i)
        if ((static_cast<unsigned char>((*secret)[i]) & 0xC0) != 0x80) starts.push_back(i);
    const size_t n = starts.size();
    // Nine characters "abcdefghi" give "****fghi (9)", while eight give "**** (8)" with no tail.
    const std::string tail = n > 8 ? secret->substr(starts[n - 4]) : "";
    return "****" + tail + " (" + std::to_string(n) + ")";
}

void Log::logInfo(std::string_view className, std::string_view text) {
    write(className, "", text);
}
void Log::logWarning(std::string_view className, std::string_view text) {
    write(className, "<WARNING> ", text);
}
void Log::logError(std::string_view className, std::string_view text) {
    write(className, "<ERROR> ", text);
}

}  // namespace city
