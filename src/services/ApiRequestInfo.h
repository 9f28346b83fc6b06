#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace city {

/// A plain record of the last request of an `ApiHelper`: when it started, its method and address
/// (with the random value of the attempt), the HTTP status and the response text.
class ApiRequestInfo {
public:
    /// The record, its fields in this order.
    ApiRequestInfo(std::optional<int64_t> date = std::nullopt, std::optional<std::string> method = std::nullopt,
                   std::optional<std::string> url = std::nullopt, int responseCode = -1,
                   std::optional<std::string> responseData = std::nullopt)
        : date(date),
          method(std::move(method)),
          url(std::move(url)),
          responseCode(responseCode),
          responseData(std::move(responseData)) {}

    /// Epoch milliseconds of the attempt; none after an abort or a disposal.
    std::optional<int64_t> date;
    /// "GET" or "POST"; none after a disposal.
    std::optional<std::string> method;
    /// The address of the last attempt; none after a disposal.
    std::optional<std::string> url;
    /// The HTTP status reported for the attempt, -1 when none was.
    int responseCode;
    /// The response text; none when no reply was completed or the channel is gone.
    std::optional<std::string> responseData;
};

}  // namespace city
