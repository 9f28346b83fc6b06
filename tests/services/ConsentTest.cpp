/*
 * Checks the consent wrapper, and the consent service built on it, against a scripted native side.
 * A test picks a device, scripts the answers to native function ids, then calls the service or
 * emits an event code with a JSON text and looks at what comes out. Events are delivered inside
 * the call, so results can be checked on the next line without pumping; only the retry test needs
 * the clock. The wrapper, the device profile and the native sides are shared by the whole process,
 * which is why they are reset around each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frameloft/utility/Device.h"
#include "runtime/DeviceProfile.h"
#include "services/ConsentDebugSettingsBuilder.h"
#include "services/ConsentFormEvent.h"
#include "services/ConsentFormLoadEvent.h"
#include "services/ConsentInformationEvent.h"
#include "services/ConsentRequestParametersBuilder.h"
#include "services/MyUMP.h"
#include "services/UMP.h"
#include "support/FakeClockFixture.h"
#include "support/LogCapture.h"
#include "support/ScriptedNativeSide.h"

using city::UMP;
using testsupport::LogCapture;
using testsupport::ScriptedNativeSide;

namespace {
constexpr const char* kUpdate = "jp.quillmarsh.UMP.RequestConsentInfoUpdate";

/// The consent wrapper on a chosen device, with a scripted native side delivering inside the call.
class ConsentTest : public testsupport::FakeClockTest {
protected:
    // The next test may belong to another fixture in the same process, so the shared state goes
    // back to the desktop with no native side registered.
    ~ConsentTest() override {
        UMP::dispose();
        rt::clearNativeSides();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::desktop());
        city::Device::reset();
    }
    // Switches to device `p` with a fresh side that carries no answers or calls from the previous
    // one. The old service is disposed while its native side is still registered, and the new side
    // is in place before the next UMP::service() call, so a service pointer or reference must not
    // be kept across this call.
    std::shared_ptr<ScriptedNativeSide> on(const rt::DeviceProfile& p) {
        UMP::dispose();
        rt::clearNativeSides();
        rt::DeviceProfile::setCurrent(p);
        city::Device::reset();
        return ScriptedNativeSide::install(UMP::EXTENSION_ID, ScriptedNativeSide::Delivery::InsideCall);
    }
    /// The error code text of the last event of `type` after `s` emits `code` with `errorCode`.
    std::string errorText(ScriptedNativeSide& s, const std::string& code, int errorCode) {
        // "none" comes back when no listener ran, which keeps a lost event apart from one that
        // arrived with "no error".
        std::string text = "none";
        auto id = UMP::service().addEventListener(code, [&](rt::Event& e) {
            // `code` has to lead to one of these three event types, since the last branch uses
            // `form` without testing it.
            const auto* info = dynamic_cast<city::ConsentInformationEvent*>(&e);
            const auto* load = dynamic_cast<city::ConsentFormLoadEvent*>(&e);
            const auto* form = dynamic_cast<city::ConsentFormEvent*>(&e);
            const auto& err = info ? info->error : load ? load->error : form->error;
            // Joins the translated text and the native number, so code 3 on iOS gives "network/3".
            // A code outside the table keeps its number as text, as in "5/5".
            text = err ? err->getErrorCode() + "/" + std::to_string(err->getOriginalErrorCode()) : "no error";
        });
        s.emit(code, R"({"error_code":)" + std::to_string(errorCode) + R"(,"message":"m"})");
        // The listener captures the local `text` by reference and must be gone before this
        // function returns. That works because the event is delivered inside emit.
        UMP::service().removeEventListener(id);
        return text;
    }
};
}  // namespace

TEST_F(ConsentTest, NativeCodesReadByTheHostsTables) {
    struct Case {
        bool ios;
        int status;
        const char* statusText;
        int updateError;
        const char* updateText;
    };
    // The same number means different things on the two platforms: status 1 is "required" on iOS
    // but "not_required" on Android, and 2 is the reverse. Error codes differ as well, so each row
    // pairs a platform with its own expected texts. Status 7 and error 5 are in neither table.
    const Case cases[] = {
        {true, 1, "required", 3, "network/3"},
        {false, 1, "not_required", 3, "invalid_operation/3"},
        {true, 2, "not_required", 2, "invalid_app_id/2"},
        {false, 2, "required", 2, "internet_error/2"},
        {true, 7, "unknown", 5, "5/5"},
        {false, 3, "obtained", 5, "5/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ios) + " " + std::to_string(c.status));
        auto side = on(c.ios ? rt::DeviceProfile::ios() : rt::DeviceProfile::android());
        side->answer("jp.quillmarsh.UMP.GetConsentStatus", c.status);
        LogCapture log;
        EXPECT_EQ(UMP::service().getConsentInformation().getConsentStatus(), c.statusText);
        EXPECT_EQ(errorText(*side, "consent_info_update_failure", c.updateError), c.updateText);
        // One capture covers both the status query and the error, so a single unknown value is
        // enough: the last row has a valid status 3 but warns because of error 5.
        EXPECT_EQ(log.has("Unsupported value => "), c.status == 7 || c.updateError == 5);
    }
    auto ios = on(rt::DeviceProfile::ios());
    EXPECT_EQ(errorText(*ios, "consent_form_load_failure", 7), "unavailable/7");
    EXPECT_EQ(errorText(*ios, "consent_form_dismissed", 6), "already_used/6");
    // Availability is a yes only for status 1; the unlisted value 9 has to read as no, like 0 and
    // 2.
    for (int formStatus : {0, 1, 2, 9}) {
        ios->answer("jp.quillmarsh.UMP.GetFormStatus", formStatus);
        EXPECT_EQ(UMP::service().getConsentInformation().isConsentFormAvailable(), formStatus == 1) << formStatus;
    }
    // The native side may answer with a number or with the name in capitals. The text "2" is
    // neither, so it is not parsed as the number 2 and gives "unknown".
    for (const auto& [answer, text] : std::vector<std::pair<rt::ExtensionValue, std::string>>{
             {2, "required"}, {"REQUIRED", "required"}, {"2", "unknown"}, {"NOT_REQUIRED", "not_required"}}) {
        ios->answer("jp.quillmarsh.UMP.GetPrivacyOptionsRequirementStatus", answer);
        EXPECT_EQ(UMP::service().getConsentInformation().getPrivacyOptionsRequirementStatus(), text);
    }
    LogCapture log;
    ios->emit("consent_form_dismissed", "");
    ios->emit("consent_other", "");
    EXPECT_TRUE(log.has(
        "[UMP] <WARNING> onStatusEventHandler() @ Received unsupported status event. EventCode: consent_other"));
}

TEST_F(ConsentTest, RequestParametersSerialiseOnlyWhatWasSet) {
    city::ConsentRequestParametersBuilder plain;
    // The age tag is written even when nobody set it; the debug settings appear once they are
    // given.
    EXPECT_EQ(plain.build()->toJson(), nlohmann::json::parse(R"({"tagForUnderAgeOfConsent":false})"));

    city::ConsentDebugSettingsBuilder debug;
    debug.setDebugGeography("EEA");
    // The unrecognised name leaves the field out altogether instead of writing a default, and the
    // lower case name below becomes the number 1.
    EXPECT_EQ(debug.build()->toJson(), nlohmann::json::object()) << "upper case is not a geography";
    debug.setDebugGeography("eea");
    city::ConsentRequestParametersBuilder withDebug;
    withDebug.setConsentDebugSettings(debug.build());
    EXPECT_EQ(
        withDebug.build()->toJson(),
        nlohmann::json::parse(R"({"tagForUnderAgeOfConsent":false,"consentDebugSettings":{"debugGeography":1}})"));
    // `withDebug` took the result of debug.build() before these calls, yet its JSON shows both
    // ids, so the built record shares state with its builder. Equal ids are kept, not merged.
    debug.addTestDeviceHashedId("A").addTestDeviceHashedId("A");
    EXPECT_EQ(withDebug.build()->toJson()["consentDebugSettings"]["testDeviceHashedIds"],
              nlohmann::json::parse(R"(["A","A"])"))
        << "the built record follows later setter calls";
}

TEST_F(ConsentTest, WithoutAContextFormsFailInsideTheCallAndQueriesAnswerDefaults) {
    on(rt::DeviceProfile::android())->refuseAttach();
    std::optional<city::FormError> error;
    UMP::service().addEventListener(city::ConsentFormLoadEvent::CONSENT_FORM_LOAD_FAILURE,
                                    [&](rt::Event& e) { error = static_cast<city::ConsentFormLoadEvent&>(e).error; });
    UMP::service().loadConsentForm();
    ASSERT_TRUE(error);
    // The failure arises without a platform error code, so the number is -1 and there is no text
    // to translate it to.
    EXPECT_EQ(error->getOriginalErrorCode(), -1);
    EXPECT_EQ(error->getErrorCode(), "");
    EXPECT_EQ(error->getMessage(), "Context is null.");
    EXPECT_EQ(UMP::service().getConsentInformation().getConsentStatus(), "unknown");
    EXPECT_FALSE(UMP::service().getConsentInformation().canRequestAds());

    // The consent service ends its form flow the same way, at once.
    city::MyUMP ump;
    int closed = 0;
    ump.showConsentForm([&] { ++closed; });
    // The callback has to run exactly once even though no form was shown, because a caller waiting
    // for it would otherwise stay blocked.
    EXPECT_EQ(closed, 1);
}

TEST_F(ConsentTest, StatusAnswersOfTheConsentService) {
    struct Case {
        int native;  // Android codes
        bool obtained, required;
        bool warns;
    };
    // Consent counts as obtained both when it was given (3) and when it is not required (1). For
    // the unknown status 0 both questions answer no, so "not obtained" must not be read as
    // "required".
    for (const Case c : {Case{0, false, false, true}, Case{2, false, true, false}, Case{3, true, false, false},
                         Case{1, true, false, false}}) {
        auto side = on(rt::DeviceProfile::android());
        side->answer("jp.quillmarsh.UMP.GetConsentStatus", c.native);
        city::MyUMP ump;
        // Created after the service, so lines logged during construction are not counted.
        LogCapture log;
        EXPECT_EQ(ump.isConsentObtained(), c.obtained) << c.native;
        EXPECT_EQ(ump.isConsentRequired(), c.required) << c.native;
        EXPECT_EQ(log.lines.size(), c.warns ? 2u : 0u) << "each question warns while the status is unknown";
    }
}

TEST_F(ConsentTest, NetworkFailuresRetryWithGrowingDelaysUntilAnAnswer) {
    auto side = on(rt::DeviceProfile::android());
    // Code 2 is Android's "internet_error", the kind of failure that is retried. It answers each
    // update request until the script is replaced below.
    side->emitOn(kUpdate, {{"consent_info_update_failure", R"({"error_code":2,"message":"offline"})"}});
    city::MyUMP ump;
    std::vector<bool> answers;
    ump.requestConsentInfoUpdate([&](bool ok) { answers.push_back(ok); });
    auto updates = [&] {
        size_t n = 0;
        // The comparison yields 0 or 1, so this counts the update calls among all native calls.
        for (const auto& c : side->calls()) n += c.functionId == kUpdate;
        return n;
    };
    EXPECT_EQ(updates(), 1u);
    size_t expected = 1;
    // The wait doubles from 1 second up to a ceiling of 32 seconds, and the repeated last value
    // proves the ceiling. Each round stops 1 ms early to show that nothing was sent, then crosses
    // the limit: after 3999 ms of the third wait there are still 3 requests, one millisecond later
    // 4.
    for (int64_t delay : {1000, 2000, 4000, 8000, 16000, 32000, 32000}) {
        advance(delay - 1, 100);
        EXPECT_EQ(updates(), expected) << delay;
        advance(1);
        EXPECT_EQ(updates(), ++expected) << delay;
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(side->calls().back().args.at(0).asText(), R"({"tagForUnderAgeOfConsent":false})");

    // The next retry is already due in 32 seconds, so the new answer takes effect when that one
    // goes out. Code 1 is not a network problem and ends the update with false.
    side->emitOn(kUpdate, {{"consent_info_update_failure", R"({"error_code":1,"message":"broken"})"}});
    advance(32000, 1000);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "a failure other than the network ends the update";
    // Two full maximum waits pass without a second answer, so no retry was left behind.
    advance(64000, 1000);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ConsentTest, DesktopSimulationAnswersInsideEachCall) {
    // No profile is chosen here, so the test counts on the desktop one that the destructor puts
    // back.
    UMP::dispose();
    city::Device::reset();
    city::MyUMP ump;
    std::vector<bool> answers;
    ump.requestConsentInfoUpdate([&](bool ok) { answers.push_back(ok); });
    // Nothing was pumped and no time passed, so the callback must have run inside the request.
    EXPECT_EQ(answers, std::vector<bool>{true});
    int closed = 0;
    ump.showConsentForm([&] { ++closed; });
    EXPECT_EQ(closed, 1) << "load, show and dismissal all happen inside the call";
    EXPECT_TRUE(UMP::service().isUseStub());
    EXPECT_EQ(ump.consentStatus(), "not_required");
    EXPECT_TRUE(ump.canRequestAds());
}
