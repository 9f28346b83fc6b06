/*
 * Reports an install, or the first start of a later day, to the app server and keeps the dates
 * that decide which is due. `_install` picks the mode from the store, starts a timer and sends the
 * request; a reply, an error or the timer then ends it through `closeChannel` and clears
 * `install_chu`. Only a reply changes the store, so a failed report stays due.
 */
#include "services/MyDB.h"

#include <ctime>

#include "app/Main.h"
#include "frameloft/utility/Random.h"
#include "runtime/Clock.h"
#include "runtime/DeviceProfile.h"
#include "runtime/HttpForm.h"
#include "services/ApiHelper.h"
#include "storage/BaseSharedObject.h"

namespace city {

MyDB::MyDB() : myLoader(std::make_unique<rt::HttpClient>()) {}

MyDB::~MyDB() = default;

std::string MyDB::dayLabel(int64_t epochMs) {
    const std::time_t t = static_cast<std::time_t>(epochMs / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[48];
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 125, 0 and 5 give "2025-01-05". The fixed
    // form lets days be compared as plain text.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

void MyDB::_install(std::shared_ptr<BaseSharedObject> store) {
    if (install_chu == 1 || !store) return;
    install_chu = 1;
    so = std::move(store);
    Main* app = Main::getInstance();
    const int os = rt::DeviceProfile::current().manufacturer.find("iOS") != std::string::npos ? 1 : 2;
    const std::string today = dayLabel(rt::wallTimeMs());
    std::string mode = "ini";
    std::string installDate;
    if (so->data.get("install").toInt() == 1) {
        const rt::Value& label = so->data.get("install_date_label");
        installDate = label.isUndefined() ? "" : label.toString();
        const bool present = !installDate.empty() && installDate != "undefined";
        // Reported today already, or no install day to report: nothing for the rest of this run
        // (the report runs once per application start; the next start decides anew).
        if (so->data.get("active_label").toString() == today || !present) return;
        mode = "act";
    }
    rt::HttpForm q;
    q.add("ram", std::to_string(Random::range(1, 99999)));
    q.add("os", std::to_string(os));
    q.add("mode", mode);
    q.add("app_id", std::to_string(app ? app->appID : 106));
    if (mode == "act") q.add("install_date", installDate);
    const std::string host = app ? app->domain : "";
    const std::string prefix = app ? app->appPrefix : "city";
    lastUrl_ = q.appendTo(ApiHelper::serverUrl(host, "/install/" + prefix + "_install.php"));

    timer = std::make_unique<rt::Timer>(TIMEOUT_MS, 1);
    timer->onTimer = [this] { _abortLoading(); };
    timer->start();
    // The transport's own limit stays behind the runtime-clock time-out, which decides.
    transfer_ = myLoader->send(
        rt::HttpRequest::get(lastUrl_, TIMEOUT_MS + 10000),
        [this](const rt::HttpResponse& r) {
            // Cleared first, so `closeChannel` does not cancel a transfer that has already ended.
            // On a time-out the id is still set and the cancel does run.
            transfer_ = 0;
            if (r.completed())
                _complete();
            else
                _error();
        },
        life_.token());
}

void MyDB::closeChannel() {
    if (transfer_ != 0) myLoader->cancel(transfer_);
    transfer_ = 0;
    if (timer) timer->stop();
}

void MyDB::_complete() {
    install_chu = 0;
    closeChannel();
    const std::string today = dayLabel(rt::wallTimeMs());
    // Only the first report sets the install day; later replies leave it unchanged.
    if (so->data.get("install").toInt() == 0) {
        so->data["install"] = 1;
        so->data["install_date_label"] = today;
    }
    // Set after an install report too, so another start on the same day sends nothing.
    so->data["active_label"] = today;
    so->flush();
}

void MyDB::_error() {
    install_chu = 0;
    closeChannel();
}

void MyDB::_abortLoading() {
    install_chu = 0;
    closeChannel();
}

}  // namespace city
