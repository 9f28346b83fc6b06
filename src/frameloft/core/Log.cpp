#include "frameloft/core/Log.h"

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
