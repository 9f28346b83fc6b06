#pragma once
#include <optional>
#include <string>

namespace city {

/// An optional log sink that base classes forward their entries to.
class IFLogger {
public:
    virtual ~IFLogger() = default;
    /// A free-form entry of two texts and an optional third.
    virtual void log(const std::string& a, const std::string& b,
                     const std::optional<std::string>& c = std::nullopt) = 0;
    /// A debug entry with the writer's name.
    virtual void debug(const std::string& message, const std::optional<std::string>& name = std::nullopt) = 0;
    /// An info entry with the writer's name.
    virtual void info(const std::string& message, const std::optional<std::string>& name = std::nullopt) = 0;
    /// A warning entry with the writer's name.
    virtual void warning(const std::string& message, const std::optional<std::string>& name = std::nullopt) = 0;
    /// An error entry with the writer's name.
    virtual void error(const std::string& message, const std::optional<std::string>& name = std::nullopt) = 0;
};

}  // namespace city
