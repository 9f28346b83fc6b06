/*
 * Tracks an active flag that the activation hooks flip, and sends every written entry to the Log
 * console and then, if one is set, to the sink.
 */
#include "frameloft/core/BaseClass.h"

#include "frameloft/core/IFLogger.h"
#include "frameloft/core/Log.h"

namespace city {

BaseClass::BaseClass(std::string n, bool enableDebugLog, IFLogger* l)
    : name(std::move(n)), isEnabledDebugLog(enableDebugLog), logger(l) {}

void BaseClass::exit() {
    logDebug("exit()");
}

void BaseClass::onActivate() {
    logDebug("onActivate()");
    isActive = true;
}

void BaseClass::onDeactivate() {
    logDebug("onDeactivate()");
    isActive = false;
}

// Debug entries are written at info level, to both the console and the sink, so nothing in the
// output marks them as debug.
void BaseClass::logDebug(const std::string& text) {
    if (!isEnabledDebugLog) return;
    Log::logInfo(name, text);
    if (logger) logger->info(text, name);
}

void BaseClass::logInfo(const std::string& text) {
    Log::logInfo(name, text);
    if (logger) logger->info(text, name);
}

void BaseClass::logWarning(const std::string& text) {
    Log::logWarning(name, text);
    if (logger) logger->warning(text, name);
}

void BaseClass::logError(const std::string& text) {
    Log::logError(name, text);
    if (logger) logger->error(text, name);
}

}  // namespace city
