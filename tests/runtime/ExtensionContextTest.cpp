/*
 * Checks the bridge between an extension context and its native side, using a scripted side
 * registered under an id. Creating a context attaches it to that side, call() passes arguments
 * down and returns an answer, and status events come back either inside the call or when the main
 * thread is next pumped. Disposing detaches the side and stops both directions. The last test
 * separately checks how a descriptor's version number is read from disk. Registered sides, the
 * main-thread state and the descriptor directory are shared between tests, so each is reset
 * afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ExtensionContext.h"
#include "runtime/ExtensionDescriptor.h"
#include "runtime/MainThread.h"
#include "runtime/StatusEvent.h"
#include "support/ScriptedNativeSide.h"

namespace fs = std::filesystem;
using rt::ExtensionContext;
using rt::ExtensionValue;
using testsupport::ScriptedNativeSide;
using Delivery = testsupport::ScriptedNativeSide::Delivery;

namespace {

constexpr const char* kId = "jp.example.Ads";

class ExtensionContextTest : public ::testing::Test {
protected:
    // The destructor runs even when an ASSERT ends a test early. Its body finishes before log_ is
    // destroyed, which matters because the listeners write to log_.
    ~ExtensionContextTest() override {
        rt::clearNativeSides();
        rt::resetMainThread();
    }
    /// Subscribes to the context's status events, logging "code|level".
    void listen(ExtensionContext& ctx) {
        // The lambda keeps a pointer to the fixture, so it must not be called once the test is
        // over. The cast relies on STATUS being dispatched only with StatusEvent objects.
        ctx.addEventListener(rt::StatusEvent::STATUS, [this](rt::Event& e) {
            auto& s = static_cast<rt::StatusEvent&>(e);
            log_.push_back(s.code + "|" + s.level);
        });
    }
    std::vector<std::string> log_;
};

TEST_F(ExtensionContextTest, CreationNeedsAWillingSide) {
    // With no side registered for the id, creation yields null. A registered side that refuses
    // gives the same result and is left unattached, and may accept a later attempt.
    EXPECT_EQ(ExtensionContext::create(kId), nullptr);
    auto side = ScriptedNativeSide::install(kId);
    side->refuseAttach();
    EXPECT_EQ(ExtensionContext::create(kId), nullptr);
    EXPECT_FALSE(side->attached());
    side->refuseAttach(false);
    auto ctx = ExtensionContext::create(kId);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->extensionId(), kId);
    EXPECT_TRUE(side->attached());

    ctx->dispose();
    EXPECT_TRUE(ctx->disposed());
    EXPECT_FALSE(side->attached());
    // After disposal a call answers none without reaching the side, whose record stays empty.
    EXPECT_TRUE(ctx->call("jp.example.Ads.Load").isNone());
    EXPECT_TRUE(side->calls().empty());
}

TEST_F(ExtensionContextTest, CallsCarryTypedArgumentsAndAnswerAtOnce) {
    auto side = ScriptedNativeSide::install(kId);
    side->answer("IsReady", true);
    side->answer("Count", 7);
    auto ctx = ExtensionContext::create(kId);
    ASSERT_NE(ctx, nullptr);
    const std::vector<ExtensionValue> args = {false, -3, 0.25, "unit-1", ""};
    EXPECT_TRUE(ctx->call("IsReady", args).asBool());
    EXPECT_EQ(ctx->call("Count").asInt(), 7);
    EXPECT_TRUE(ctx->call("Unscripted").isNone());
    EXPECT_FALSE(ctx->call("Unscripted").asBool());  // an absent answer reads as false
    // Calls without a scripted answer are recorded too: IsReady, Count and Unscripted twice.
    ASSERT_EQ(side->calls().size(), 4u);
    EXPECT_EQ(side->calls()[0].functionId, "IsReady");
    EXPECT_EQ(side->calls()[0].args, args);
    EXPECT_EQ(side->calls()[0].args[1].type(), ExtensionValue::Type::Int);
    EXPECT_EQ(side->calls()[0].args[2].type(), ExtensionValue::Type::Real);

    // Conversions of answers.
    EXPECT_EQ(ExtensionValue(3.9).asInt(), 3);
    // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1.
    EXPECT_EQ(ExtensionValue(4294967297.0).asInt(), 1);  // wraps like a 32-bit store
    EXPECT_EQ(ExtensionValue("12").asInt(), 12);
    // Text that is not a number becomes NaN, which is unequal even to itself, so it has to be
    // tested with isnan.
    EXPECT_TRUE(std::isnan(ExtensionValue("abc").asReal()));
    EXPECT_EQ(ExtensionValue(0.5).asText(), "0.5");
    EXPECT_EQ(ExtensionValue(true).asText(), "true");
}

// Adds the delivery mode as a parameter, so one test body covers both modes with the same fixture.
class DeliveryTest : public ExtensionContextTest, public ::testing::WithParamInterface<Delivery> {};

TEST_P(DeliveryTest, EventsArriveInsideTheCallOrAtTheNextPump) {
    auto side = ScriptedNativeSide::install(kId, GetParam());
    side->emitOn("Load", {{"didLoad", "AdUnitID:u1"}, {"didDisplay", ""}});
    auto ctx = ExtensionContext::create(kId);
    ASSERT_NE(ctx, nullptr);
    listen(*ctx);
    ctx->call("Load");
    // The marker separates events delivered during the call from those delivered by the pump, so
    // its position in the log tells the modes apart.
    log_.push_back("returned");
    rt::pumpMain();
    if (GetParam() == Delivery::InsideCall) {
        EXPECT_EQ(log_, (std::vector<std::string>{"didLoad|AdUnitID:u1", "didDisplay|", "returned"}));
    } else {
        EXPECT_EQ(log_, (std::vector<std::string>{"returned", "didLoad|AdUnitID:u1", "didDisplay|"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Both, DeliveryTest, ::testing::Values(Delivery::InsideCall, Delivery::NextPump),
                         [](const auto& info) {
                             return info.param == Delivery::InsideCall ? "InsideCall" : "NextPump";
                         });

TEST_F(ExtensionContextTest, DisposedOrDroppedContextsGetNoEvents) {
    auto side = ScriptedNativeSide::install(kId, Delivery::NextPump);
    side->emitOn("Show", {{"didHide", ""}});
    auto ctx = ExtensionContext::create(kId);
    listen(*ctx);
    ctx->call("Show");
    // The event is already waiting when the context is disposed, so the pump has to drop it
    // instead of delivering it.
    ctx->dispose();
    rt::pumpMain();
    EXPECT_TRUE(log_.empty());

    // A listener may drop the last reference while an event sent inside a call is dispatched.
    side->setDelivery(Delivery::InsideCall);
    auto held = ExtensionContext::create(kId);
    // held is captured by reference, so reset() inside the listener releases the test's own
    // pointer in the middle of dispatch. Whatever is dispatching must hold its own reference until
    // the remaining listeners have run.
    held->addEventListener(rt::StatusEvent::STATUS, [&](rt::Event&) {
        held->dispose();
        held.reset();
        log_.push_back("dropped");
    });
    listen(*held);
    held->call("Show");
    EXPECT_EQ(held, nullptr);
    // The event already in flight still reaches its other listeners; the context outlived them.
    EXPECT_EQ(log_, (std::vector<std::string>{"dropped", "didHide|"}));
    EXPECT_FALSE(side->attached());
}

TEST(ExtensionDescriptorTest, ReadsTheVersionNumber) {
    std::string tmpl = (fs::temp_directory_path() / "ext-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a
    // temporary or constant string.
    const fs::path dir = mkdtemp(tmpl.data());
    const std::string before = rt::ExtensionDescriptor::directory();
    rt::ExtensionDescriptor::setDirectory(dir.string());
    fs::create_directories(dir / "jp.example.Good");
    std::ofstream(dir / "jp.example.Good" / "extension.xml")
        << "<extension>\n  <id>jp.example.Good</id>\n  <versionNumber>2.3.4</versionNumber>\n</extension>\n";
    fs::create_directories(dir / "jp.example.NoVersion");
    // The root element is never closed, yet the read succeeds: a missing version gives an empty
    // string, not an error.
    std::ofstream(dir / "jp.example.NoVersion" / "extension.xml") << "<extension><versionNumber>\n1</versionNumber>";

    const auto good = rt::ExtensionDescriptor::read("jp.example.Good");
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good.versionNumber(), "2.3.4");
    const auto noVersion = rt::ExtensionDescriptor::read("jp.example.NoVersion");
    EXPECT_TRUE(noVersion.ok());
    EXPECT_EQ(noVersion.versionNumber(), "");  // the element spans a line break
    const auto missing = rt::ExtensionDescriptor::read("jp.example.Missing");
    EXPECT_FALSE(missing.ok());
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(missing.error().rfind("IOError: ", 0), 0u);
    EXPECT_FALSE(rt::ExtensionDescriptor::read("../jp.example.Good").ok());

    rt::ExtensionDescriptor::setDirectory(before);
    fs::remove_all(dir);
}

}  // namespace
