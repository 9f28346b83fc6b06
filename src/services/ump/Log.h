#pragma once
#include <string>
#include <string_view>

namespace city::ump {

/// The consent wrapper's own log: lines "[class] text" under one static class name, which is
/// "unknown" until the wrapper is first constructed.
class Log {
public:
    /// Sets the class name written by every later line.
    static void setClassName(std::string name);
    /// The class name in use.
    static const std::string& className();
    /// Writes "[class] message".
    static void i(std::string_view message);
    /// Writes "[class] <WARNING> message".
    static void w(std::string_view message);
    /// Writes "[class] <ERROR> message".
    static void e(std::string_view message);
};

}  // namespace city::ump
