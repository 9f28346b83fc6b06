// What the program is made of: the game rules stand without the field, the menus and the scene,
// and nothing made for the tests ships with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/ClipLibrary.h"

namespace {
namespace fs = std::filesystem;

const fs::path kSource = fs::path(POLKAMORE_TEST_DIR).parent_path() / "src";

/// Calls `line(file, text)` for every line of every source file below `dir`.
template <class F>
void eachLine(const fs::path& dir, F line) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path());
        for (std::string text; std::getline(in, text);) line(e.path(), text);
    }
}
}  // namespace

TEST(ProgramLayout, TheRulesIncludeNothingOfTheFieldTheMenusOrTheScene) {
    ASSERT_TRUE(fs::is_directory(kSource / "rules"));
    eachLine(kSource / "rules", [](const fs::path& file, const std::string& text) {
        for (const char* part : {"#include \"field/", "#include \"menus/", "#include \"scene/"})
            EXPECT_EQ(text.rfind(part, 0), std::string::npos) << file << ": " << text;
    });
}

TEST(ProgramLayout, TheProgramShipsNoTestOnlyArtOrCode) {
    auto art = rt::ClipLibrary::load();
    for (const char* name : {"SampleDialog", "SampleDialogBody", "SampleButton"})
        EXPECT_FALSE(art->hasSymbol(name)) << name;
    eachLine(kSource, [](const fs::path& file, const std::string& text) {
        EXPECT_EQ(text.find("class TestScene"), std::string::npos) << file;
    });
}
