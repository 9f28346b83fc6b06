#pragma once
#include <string>

namespace city {

/// One queued analytics event and its stored text form: "*" + name for a unique event, "#" + short
/// name for a stage event, the bare name otherwise. An event is never both unique and a stage event.
class MyAnalyticsEvent {
public:
    /// An event; a stage event derives its short name (Stage-First-007-Clear gives F007C).
    MyAnalyticsEvent(std::string eventName, bool isUnique, bool isStageEvent = false);

    /// Parses a stored form; a stage event's full name is restored from its short name.
    static MyAnalyticsEvent createFrom(const std::string& text);
    /// The stored form.
    std::string toString() const;
    /// The name followed by "(Unique)", "(Stage)" or nothing.
    std::string toLogString() const;

    /// The short form of a stage name: first "Stage-First-" to "F", "Stage-Total-" to "T", "-Begin" to "B",
    /// "-Clear" to "C", each first occurrence only.
    static std::string shortStageName(const std::string& name);
    /// The full stage name of a short form; a text that holds "Stage-" is already full.
    static std::string restoreStageName(const std::string& shortName);

    /// The name sent to the server.
    std::string eventName;
    /// Equal to `eventName` except for a stage event, where it is the short form.
    std::string shortName;
    /// Sent at most once per installation.
    bool isUnique;
    /// A stage event: its first-time forms are sent at most once.
    bool isStageEvent;
};

}  // namespace city
