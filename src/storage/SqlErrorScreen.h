#pragma once
#include <functional>
#include <string>

namespace city {

/// The SQL store's full-screen error message: an opaque background, a rich-text message and at most
/// one button. Once shown it stays for the rest of the run and is raised to the top of the
/// application root every frame in which the application is not paused.
class SqlErrorScreen {
public:
    virtual ~SqlErrorScreen() = default;
    /// Shows `htmlMessage`; with a non-empty `buttonText` a button that runs `action` on every click,
    /// else no button. A later call replaces the message and the button.
    virtual void show(const std::string& htmlMessage, const std::string& buttonText, std::function<void()> action) = 0;
};

}  // namespace city
