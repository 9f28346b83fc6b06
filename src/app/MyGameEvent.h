#pragma once
#include <any>
#include <string>

#include "runtime/Event.h"

namespace city {

/// The game state's event: "gem" when the ticket count is set, "houchi_rew" when the
/// offline-reward video ends (`data` then holds the boolean `success`).
class MyGameEvent : public rt::Event {
public:
    /// The ticket count was set (no data).
    static constexpr const char* GEM = "gem";
    /// The offline-reward video ended; `data` holds a HouchiReward.
    static constexpr const char* HOUCHI_REWARD_END = "houchi_rew";

    /// The payload of "houchi_rew".
    struct HouchiReward {
        /// True only for a finished video, after the reward was added.
        bool success = false;
    };

    /// An event of `type`; `cancelable` is accepted for symmetry and has no effect.
    explicit MyGameEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles) {
        (void)cancelable;
    }

    /// The payload; empty until the dispatcher fills it.
    std::any data;
};

}  // namespace city
