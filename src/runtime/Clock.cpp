/*
 * Gives the runtime its time through one replaceable pointer; while it is null, the machine's own
 * clocks answer.
 */
#include "runtime/Clock.h"

#include <chrono>

namespace rt {

namespace {
int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SystemClock& systemClock() {
    static SystemClock c;
    return c;
}

// Not owned: an installed clock must stay alive until it is replaced.
Clock* g_clock = nullptr;
}  // namespace

SystemClock::SystemClock() : startNs_(steadyNs()) {}

int64_t SystemClock::monotonicMs() {
    return (steadyNs() - startNs_) / 1000000;
}

int64_t SystemClock::wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Clock& clock() {
    return g_clock ? *g_clock : systemClock();
}

void setClock(Clock* c) {
    g_clock = c;
}

ScopedClock::ScopedClock(Clock& c) : previous_(g_clock) {
    g_clock = &c;
}

ScopedClock::~ScopedClock() {
    // Nested scopes must end in reverse order, or an outer clock's pointer comes back too late.
    g_clock = previous_;
}

}  // namespace rt
