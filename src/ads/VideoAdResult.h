#pragma once

namespace city {

/// The outcome of a video request; every requester receives exactly one.
struct VideoAdResult {
    static constexpr const char* FINISHED = "finished";
    static constexpr const char* CANCELED = "canceled";
    static constexpr const char* FAILED = "failed";
    static constexpr const char* TIMEOUT = "timeout";
};

}  // namespace city
