#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// Opens web pages in the user's browser.
///
/// Every request is recorded. Pages are opened only once the window build has enabled launching
/// (never headless or in tests), only for http and https addresses, and through xdg-open started
/// directly with the address as its argument (no shell).
class Browser {
public:
    /// Records `url` and, when launching is enabled and the address is http(s), opens it. Answers
    /// whether a browser was started; failures are otherwise silent.
    static bool openURL(std::string_view url);
    /// Allows or forbids starting a browser (off until the window build turns it on).
    static void setLaunchEnabled(bool enabled);
    /// Every address asked for, in order.
    static const std::vector<std::string>& requested();
    /// Forgets the recorded addresses.
    static void clearRequested();
    /// True for an absolute http or https address without spaces or control characters.
    static bool isWebAddress(std::string_view url);
};

}  // namespace rt
