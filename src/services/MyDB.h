#pragma once
#include <memory>
#include <string>

#include "runtime/HttpClient.h"
#include "runtime/Lifetime.h"

namespace city {

class BaseSharedObject;

/// The install and daily-active report: tells the app server once that the game was installed and
/// afterwards at most once per calendar day that it was started. One HTTPS GET per start, no retry;
/// the record ("install", "install_date_label", "active_label") is kept in the store handed over.
class MyDB {
public:
    /// The time-out of a report in milliseconds.
    static constexpr int64_t TIMEOUT_MS = 30000;

    MyDB();
    ~MyDB();
    MyDB(const MyDB&) = delete;
    MyDB& operator=(const MyDB&) = delete;

    /// Starts the report for `so` (ignored while one is under way).
    void _install(std::shared_ptr<BaseSharedObject> so);
    /// The day label of the local date of `epochMs`: "yyyy-MM-dd".
    static std::string dayLabel(int64_t epochMs);

    /// 1 while a report is under way (also when `_install` decided to send nothing).
    int install_chu = 0;
    /// The address of the last report sent (empty before; tests and diagnostics).
    const std::string& lastUrl() const { return lastUrl_; }

private:
    void _complete();
    void _error();

    std::shared_ptr<BaseSharedObject> so;
    std::unique_ptr<rt::HttpClient> myLoader;
    std::string lastUrl_;
    rt::Lifetime life_;
};

}  // namespace city
