#pragma once
#include <string>

#include "runtime/MovieClip.h"

namespace city {

class IFLogger;

/// The in-house base on a clip of the display tree: an active flag and logging at four levels under
/// the clip's own name (the constructor's `name`). Debug entries appear only while debug logging is on.
class BaseMovieClipClass : public rt::MovieClip {
public:
    /// A clip of `init` named `name`, with debug logging as given and an optional sink (not owned).
    BaseMovieClipClass(const rt::ClipInit& init, const std::string& name, bool enableDebugLog = false,
                       IFLogger* logger = nullptr);

    /// Writes the debug entry "exit()".
    virtual void exit();
    /// Writes the debug entry "onActivate()" and becomes active.
    virtual void onActivate();
    /// Writes the debug entry "onDeactivate()" and becomes inactive.
    virtual void onDeactivate();
    /// Replaces the sink (nullptr removes it).
    void setLogger(IFLogger* l) { logger = l; }
    /// Switches debug logging on.
    void setDebugLogEnabled() { isEnabledDebugLog = true; }
    /// Switches debug logging off.
    void setDebugLogDisabled() { isEnabledDebugLog = false; }
    /// True while active.
    bool active() const { return isActive; }

protected:
    void logDebug(const std::string& text);
    void logInfo(const std::string& text);
    void logWarning(const std::string& text);
    void logError(const std::string& text);

    bool isActive = true;
    bool isEnabledDebugLog;
    IFLogger* logger;
};

}  // namespace city
