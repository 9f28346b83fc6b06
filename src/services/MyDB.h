#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/HttpClient.h"
#include "runtime/Lifetime.h"
#include "runtime/Timers.h"

namespace city {

class BaseSharedObject;

/// The install and daily-active report: tells the app server once that the game was installed and
/// afterwards at most once per calendar day that it was started. One GET per application start,
/// bounded by a 30-second time-out on the runtime clock, never retried; the reply is not read. The
/// record ("install", "install_date_label", "active_label") lives in the store handed to `_install`
/// and is written only when a reply arrives.
class MyDB {
public:
    /// The time-out of a report in milliseconds.
    static constexpr int64_t TIMEOUT_MS = 30000;

    MyDB();
    ~MyDB();
    MyDB(const MyDB&) = delete;
    MyDB& operator=(const MyDB&) = delete;

    /// Starts the report for `so`; ignored while one is under way (and for the rest of the run
    /// once a start found nothing to send).
    void _install(std::shared_ptr<BaseSharedObject> so);
    /// The day label of the local date of `epochMs`: "yyyy-MM-dd".
    static std::string dayLabel(int64_t epochMs);

    /// 1 while a report is under way (also when `_install` decided to send nothing).
    int install_chu = 0;
    /// The address of the last report sent (empty before; tests and diagnostics).
    const std::string& lastUrl() const { return lastUrl_; }

protected:
    /// A reply arrived, whatever it says: write the record and flush the store.
    void _complete();
    /// An I/O or security error: nothing is written.
    void _error();
    /// No reply within the time-out: the request is closed, nothing is written.
    void _abortLoading();

private:
    void closeChannel();

    std::shared_ptr<BaseSharedObject> so;
    std::unique_ptr<rt::HttpClient> myLoader;
    std::unique_ptr<rt::Timer> timer;
    rt::HttpClient::Id transfer_ = 0;
    std::string lastUrl_;
    rt::Lifetime life_;
};

}  // namespace city
