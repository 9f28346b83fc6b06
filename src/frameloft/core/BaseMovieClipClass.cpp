/*
 * Gives a display clip an active flag and logging: every written entry goes to Log first, then to
 * the sink if one is set.
 */
#include "frameloft/core/BaseMovieClipClass.h"

#include "frameloft/core/IFLogger.h"
#include "frameloft/core/Log.h"

namespace city {

BaseMovieClipClass::BaseMovieClipClass(const rt::ClipInit& init, const std::string& n, bool enableDebugLog, IFLogger* l)
    : rt::MovieClip(init), isEnabledDebugLog(enableDebugLog), logger(l) {
    // The clip holds the name and logging reads it back through name() at each call, so a renamed
    // clip logs under its new name.
    setName(n);
}

// Leaves isActive unchanged, unlike the two activation hooks.
void BaseMovieClipClass::exit() {
    logDebug("exit()");
}

void BaseMovieClipClass::onActivate() {
    logDebug("onActivate()");
    isActive = true;
}

void BaseMovieClipClass::onDeactivate() {
    logDebug("onDeactivate()");
    isActive = false;
}

void BaseMovieClipClass::logDebug(const std::string& text) {
    if (!isEnabledDebugLog) return;
    Log::logInfo(name(), text);
    if (logger) logger->info(text, name());
}

void BaseMovieClipClass::logInfo(const std::string& text) {
    Log::logInfo(name(), text);
    if (logger) logger->info(text, name());
}

void BaseMovieClipClass::logWarning(const std::string& text) {
    Log::logWarning(name(), text);
    if (logger) logger->warning(text, name());
}

void BaseMovieClipClass::logError(const std::string& text) {
    Log::logError(name(), text);
    if (logger) logger->error(text, name());
}

}  // namespace city
