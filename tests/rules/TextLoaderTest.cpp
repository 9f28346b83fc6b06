/*
 * Checks that TextManager reads its files later than asked: addFile() only starts a read, and the
 * text is there after rt::pumpMain() has run.
 */
#include <gtest/gtest.h>

#include "app/Utility.h"
#include "rules/RulesTestSupport.h"
#include "rules/TextManager.h"

using city::TextManager;

TEST(TextLoaderTest, CompletesOnAPumpWithNormalisedText) {
    rulestest::TempTextDir dir;
    // The blank lines at the start and end go and the line breaks become plain ones, but the space
    // after the 2 stays.
    dir.write("crlf.txt", "\xE3\x80\x80\r\n1\t2 \r\n3\t4\r\n\r\n \n");
    dir.write("lf.txt", "1\t2 \n3\t4");
    TextManager tm(dir.path());
    tm.addFile("crlf.txt");
    tm.addFile("lf.txt");
    tm.addFile("missing.txt");
    EXPECT_EQ(tm.getLoadText("lf.txt"), "");
    rt::pumpMain();
    EXPECT_EQ(tm.getLoadText("crlf.txt"), "1\t2 \n3\t4");
    EXPECT_EQ(city::Utility::getStringToArrayArray(tm.getLoadText("crlf.txt"), "\t"),
              city::Utility::getStringToArrayArray(tm.getLoadText("lf.txt"), "\t"));
    // A failed read never completes; its text stays empty.
    EXPECT_FALSE(tm.isAllLoaded());
    EXPECT_TRUE(tm.hasFailure());
    EXPECT_EQ(tm.getLoadText("missing.txt"), "");
    EXPECT_EQ(tm.getLoadText("never-added.txt"), "");
    tm.clearAllText();
    EXPECT_EQ(tm.getLoadText("lf.txt"), "");
}

TEST(TextLoaderTest, ALoaderGoneBeforeItsReadIsSafe) {
    rulestest::TempTextDir dir;
    dir.write("a.txt", "x");
    {
        TextManager tm(dir.path());
        tm.addFile("a.txt");
        // Two reads are now waiting for a manager that ends with this block.
        tm.addFile("a.txt");  // the second loader replaces the first
    }
    rt::pumpMain();  // both reads find their loaders gone
    SUCCEED();
}
