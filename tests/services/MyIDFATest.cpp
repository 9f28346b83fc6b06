/*
 * Checks how MyIDFA turns native identifier and authorisation answers into its own state and
 * callbacks, on the iOS profile with a scripted native side. A test first scripts what that side
 * answers or emits, then calls the service and counts the callbacks. Events arrive inside the
 * native call itself, so results are asserted at once with no pumping.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frameloft/utility/Device.h"
#include "runtime/DeviceProfile.h"
#include "services/MyIDFA.h"
#include "support/FakeClockFixture.h"
#include "support/ScriptedNativeSide.h"

using city::MyIDFA;
using testsupport::ScriptedNativeSide;

namespace {
class MyIDFATest : public testsupport::FakeClockTest {
protected:
    MyIDFATest() {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::ios());
        city::Device::reset();
        side = ScriptedNativeSide::install(MyIDFA::EXTENSION_ID, ScriptedNativeSide::Delivery::InsideCall);
    }
    ~MyIDFATest() override {
        // The native sides and the current profile outlive the fixture object, so both are put
        // back here; a later test would otherwise inherit the iOS setup.
        rt::clearNativeSides();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::desktop());
        city::Device::reset();
    }
    std::shared_ptr<ScriptedNativeSide> side;
};
}  // namespace

TEST_F(MyIDFATest, EachFetchOverwritesTheIdentifierAndCallsBackOnce) {
    struct Case {
        const char* code;
        const char* level;
        bool has, valid;
        std::optional<std::string> idfa;
    };
    const Case cases[] = {
        {MyIDFA::EV_IDFA_COMPLETE, R"({"identifier":"A-1","isLimitAdTrackingEnabled":true})", true, true, "A-1"},
        {MyIDFA::EV_IDFA_COMPLETE, R"({"identifier":"00000000-0000-0000-0000-000000000000"})", true, false,
         MyIDFA::ZERO_IDFA},
        {MyIDFA::EV_IDFA_ERROR, "denied", false, false, std::nullopt},
    };
    // One service object runs through the rows in order. The error row follows two successes, so
    // its empty result shows that a failure clears the identifier held before.
    MyIDFA idfa;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        side->emitOn(MyIDFA::FN_GET_IDFA, {{c.code, c.level}});
        int answers = 0;
        idfa.getIDFA([&] { ++answers; });
        side->emit(c.code, c.level);  // a stray second event is not a second answer
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(idfa.hasIDFA(), c.has);
        EXPECT_EQ(idfa.hasValidIDFA(), c.valid);
        EXPECT_EQ(idfa.idfa(), c.idfa);
    }
}

TEST_F(MyIDFATest, ASettledQuestionShowsNoPrompt) {
    side->answer(MyIDFA::FN_AUTHORISATION_STATUS, "denied");
    MyIDFA idfa;
    int answers = 0;
    idfa.requestAuthorisation([&] { ++answers; });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(idfa.hasAuthorisation());
    for (const auto& c : side->calls()) EXPECT_NE(c.functionId, MyIDFA::FN_REQUEST_AUTHORISATION);
}
