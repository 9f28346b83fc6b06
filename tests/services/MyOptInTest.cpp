/*
 * Checks the order of the opt-in chain: push prompt, tracking prompt, identifier fetch, consent
 * form, then completion. The scripted native sides hold each prompt open until a test changes the
 * status and emits the matching event, so a test can look at the chain between two steps.
 * Completion is observed in two ways that can differ: the number of completion lines in the log,
 * and the optInCompleted flag.
 */
#include <gtest/gtest.h>

#include "services/ServicesFixture.h"

using testsupport::LogCapture;
using testsupport::ScriptedNativeSide;
using testsupport::ServicesTest;

namespace {
// Start of the log line written when the completion runs; counting it shows repeated completions,
// which a flag could not.
constexpr const char* kDone = "initAfterOptIn() @";

/// iOS with every question open: push and tracking not determined, consent required.
class OptInIosTest : public ServicesTest {
protected:
    // The answers must be scripted before start(), because the consent update is requested during
    // start-up. The three emitOn lines let the consent steps finish by themselves, while push and
    // tracking have no scripted event and stay open until a test emits one.
    void SetUp() override {
        push = side(city::MyPushNotifications::EXTENSION_ID);
        push->answer("isSupported", true);
        push->answer("authorisationStatus", "not_determined");
        tracking = side(city::MyIDFA::EXTENSION_ID);
        tracking->answer("isSupported", true);
        tracking->answer("authorisationStatus", "not_determined");
        ump = side(city::UMP::EXTENSION_ID);
        ump->answer("jp.quillmarsh.UMP.GetConsentStatus", 1);  // required on iOS
        ump->answer("jp.quillmarsh.UMP.GetFormStatus", 1);
        ump->answer("jp.quillmarsh.UMP.CanRequestAds", true);
        ump->emitOn("jp.quillmarsh.UMP.RequestConsentInfoUpdate", {{"consent_info_update_success", ""}});
        ump->emitOn("jp.quillmarsh.UMP.LoadConsentForm", {{"consent_form_load_success", ""}});
        ump->emitOn("jp.quillmarsh.UMP.Show", {{"consent_form_dismissed", ""}});
    }
    city::MyOptIn& optIn() { return *hub().optIn; }
    void runChain(const char* trackingAnswer, bool formShown);
    std::shared_ptr<ScriptedNativeSide> push, tracking, ump;
};
}  // namespace

TEST_F(ServicesTest, DesktopCompletesInsideStartUpAndAgainWithTheSimulatedIdentifier) {
    // The capture has to exist before start(), since the first completion is logged during
    // start-up.
    LogCapture log;
    start();
    EXPECT_EQ(count(log, kDone), 1) << "nothing to ask: the completion ran while the hub was created";
    EXPECT_TRUE(hub().optIn->optInCompleted);
    EXPECT_FALSE(hub().idfa->hasIDFA());

    // Pins the simulated fetch to 1000 ms on the fake clock: at 999 ms the count is still 1, and
    // one more millisecond makes it 2.
    advance(999);
    EXPECT_EQ(count(log, kDone), 1);
    advance(1);
    EXPECT_EQ(count(log, kDone), 2) << "the identifier fetch started by the build completes it again";
    EXPECT_EQ(hub().idfa->idfa(), "dummy-idfa");
    EXPECT_TRUE(hub().idfa->hasValidIDFA());
    EXPECT_TRUE(hub().ump->canRequestAds());
    EXPECT_TRUE(hub().ump->isConsentObtained()) << "the simulation reports consent not required";

    hub().optIn->call();
    hub().optIn->call();
    EXPECT_EQ(count(log, kDone), 2) << "call after the completion does nothing";
}

// The whole chain of a first launch; the consent form follows only an allowed tracking prompt.
void OptInIosTest::runChain(const char* trackingAnswer, bool formShown) {
    LogCapture log;
    start(rt::DeviceProfile::ios());
    pump();  // the consent update ends: the chain is built and held
    EXPECT_EQ(count(log, kDone), 0);
    EXPECT_FALSE(called(*push, "requestAuthorisation"));

    optIn().call();
    EXPECT_TRUE(called(*push, "requestAuthorisation"));
    EXPECT_FALSE(called(*tracking, "requestAuthorisation")) << "tracking waits for the push answer";

    // The stored status changes before the event is emitted, so a status query made while the
    // event is handled already gets the new answer.
    push->answer("authorisationStatus", "denied");
    push->emit("authorisation_changed", "denied");
    pump();
    EXPECT_TRUE(called(*tracking, "requestAuthorisation"));
    EXPECT_TRUE(hub().pushNotification->isRegistering()) << "registration starts whatever the answer";
    EXPECT_TRUE(app->so->data.get("System.QvPushFlg").toBool());

    tracking->answer("authorisationStatus", trackingAnswer);
    tracking->emit("authorisation_request_complete", trackingAnswer);
    pump();
    EXPECT_TRUE(called(*tracking, "getIDFA"));
    // Even an allowed prompt does not load the form yet: the chain first waits for the identifier
    // event emitted below.
    EXPECT_FALSE(called(*ump, "jp.quillmarsh.UMP.LoadConsentForm"));
    EXPECT_EQ(count(log, kDone), 0);

    tracking->emit("idfa_complete", R"({"identifier":"ABCD-1","isLimitAdTrackingEnabled":false})");
    pump(6);
    EXPECT_EQ(called(*ump, "jp.quillmarsh.UMP.Show"), formShown);
    EXPECT_EQ(count(log, kDone), 1) << "the completion runs once, after the last step";
    EXPECT_TRUE(optIn().optInCompleted);
    EXPECT_EQ(hub().idfa->idfa(), "ABCD-1");
}

TEST_F(OptInIosTest, PushThenTrackingThenTheConsentForm) {
    runChain("authorized", true);
}

TEST_F(OptInIosTest, RefusedTrackingSkipsTheConsentForm) {
    runChain("denied", false);
}

TEST_F(OptInIosTest, AStepDueWhileInactiveWaitsForTheNextActivation) {
    start(rt::DeviceProfile::ios());
    pump();
    optIn().onDeactivate();
    // The push step falls due here but is held back, as the app is inactive; onActivate() then
    // starts it without a second call().
    optIn().call();
    EXPECT_FALSE(called(*push, "requestAuthorisation"));
    optIn().onActivate();
    EXPECT_TRUE(called(*push, "requestAuthorisation"));
}

TEST_F(OptInIosTest, AnUpdateEndingAfterCallCompletesWhileAPromptIsOpen) {
    // Replaces the script from SetUp with an empty one, so the consent update stays pending until
    // the test emits its result by hand.
    ump->emitOn("jp.quillmarsh.UMP.RequestConsentInfoUpdate", {});
    ump->answer("jp.quillmarsh.UMP.GetConsentStatus", 0);  // unknown before the update
    LogCapture log;
    start(rt::DeviceProfile::ios());
    pump();
    optIn().call();  // builds the chain with the answers at hand
    EXPECT_TRUE(called(*push, "requestAuthorisation"));
    EXPECT_TRUE(log.has("isConsentRequired() @ 同意ステータスが Unknown でした。"));

    ump->emit("consent_info_update_success", "");
    pump();
    EXPECT_EQ(count(log, kDone), 1) << "the late update reports completion before the prompt is answered";
    // The completion line was logged once, yet the flag stays false because the push prompt is
    // still unanswered. The two signs of completion must not be treated as one.
    EXPECT_FALSE(optIn().optInCompleted);
}
