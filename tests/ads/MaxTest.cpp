/*
 * Tests the wrapper between the program and the native ad extension: the function id and arguments
 * sent by its operations, the way answers and notices come back, and the platforms that get the
 * simulation. A scripted native side, registered under Max::EXTENSION_ID, plays the device. The
 * profile and that script must be in place before setup(), which decides where the calls go. The
 * wrapper, the profile and the native sides are shared by the whole process, so each test has to
 * put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ads/Max.h"
#include "ads/MaxEvent.h"
#include "runtime/DeviceProfile.h"
#include "runtime/ExtensionDescriptor.h"
#include "runtime/Stage.h"
#include "support/LogCapture.h"
#include "support/ScriptedNativeSide.h"

using city::Max;
using city::MaxAdViewPosition;
using city::MaxEvent;
using rt::ExtensionValue;
using testsupport::ScriptedNativeSide;

namespace {

class MaxTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = rt::DeviceProfile::current(); }
    void TearDown() override {
        // The wrapper is disposed while its native side is still registered. Without this,
        // service() would hand the used wrapper to the next test. The pointer is null in tests
        // that never asked for it.
        if (max_) max_->dispose();
        rt::clearNativeSides();
        rt::DeviceProfile::setCurrent(saved_);
    }
    std::shared_ptr<Max> iosMax() {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::ios());
        // With InsideCall delivery an emitted notice reaches the listeners before emit() returns,
        // so tests can check the result on the next line.
        side_ = ScriptedNativeSide::install(Max::EXTENSION_ID, ScriptedNativeSide::Delivery::InsideCall);
        max_ = Max::service();
        EXPECT_TRUE(max_->setup(stage_));
        return max_;
    }
    rt::DeviceProfile saved_;
    rt::Stage stage_;
    std::shared_ptr<ScriptedNativeSide> side_;
    std::shared_ptr<Max> max_;
};

TEST_F(MaxTest, EveryOperationCallsItsFunctionIdWithItsArgumentsInOrder) {
    auto m = iosMax();
    struct Case {
        std::function<void()> op;
        const char* id;
        std::vector<ExtensionValue> args;
    };
    // Arguments left out by the caller are still sent: the consent call passes an empty third
    // string. The banner position crosses over as text, "bottom_center".
    const std::vector<Case> cases = {
        {[&] { m->initializeSdk(true); }, "InitializeSdk", {true}},
        {[&] { m->setConsentFlowSettings(false, "https://p/x"); },
         "SetConsentFlowSettings",
         {false, "https://p/x", ""}},
        {[&] { m->setDebugUserGeographyGDPR(); }, "SetDebugUserGeographyGDPR", {}},
        {[&] { m->setCreativeDebuggerEnabled(true); }, "SetCreativeDebuggerEnabled", {true}},
        {[&] { m->initInterstitialAd("is-1"); }, "InitInterstitialAd", {"is-1"}},
        {[&] { m->loadRewardedAd(); }, "LoadRewardedAd", {}},
        {[&] { m->createBanner("bn-1", MaxAdViewPosition::BOTTOM_CENTER); }, "CreateBanner", {"bn-1", "bottom_center"}},
        {[&] { m->updateMRecPosition("mr-1", 0.9, 320, 700); }, "UpdateMRecPosition", {"mr-1", 0.9, 320, 700}},
        {[&] { m->destroyMRec("mr-1"); }, "DestroyMRec", {"mr-1"}},
    };
    for (const Case& c : cases) {
        // Setup has made calls of its own, so each operation is measured from the current length.
        // Exactly one more is required, which also catches an operation that calls twice.
        const size_t before = side_->calls().size();
        c.op();
        ASSERT_EQ(side_->calls().size(), before + 1) << c.id;
        EXPECT_EQ(side_->calls().back().functionId, std::string("jp.quillmarsh.Max.") + c.id);
        EXPECT_EQ(side_->calls().back().args, c.args) << c.id;
    }
}

TEST_F(MaxTest, QueriesReadTheAnswerAsBooleanAndAnAbsentAnswerAsFalse) {
    auto m = iosMax();
    EXPECT_FALSE(m->isReadyRewardedAd());
    side_->answer("jp.quillmarsh.Max.IsReadyRewardedAd", true);
    EXPECT_TRUE(m->isReadyRewardedAd());
    side_->answer("jp.quillmarsh.Max.ShowInterstitialAd", false);
    EXPECT_FALSE(m->showInterstitialAd());
}

TEST_F(MaxTest, NotificationsBecomeTypedEventsOfTheirCode) {
    auto m = iosMax();
    std::vector<std::string> seen;
    double revenue = 0;
    m->addEventListener(MaxEvent::DID_PAY_REVENUE, [&](rt::Event& e) {
        auto& me = static_cast<MaxEvent&>(e);
        seen.push_back(me.adUnitID() + "|" + me.adNetworkName());
        revenue = me.revenue();
    });
    // Blanks around the commas must vanish: the network is compared as "AppLovin", without the
    // space that follows it here.
    side_->emit("didPayRevenue", "AdUnitID:unit-1, AdNetworkName:AppLovin ,Revenue:0.0021");
    side_->emit("", "AdUnitID:x");  // no code: ignored
    // A code without a matching event type must not reach the revenue listener.
    side_->emit("somethingElse", "AdUnitID:x");
    ASSERT_EQ(seen, std::vector<std::string>{"unit-1|AppLovin"});
    EXPECT_DOUBLE_EQ(revenue, 0.0021);
}

TEST(MaxEventParse, LevelItemsFillTheirFields) {
    struct Case {
        const char* level;
        std::vector<std::string> want;  // the nine fields in order
    };
    // Blanks beside a comma are dropped, but one at the very start of the level stays, hence " a".
    // A key is found anywhere in an item and cut out, so "ErrorMessage:bad Placement:x" fills two
    // fields: the message "bad Placement:x" and the placement "ErrorMessage:bad x". For a repeated
    // key the last item wins, and empty or unknown items are skipped.
    const std::vector<Case> cases = {
        {"AdUnitID:unit-1,AdNetworkName:AppLovin,Revenue:0.0021",
         {"unit-1", "AppLovin", "", "", "", "", "0.0021", "", ""}},
        {" AdUnitID:a , DspName:d ,CreativeId:c,", {" a", "", "", "c", "d", "", "", "", ""}},
        {"", {"", "", "", "", "", "", "", "", ""}},
        {"AdUnitID:first,AdUnitID:second", {"second", "", "", "", "", "", "", "", ""}},
        {"ErrorCode:-1,ErrorMessage:bad Placement:x",
         {"", "", "ErrorMessage:bad x", "", "", "", "", "-1", "bad Placement:x"}},
        {",,AdFormat:BANNER,,,junk", {"", "", "", "", "", "BANNER", "", "", ""}},
    };
    for (const Case& c : cases) {
        const MaxEvent e = MaxEvent::fromStatus("didLoad", c.level);
        const std::vector<std::string> got = {e.adUnitID(),    e.adNetworkName(), e.placement(),
                                              e.creativeId(),  e.dspName(),       e.adFormat(),
                                              e.revenueText(), e.errorCode(),     e.errorMessage()};
        EXPECT_EQ(got, c.want) << c.level;
    }
    // A missing revenue reads as 0 but an unreadable one as NaN, which would spoil any sum it is
    // added to. NaN is unequal even to itself, so the check needs isnan.
    EXPECT_EQ(MaxEvent::fromStatus("x", "").revenue(), 0);
    EXPECT_TRUE(std::isnan(MaxEvent::fromStatus("x", "Revenue:abc").revenue()));
}

TEST_F(MaxTest, WithoutAContextNothingIsCalledAndQueriesAreFalse) {
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::ios());
    side_ = ScriptedNativeSide::install(Max::EXTENSION_ID);
    max_ = Max::service();
    max_->initializeSdk();  // before setup
    EXPECT_FALSE(max_->isInitializedSdk());
    EXPECT_TRUE(side_->calls().empty());
    // A refused attachment makes setup() return false and leave an error text, but it does not use
    // the wrapper up: the same object succeeds once attaching is allowed. Calling setup() again
    // after success is harmless and returns true.
    side_->refuseAttach();
    EXPECT_FALSE(max_->setup(stage_));
    EXPECT_FALSE(max_->setupError().empty());
    side_->refuseAttach(false);
    EXPECT_TRUE(max_->setup(stage_));  // tries again
    EXPECT_TRUE(max_->setup(stage_));
    EXPECT_TRUE(side_->attached());
    EXPECT_FALSE(max_->isUseStub());
}

TEST_F(MaxTest, PlatformChoosesTheSimulationAndSupport) {
    struct Case {
        const char* manufacturer;
        bool supported;
        bool stub;
    };
    // Support and simulation are separate answers: desktop and Windows have both, Android is
    // supported natively, and Linux runs the simulation although it counts as unsupported.
    for (const Case& c : {Case{"Polkamore Desktop", true, true}, Case{"Polkamore Windows", true, true},
                          Case{"Polkamore Android", true, false}, Case{"Polkamore Linux", false, true}}) {
        rt::DeviceProfile p = rt::DeviceProfile::desktop();
        p.manufacturer = c.manufacturer;
        if (std::string(c.manufacturer) == "Polkamore Linux") p.os = "Linux";
        rt::DeviceProfile::setCurrent(p);
        // Installed for the simulated platforms as well, so that the platform and not an absent
        // extension decides the choice.
        ScriptedNativeSide::install(Max::EXTENSION_ID);
        // Capturing begins before service() and isSupported(), so a warning written by either one
        // is caught.
        testsupport::LogCapture log;
        auto m = Max::service();
        EXPECT_EQ(Max::isSupported(), c.supported) << c.manufacturer;
        EXPECT_EQ(log.has("[Max] Unsupported platform. All calls will be ignored."), !c.supported);
        m->setup(stage_);
        EXPECT_EQ(m->isUseStub(), c.stub) << c.manufacturer;
        EXPECT_EQ(m->stub() != nullptr, c.stub);
        m->dispose();
        // `m` still holds the old wrapper, so its address cannot be reused and the comparison is
        // meaningful. The call also creates a new wrapper, which the next line disposes so that
        // the next platform starts afresh.
        EXPECT_NE(Max::service(), m);  // a fresh wrapper after dispose
        Max::service()->dispose();
    }
}

TEST_F(MaxTest, ExtensionVersionReadsTheDescriptorOrAnswersError) {
    const std::string savedDir = rt::ExtensionDescriptor::directory();
    EXPECT_EQ(Max::extensionVersion(), "1.0.0");
    const auto dir = std::filesystem::temp_directory_path() / "polkamore_max_version_test";
    std::filesystem::create_directories(dir / Max::EXTENSION_ID);
    // The descriptor exists but has no version element. The temporary stream closes at the end of
    // the statement, so the text is on disk before it is read.
    std::ofstream(dir / Max::EXTENSION_ID / "extension.xml") << "<extension><id>x</id></extension>\n";
    rt::ExtensionDescriptor::setDirectory(dir.string());
    {
        testsupport::LogCapture log;
        EXPECT_EQ(Max::extensionVersion(), "ERROR");
        EXPECT_EQ(log.lines.size(), 2u);
        EXPECT_TRUE(log.has("[Max] <ERROR> getExtensionVersion() @ "));
    }
    // The directory setting is shared by the process, so it is put back before the folder it
    // points to is deleted.
    rt::ExtensionDescriptor::setDirectory(savedDir);
    std::filesystem::remove_all(dir);
}

}  // namespace
