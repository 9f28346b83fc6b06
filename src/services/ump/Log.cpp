/*
 * Forwards consent log lines to the game's logger under one shared class name that can be replaced
 * at run time.
 */
#include "services/ump/Log.h"

#include "frameloft/core/Log.h"

namespace city::ump {

namespace {
std::string& name() {
    // Built on first use, so logging during static initialisation still finds a name.
    static std::string n = "unknown";
    return n;
}
}  // namespace

void Log::setClassName(std::string n) {
    name() = std::move(n);
}
const std::string& Log::className() {
    return name();
}
void Log::i(std::string_view message) {
    city::Log::logInfo(name(), message);
}
void Log::w(std::string_view message) {
    city::Log::logWarning(name(), message);
}
void Log::e(std::string_view message) {
    city::Log::logError(name(), message);
}

}  // namespace city::ump
