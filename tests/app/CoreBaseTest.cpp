#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "app/SystemBaseClass.h"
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
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[Probe] onDeactivate()", "[Probe] <WARNING> a() @ 注意",
                                                   "[Probe] <ERROR> b() @ 失敗"}));
}

using CoreStoreTest = testsupport::AppTest;

TEST_F(CoreStoreTest, ServicesReadAndWriteTheMainStore) {
    start();
    Probe p;
    app->so->data["zero"] = 0;
    app->so->data["gone"] = nullptr;
    EXPECT_EQ(p.getFromDB("zero", 9).toInt(), 0);
    EXPECT_EQ(p.getFromDB("gone", 9).toInt(), 9);
    EXPECT_EQ(p.getFromDB("absent", 9).toInt(), 9);
    p.setForDB("kept", 1, true);
    p.setForDB("pending", 1);
    stop();
    start();
    Probe again;
    EXPECT_EQ(again.getFromDB("kept", 0).toInt(), 1);
    EXPECT_EQ(again.getFromDB("pending", 0).toInt(), 0) << "not flushed by setForDB alone";
}
