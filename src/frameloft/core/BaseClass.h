#pragma once
#include <string>

namespace city {

class IFLogger;

/// Base of the in-house objects: a log name, an active flag and logging at four levels.
/// Debug entries are written only while the object's debug flag is set.
class BaseClass {
public:
    /// An object logging as `name`, with debug logging as given and an optional sink (not owned).
    explicit BaseClass(std::string name, bool enableDebugLog = false, IFLogger* logger = nullptr);
    virtual ~BaseClass() = default;

    /// Ends the object's work; the base only writes the debug entry "exit()".
    virtual void exit();
    /// Writes the debug entry "onActivate()" and becomes active.
    virtual void onActivate();
    /// Writes the debug entry "onDeactivate()" and becomes inactive.
    virtual void onDeactivate();
    /// Replaces the sink (nullptr removes it).
    void setLogger(IFLogger* logger) { this->logger = logger; }
    /// Switches debug logging on.
    virtual void setDebugLogEnabled() { isEnabledDebugLog = true; }
    /// Switches debug logging off.
    virtual void setDebugLogDisabled() { isEnabledDebugLog = false; }

    /// The log name.
    const std::string& logName() const { return name; }
    /// True while the object is active.
    bool active() const { return isActive; }

protected:
    /// An info line, only while debug logging is on.
    void logDebug(const std::string& text);
    /// "[name] text".
    void logInfo(const std::string& text);
    /// "[name] <WARNING> text".
    void logWarning(const std::string& text);
    /// "[name] <ERROR> text".
    void logError(const std::string& text);

    std::string name;
    bool isActive = true;
    bool isEnabledDebugLog;
    IFLogger* logger;
};

}  // namespace city
