/*
 * Keeps a log of requested addresses and hands web addresses to the desktop's opener program. A
 * request is logged first, then passes the launch switch and the address check, and only then is
 * the opener looked up and started in a process of its own. The switch and the log sit in one
 * static state shared by the whole process.
 */
#include "runtime/Browser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace rt {

namespace {

struct State {
    bool launch = false;
    std::vector<std::string> requested;
};

State& state() {
    static State s;
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The full path of `program` along $PATH, or empty.
std::string findInPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // An empty entry, as in "/usr/bin::/bin", would mean the current directory; it is skipped.
        if (dir.empty()) continue;
        const std::string candidate = (std::filesystem::path(dir) / program).string();
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Starts `program url` detached (double fork, so no child is left to reap); answers whether it started.
bool launchDetached(const std::string& program, const std::string& url) {
    // The argument array is built before the fork, since the children must not allocate memory.
    const char* argv[] = {program.c_str(), url.c_str(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execv(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // The middle child exits at once, so the wait is short; it is repeated when a signal
    // interrupts it. Exit status 0 tells that the second fork worked, not how exec went.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool Browser::isWebAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;
    // The unsigned type matters: bytes from 0x80 up would be negative in a signed char and be
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool Browser::openURL(std::string_view url) {
    State& s = state();
    s.requested.emplace_back(url);
    if (!s.launch || !isWebAddress(url)) return false;
    const std::string opener = findInPath("xdg-open");
    return !opener.empty() && launchDetached(opener, std::string(url));
}

void Browser::setLaunchEnabled(bool enabled) {
    state().launch = enabled;
}

const std::vector<std::string>& Browser::requested() {
    return state().requested;
}

void Browser::clearRequested() {
    state().requested.clear();
}

}  // namespace rt
