#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "runtime/NativeSide.h"
#include "services/MyIDFA.h"
#include "services/MyOptIn.h"
#include "services/MyPushNotifications.h"
#include "services/MyTenjin.h"
#include "services/MyUMP.h"
#include "services/QvPushIOS.h"
#include "services/TenjinExtension.h"
#include "services/UMP.h"
#include "support/FakeAppServer.h"
#include "support/LogCapture.h"
#include "support/ScriptedNativeSide.h"

namespace testsupport {

/// The application with the app server and both push servers on one loopback fake server, and
/// scripted native sides installed by the test before `start`.
class ServicesTest : public AppTest {
protected:
    using Delivery = ScriptedNativeSide::Delivery;

    ServicesTest() {
        const std::string host = "127.0.0.1:" + std::to_string(server.port());
        ::setenv("POLKAMORE_DOMAIN", host.c_str(), 1);
        ::setenv("POLKAMORE_PUSH_DOMAIN", host.c_str(), 1);
        ::setenv("POLKAMORE_PUSH_TOKEN_DOMAIN", host.c_str(), 1);
        server.reply("/tenjin/get_tenjin_stat.php", FakeAppServer::Reply::ok("0"));
        cleanNative();
    }
    ~ServicesTest() override {
        stop();
        cleanNative();
        ::unsetenv("POLKAMORE_PUSH_DOMAIN");
        ::unsetenv("POLKAMORE_PUSH_TOKEN_DOMAIN");
    }
    static void cleanNative() {
        city::UMP::dispose();
        city::TenjinExtension::service().dispose();
        rt::clearNativeSides();
    }

    /// A scripted side of `id` whose events arrive at the next pump.
    std::shared_ptr<ScriptedNativeSide> side(const std::string& id) { return ScriptedNativeSide::install(id); }

    city::MainShori& hub() { return *app->mainShori; }
    /// Lines containing `part`.
    static int count(const LogCapture& log, const std::string& part) {
        int n = 0;
        for (const auto& l : log.lines) n += l.find(part) != std::string::npos;
        return n;
    }
    /// Function ids called on `s`, in order.
    static std::vector<std::string> calls(const ScriptedNativeSide& s) {
        std::vector<std::string> ids;
        for (const auto& c : s.calls()) ids.push_back(c.functionId);
        return ids;
    }
    static bool called(const ScriptedNativeSide& s, const std::string& id) {
        for (const auto& c : s.calls())
            if (c.functionId == id) return true;
        return false;
    }
    /// Pumps the main thread until `done` (real time bounded) without moving the fake clock.
    static bool until(const std::function<bool()>& done) { return pumpUntil(done, 5000); }

    FakeAppServer server;
};

}  // namespace testsupport
