// A damaged or missing application descriptor is told in one error line naming the file; what can be
// read of it is used as before.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ApplicationDescriptor.h"
#include "support/LogCapture.h"
#include "support/TempDirFixture.h"

using rt::ApplicationDescriptor;

namespace {

class ApplicationDescriptorFileTest : public testsupport::TempDirTest {};

TEST_F(ApplicationDescriptorFileTest, ADamagedOrMissingFileIsToldOnce) {
    std::ifstream in(ApplicationDescriptor::defaultPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string shipped = s.str();
    ASSERT_FALSE(shipped.empty());
    const std::string file = (dir() / "application.xml").string();
    struct Case {
        const char* what;
        std::string content;  // none: the file is missing
        bool told;
    } cases[] = {
        {"intact", shipped, false},
        {"cut short", shipped.substr(0, shipped.size() / 2), true},
        {"cut before its root", shipped.substr(0, 30), true},
        {"missing", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        if (!c.content.empty()) std::ofstream(file, std::ios::binary) << c.content;
        testsupport::LogCapture log;
        const ApplicationDescriptor d = ApplicationDescriptor::load(file);
        std::vector<std::string> errors;
        for (const std::string& l : log.lines)
            if (l.find("<ERROR>") != std::string::npos) errors.push_back(l);
        if (!c.told) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        }
        // What was read is used as before.
        const ApplicationDescriptor parsed = ApplicationDescriptor::parse(c.content);
        EXPECT_EQ(d.loaded, parsed.loaded);
        EXPECT_EQ(d.id, parsed.id);
        EXPECT_EQ(d.versionNumber, parsed.versionNumber);
    }
}

}  // namespace
