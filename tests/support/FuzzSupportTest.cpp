// The fuzz targets' shared helpers, run in a fresh process as a fuzz run uses them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "../../fuzz/FuzzSupport.h"

namespace {

constexpr const char* kChild = "POLKAMORE_FUZZ_SUPPORT_CHILD";

TEST(FuzzSupportTest, TheScratchDirectoryIsGoneWhenTheProcessExits) {
    if (std::getenv(kChild)) {
        // The child: uses the scratch directory and ends normally, which runs the clean-up.
        const std::filesystem::path& dir = fuzzsupport::scratchDir();
        std::ofstream(dir / "store") << "written";
        std::cout << "scratch: " << dir.string() << std::endl;
        std::exit(0);
    }
    // A fresh process of this program (this one runs threads that a forked child could not end).
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string(kChild) + "=1 '" + self +
                                "' --gtest_filter=FuzzSupportTest.TheScratchDirectoryIsGoneWhenTheProcessExits 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, child)) > 0;) output.append(buf, n);
    const int status = pclose(child);
    const size_t at = output.find("scratch: ");
    ASSERT_NE(at, std::string::npos) << output;
    const std::string dir = output.substr(at + 9, output.find('\n', at) - at - 9);
    EXPECT_NE(dir.find("polkamore-fuzz-"), std::string::npos) << dir;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the exit ran clean:\n" << output;
    EXPECT_FALSE(std::filesystem::exists(dir)) << dir << " was left behind";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
