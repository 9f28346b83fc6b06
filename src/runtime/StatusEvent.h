#pragma once
#include <string>

#include "runtime/Event.h"

namespace rt {

/// A status notification of a native-extension context: two texts, a code and a level.
class StatusEvent : public Event {
public:
    /// The type of every status event.
    static constexpr const char* STATUS = "status";

    /// A status event with its two texts.
    StatusEvent(std::string code, std::string level) : Event(STATUS), code(std::move(code)), level(std::move(level)) {}

    /// What happened (for example an event name of the native side).
    std::string code;
    /// Its details (a message in the extension's own format; may be empty).
    std::string level;
};

}  // namespace rt
