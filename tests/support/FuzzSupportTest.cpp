// The fuzz targets' shared helpers, run in a child process as a fuzz run uses them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../fuzz/FuzzSupport.h"

namespace {

TEST(FuzzSupportTest, TheScratchDirectoryIsGoneWhenTheProcessExits) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        const std::filesystem::path& dir = fuzzsupport::scratchDir();
        std::ofstream(dir / "store") << "written";
        const std::string text = dir.string();
        if (write(pipeFds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
        close(pipeFds[1]);
        std::exit(0);  // the clean-up runs at the normal end of the process
    }
    close(pipeFds[1]);
    std::string dir;
    char buf[256];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) dir.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.find("polkamore-fuzz-" + std::to_string(child)), std::string::npos) << dir;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the exit ran clean (status " << status << ")";
    EXPECT_FALSE(std::filesystem::exists(dir)) << dir << " was left behind";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
