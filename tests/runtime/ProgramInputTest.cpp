/*
 * Checks the parsers that turn outside text into settings and commands: the command line, input
 * scripts and the application descriptor. Options and scripts come back with an ok flag and an
 * error text, and the tests pin parts of that wording, so rephrasing a message can break them. The
 * descriptor reports success through its loaded flag alone. Scripts are tested both as strings and
 * as files, since reading a file can fail in ways of its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/ApplicationDescriptor.h"
#include "runtime/InputScript.h"
#include "runtime/ProgramOptions.h"

using namespace rt;

namespace {
// Takes the list by value because it puts the program name in front, as argv[0], so callers list
// only the real arguments.
ProgramOptions::Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "polkamore");
    return ProgramOptions::parse(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(ProgramOptionsTest, ParsesTheCommandLine) {
    const auto p = parse({"--headless", "--frames", "30", "--storage", "/tmp/s", "--device", "ios", "--screen",
                          "750x1334", "--input", "in.txt", "--screenshot", "5:a.png", "--screenshot", "9:b.png"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 30);
    EXPECT_EQ(p.options.storageDir, "/tmp/s");
    EXPECT_EQ(p.options.device, DeviceProfile::Kind::Ios);
    EXPECT_EQ(p.options.screenWidth, 750);
    EXPECT_EQ(p.options.screenHeight, 1334);
    EXPECT_EQ(p.options.inputScript, "in.txt");
    // A repeated --screenshot adds to the list in the order given. The size is asserted first
    // because the next lines index into it.
    ASSERT_EQ(p.options.screenshots.size(), 2u);
    EXPECT_EQ(p.options.screenshots[1].first, 9);
    EXPECT_EQ(p.options.screenshots[1].second, "b.png");
}

TEST(ProgramOptionsTest, BadInputNamesTheProblem) {
    // Each row is wrong in one way, such as a missing value, a zero, trailing characters after a
    // number, an unknown name or an empty half of a pair.
    const struct {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "3x"}, "--frames"},
        {{"--device", "pc"}, "unknown device"},
        {{"--screen", "750"}, "--screen"},
        {{"--screen", "0x10"}, "--screen"},
        {{"--screenshot", "a.png"}, "FRAME:FILE"},
        {{"--screenshot", "3:"}, "FRAME:FILE"},
        {{"--fast"}, "unknown option"},
    };
    for (const auto& c : cases) {
        const auto p = parse(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
        EXPECT_NE(p.error.find("usage:"), std::string::npos);
    }
}

TEST(InputScriptTest, CommandsSortedByFrameAndErrorsNameTheLine) {
    const auto ok = InputScript::parse(
        "# demo\n5 tap 10 20\n\n2 wheel 1.5 2 -3\n5 advance 1000\n2 quit\n6 wheel 0 0 1000\n6 wheel 0 0 -1000\n");
    ASSERT_TRUE(ok.ok) << ok.error;
    // The comment and the blank line yield nothing. Sorting keeps the written order within a
    // frame: wheel and quit of frame 2, tap and advance of frame 5, then the wheels of 1000 and
    // -1000, which are the largest turns accepted.
    ASSERT_EQ(ok.commands.size(), 6u);
    EXPECT_EQ(ok.commands[5].amount, -1000);
    // Typing: the text is the rest of the line after one space, spaces and all.
    const auto typing = InputScript::parse("3 text  Ab3d 引き継ぎ \r\n4 key Backspace\n");
    ASSERT_TRUE(typing.ok) << typing.error;
    EXPECT_EQ(typing.commands[0].kind, InputScript::Kind::Text);
    // The first space after the word separates, the second belongs to the text. The trailing space
    // is kept as well, but the carriage return of the line ending is dropped. The text is stored
    // in the `file` field.
    EXPECT_EQ(typing.commands[0].file, " Ab3d 引き継ぎ ");
    EXPECT_EQ(typing.commands[1].kind, InputScript::Kind::Key);
    EXPECT_EQ(typing.commands[1].key, KeyboardInput::Key::Backspace);
    EXPECT_EQ(ok.commands[0].kind, InputScript::Kind::Wheel);
    EXPECT_EQ(ok.commands[0].amount, -3);
    EXPECT_DOUBLE_EQ(ok.commands[0].x, 1.5);
    EXPECT_EQ(ok.commands[1].kind, InputScript::Kind::Quit);
    EXPECT_EQ(ok.commands[2].kind, InputScript::Kind::Tap);
    EXPECT_EQ(ok.commands[3].amount, 1000);
    // Numbers that fit 64 bits are refused too: cut to 32 bits, 4294967297 would become a
    // harmless-looking 1.
    for (const char* bad : {"1 tap 10\n", "0 quit\n", "x tap 1 2\n", "1 jump\n", "1 advance -5\n",
                            "1 advance 9223372036854775807\n", "1 screenshot\n", "1 press 1 two\n",
                            // Wheel turns beyond any real wheel, which would wrap in the notch count.
                            "1 wheel 1 2 1001\n", "1 wheel 1 2 -1001\n", "1 wheel 1 2 4294967297\n",
                            "1 wheel 1 2 2147483648\n", "1 wheel 1 2 -9223372036854775808\n", "1 text\n",
                            "1 text a\tb\n", "1 key\n", "1 key Enter\n", "1 key Left Right\n"}) {
        const auto p = InputScript::parse(std::string("1 quit\n") + bad);
        EXPECT_FALSE(p.ok) << bad;
        EXPECT_NE(p.error.find("line 2"), std::string::npos) << p.error;
    }
}

// On Linux a folder can be opened and only reading it fails, and the start of /proc/self/mem is
// unmapped memory, so reading there fails as well. A loader that checks only the opening would
// take both for empty scripts.
TEST(InputScriptTest, UnreadableScriptsAreRefusedWithTheError) {
    // A read error is not the end of an empty script: a folder, or memory that reading faults on.
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {::testing::TempDir(), "Is a directory"},
        {"/proc/self/mem", "Input/output error"},
        {::testing::TempDir() + "/no-such.input", "cannot read"},
    };
    for (const auto& c : cases) {
        const auto p = InputScript::load(c.path);
        EXPECT_FALSE(p.ok) << c.path;
        EXPECT_NE(p.error.find("cannot read input script " + c.path), std::string::npos) << p.error;
        EXPECT_NE(p.error.find(c.why), std::string::npos) << p.error;
    }
}

TEST(InputScriptTest, OversizedScriptsAndLinesAreRefusedWithAClearError) {
    // A line beyond the limit is refused by number, however harmless its words.
    const auto longLine =
        InputScript::parse("1 quit\n1 screenshot " + std::string(InputScript::kMaxLineBytes, 'a') + "\n");
    EXPECT_FALSE(longLine.ok);
    EXPECT_NE(longLine.error.find("line 2"), std::string::npos) << longLine.error;
    // "1 screenshot " takes 13 bytes, so this line is 7 bytes under the limit, while the refused
    // one above is 13 over.
    EXPECT_TRUE(InputScript::parse("1 screenshot " + std::string(InputScript::kMaxLineBytes - 20, 'a') + "\n").ok);

    // A file beyond the size limit is refused before it is parsed (a script of comments, else valid).
    const std::string big = ::testing::TempDir() + "/big.input";
    {
        // The inner block closes the stream, so everything is on disk before the file is loaded.
        std::ofstream out(big, std::ios::binary);
        const std::string comment = "# " + std::string(1000, 'c') + "\n";
        // n is the number of bytes already written. The loop goes on while that is still within
        // the limit, so the file ends 1 to 1003 bytes above it.
        for (size_t n = 0; n <= InputScript::kMaxScriptBytes; n += comment.size()) out << comment;
    }
    const auto tooBig = InputScript::load(big);
    // Removed before the assertion, which would leave the test early and the large file behind.
    std::remove(big.c_str());
    ASSERT_FALSE(tooBig.ok);
    EXPECT_NE(tooBig.error.find("larger than"), std::string::npos) << tooBig.error;
    // An endless device ends the same way, at the limit, instead of filling the memory.
    const auto endless = InputScript::load("/dev/zero");
    // /dev/zero reports no useful size, so the limit has to hold during reading and not just in a
    // check of the file size.
    EXPECT_FALSE(endless.ok);
    EXPECT_NE(endless.error.find("larger than"), std::string::npos) << endless.error;
}

TEST(ApplicationDescriptorTest, ReadsVersionNamespaceAndName) {
    const auto d = ApplicationDescriptor::load(ApplicationDescriptor::defaultPath());
    ASSERT_TRUE(d.loaded);
    // These values come from the descriptor at the default path, so a change of version or name
    // there has to be repeated here.
    EXPECT_EQ(d.versionNumber, "1.0.0");
    EXPECT_EQ(d.name, "ポルカモア");
    EXPECT_EQ(d.runtimeVersion(), "1.0");
    EXPECT_NE(d.text.find("<versionNumber>1.0.0</versionNumber>"), std::string::npos);
    EXPECT_FALSE(ApplicationDescriptor::load("/nonexistent/application.xml").loaded);
    // The tag name has to match as a whole; starting with "application" is not enough.
    EXPECT_EQ(ApplicationDescriptor::parse("<applicationX/>").loaded, false);
}
