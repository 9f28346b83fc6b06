#include <gtest/gtest.h>

#include <memory>

#include "runtime/Bitmap.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Shape.h"
#include "support/LogCapture.h"

namespace {

// Faults in art files are logged with where they are, and the rest of the file is still read.
TEST(ClipLibraryTest, FaultyArtIsLoggedAndTheRestIsRead) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({
      "symbols": {
        "Good": {"frames": 3, "layers": [{"name": "box", "shapes": [{"rect": [0, 0, 4, 4], "fill": "nocolour"}]}]},
        "Bad": {"frames": 2, "labels": [["late", 5]], "actions": {"x": ["stop"], "2": ["jump"]},
                "layers": [{"symbol": ""}, {"name": "t", "text": {"text": "a", "size": "huge"},
                            "keys": [{"frame": 1, "ease": "wobble"}, {"frame": 2, "x": 4}]}]}
      },
      "bitmaps": {"Empty": {"width": 0, "height": 5}}
    })",
                                         R"({"colors": {"panel": "#102030"}})");
    ASSERT_TRUE(lib->hasSymbol("Good"));
    ASSERT_TRUE(lib->hasSymbol("Bad"));
    EXPECT_EQ(lib->symbol("Bad")->totalFrames, 5);  // stretched to its last label, logged
    EXPECT_EQ(lib->symbol("Bad")->layers.size(), 1u);
    EXPECT_FALSE(lib->hasBitmap("Empty"));
    for (const char* part :
         {"\"Good\": layer 1: unknown colour \"nocolour\"", "\"Bad\": \"frames\" is less than",
          "actions on a bad frame \"x\"", "unknown frame action \"jump\"", "a bitmap or symbol layer without a name",
          "unknown text size \"huge\"", "unknown ease \"wobble\"", "width and height"})
        EXPECT_TRUE(logs.has(part)) << part;
    EXPECT_EQ(*lib->style().color("panel"), 0x102030u);  // the style text overrides the built-in colour
    EXPECT_EQ(lib->style().categoryColor(2), *lib->style().color("shop"));

    logs.lines.clear();
    auto broken = rt::ClipLibrary::fromJson("{ not json");
    EXPECT_TRUE(broken->symbolNames().empty());
    EXPECT_TRUE(logs.has("not a JSON object"));
}

TEST(ClipLibraryTest, BitmapAssetsAreDrawnOnceAndShared) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({
      "symbols": {"Icon": {"layers": [{"name": "pic", "bitmap": "Dot", "x": 5}]}},
      "bitmaps": {"Dot": {"width": 8, "height": 8, "shapes": [{"rect": [0, 0, 4, 8], "fill": "#FF0000"}]}}
    })");
    auto dot = lib->bitmap("Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getPixel32(1, 4), 0xFFFF0000u);
    EXPECT_EQ(dot->getPixel32(6, 4), 0x00000000u);  // transparent where nothing is drawn
    EXPECT_EQ(lib->bitmap("Dot"), dot);
    auto pic = std::dynamic_pointer_cast<rt::Bitmap>(lib->create("Icon")->child("pic"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->bitmapData(), dot);
    EXPECT_DOUBLE_EQ(pic->x(), 5);
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_EQ(lib->bitmap("Nope"), nullptr);
    EXPECT_TRUE(logs.has("no bitmap \"Nope\""));
}

TEST(ClipLibraryTest, SymbolsNestedInThemselvesStop) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({"symbols": {"Loop": {"layers": [{"name": "me", "symbol": "Loop"}]}}})");
    auto clip = lib->create("Loop");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(logs.has("nested in itself"));
}

}  // namespace
