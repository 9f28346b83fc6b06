#pragma once
#include <string>

namespace city {

/// One line of the city history: a city-calendar year and an HTML text.
class HistoryData {
public:
    HistoryData(int year, std::string naiyo) : year_(year), naiyo_(std::move(naiyo)) {}
    /// The city-calendar year.
    int getYear() const { return year_; }
    /// The HTML text.
    const std::string& getNaiyo() const { return naiyo_; }

private:
    int year_;
    std::string naiyo_;
};

}  // namespace city
