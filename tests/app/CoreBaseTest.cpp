/*
 * Tests what services inherit from their common base: activity state, log lines, the debug switch,
 * an optional log sink and access to the main store. A probe class makes the inherited members
 * callable from the tests. The logging tests run without an application, while the store test
 * starts one first, because the probe finds the main store without being handed it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/AppFixture.h"
#include "app/SystemBaseClass.h"
#include "frameloft/core/IFLogger.h"
#include "frameloft/core/Log.h"
#include "storage/BaseSharedObject.h"
#include "support/LogCapture.h"

namespace {

/// A service that shows what its base offers.
class Probe : public city::SystemBaseClass {
public:
    explicit Probe(bool debug = false) : SystemBaseClass("Probe", debug) {}
    using SystemBaseClass::getFromDB;
    using SystemBaseClass::logError;
    using SystemBaseClass::logWarning;
    using SystemBaseClass::setForDB;
};

}  // namespace

TEST(CoreBase, LogLinesAndTheDebugSwitch) {
    testsupport::LogCapture log;
    Probe quiet;
    // The state must change even though the quiet probe logs nothing about it.
    quiet.onDeactivate();
    EXPECT_FALSE(quiet.active());
    quiet.onActivate();
    quiet.exit();
    EXPECT_TRUE(log.lines.empty()) << "debug entries are off by default";
    EXPECT_TRUE(quiet.disposed());

    Probe loud(true);
    loud.onDeactivate();
    loud.logWarning("a() @ 注意");
    loud.logError("b() @ 失敗");
    // Plain entries carry only the log name, while warnings and errors add their level after it.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[Probe] onDeactivate()", "[Probe] <WARNING> a() @ 注意",
                                                   "[Probe] <ERROR> b() @ 失敗"}));
}

namespace {
/// A sink that records what the base classes hand it.
class RecordingLogger : public city::IFLogger {
public:
    // Records nothing, so a message sent through this general entry would be missing from `got`
    // and fail the comparison.
    void log(const std::string&, const std::string&, const std::optional<std::string>&) override {}
    void debug(const std::string& m, const std::optional<std::string>& n) override { add("debug", m, n); }
    void info(const std::string& m, const std::optional<std::string>& n) override { add("info", m, n); }
    void warning(const std::string& m, const std::optional<std::string>& n) override { add("warning", m, n); }
    void error(const std::string& m, const std::optional<std::string>& n) override { add("error", m, n); }
    std::vector<std::string> got;

private:
    void add(const char* level, const std::string& m, const std::optional<std::string>& n) {
        // A missing log name is written as "null", so the comparison tells it apart from a name
        // that was passed on.
        got.push_back(std::string(level) + "|" + m + "|" + n.value_or("null"));
    }
};
}  // namespace

TEST(CoreBase, SecretsAreLoggedAsTheirLengthAndAShortTail) {
    struct Case {
        std::optional<std::string> secret;
        const char* shown;
    };
    // Up to eight characters only the length is shown; from nine on the last four appear as well.
    // Length and tail count characters and not bytes: four kana and five digits give 9, and the
    // last case keeps "9あいう" whole.
    for (const Case& c :
         {Case{std::nullopt, "null"}, Case{std::string(), "**** (0)"}, Case{std::string("abcdefgh"), "**** (8)"},
          Case{std::string("abcdefghi"), "****fghi (9)"}, Case{std::string("トークン12345"), "****2345 (9)"},
          Case{std::string("123456789あいう"), "****9あいう (12)"}})
        EXPECT_EQ(city::Log::mask(c.secret), c.shown) << c.secret.value_or("none");
}

TEST(CoreBase, ASinkGetsTheMessageAndTheLogName) {
    testsupport::LogCapture log;
    // Declared before the probe and so destroyed after it, since the probe is given only a pointer
    // to the sink.
    RecordingLogger sink;
    Probe p;
    p.setLogger(&sink);
    p.onActivate();  // debug off: neither the console nor the sink
    p.setDebugLogEnabled();
    p.onDeactivate();
    p.logWarning("w");
    p.logError("e");
    p.setLogger(nullptr);
    p.logError("gone");
    EXPECT_EQ(sink.got, (std::vector<std::string>{"info|onDeactivate()|Probe", "warning|w|Probe", "error|e|Probe"}));
    // The console gets the three entries that also reached the sink, and "gone", which is logged
    // after the sink was removed.
    EXPECT_EQ(log.lines.size(), 4u);
}

using CoreStoreTest = testsupport::AppTest;

TEST_F(CoreStoreTest, ServicesReadAndWriteTheMainStore) {
    start();
    Probe p;
    // A stored 0 is a value and is returned as such; a stored null counts as absent and yields the
    // default of 9, just as an unknown key does.
    app->so->data["zero"] = 0;
    app->so->data["gone"] = nullptr;
    EXPECT_EQ(p.getFromDB("zero", 9).toInt(), 0);
    EXPECT_EQ(p.getFromDB("gone", 9).toInt(), 9);
    EXPECT_EQ(p.getFromDB("absent", 9).toInt(), 9);
    // The third argument writes the store out at once. Stopping forgets whatever was not written,
    // as the end of a process would, so only this key is still there in the second run.
    p.setForDB("kept", 1, true);
    p.setForDB("pending", 1);
    stop();
    start();
    Probe again;
    EXPECT_EQ(again.getFromDB("kept", 0).toInt(), 1);
    EXPECT_EQ(again.getFromDB("pending", 0).toInt(), 0) << "not flushed by setForDB alone";
}
