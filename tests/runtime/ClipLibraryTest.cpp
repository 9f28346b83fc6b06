/*
 * Art and style given as JSON text are loaded into a clip library, and the tests check both what
 * was kept and what was logged. Each test creates its log capture first and then the library,
 * because most faults are reported while the JSON is being read. A refused value falls back to a
 * default or drops its entry, and the message names the symbol or bitmap at fault. The later tests
 * go on to draw bitmaps and create clips, which can log messages of their own.
 */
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
    // A symbol with faults inside it is still registered. The unknown colour in "Good" and the
    // several faults in "Bad" cost only the faulty pieces, not the whole symbol.
    ASSERT_TRUE(lib->hasSymbol("Good"));
    ASSERT_TRUE(lib->hasSymbol("Bad"));
    // "Bad" declares 2 frames but has a label on frame 5, so the count grows to 5 and the label
    // stays reachable.
    EXPECT_EQ(lib->symbol("Bad")->totalFrames, 5);  // stretched to its last label, logged
    // Two layers are written, but the symbol layer without a name is dropped, which leaves only
    // the text layer. That one survives its unknown size and unknown ease.
    EXPECT_EQ(lib->symbol("Bad")->layers.size(), 1u);
    EXPECT_FALSE(lib->hasBitmap("Empty"));
    // The fragments are looked up one by one, so the order of the messages doesn't matter. Layers
    // are numbered from 1 in them: "layer 1" is the first entry of the list.
    for (const char* part :
         {"\"Good\": layer 1: unknown colour \"nocolour\"", "\"Bad\": \"frames\" is less than",
          "actions on a bad frame \"x\"", "unknown frame action \"jump\"", "a bitmap or symbol layer without a name",
          "unknown text size \"huge\"", "unknown ease \"wobble\"", "width and height"})
        EXPECT_TRUE(logs.has(part)) << part;
    EXPECT_EQ(*lib->style().color("panel"), 0x102030u);  // the style text overrides the built-in colour
    // The style text sets only "panel", so "shop" must still have a colour from elsewhere:
    // overriding one colour leaves the others in place.
    EXPECT_EQ(lib->style().categoryColor(2), *lib->style().color("shop"));

    // Emptying the capture makes sure the next check can only match a message from the broken
    // text.
    logs.lines.clear();
    auto broken = rt::ClipLibrary::fromJson("{ not json");
    // Text that can't be parsed gives an empty library rather than a null pointer, so callers can
    // use the result without a check.
    EXPECT_TRUE(broken->symbolNames().empty());
    EXPECT_TRUE(logs.has("not a JSON object"));
}

// Integers of the art outside their range are refused by name, never converted with overflow.
TEST(ClipLibraryTest, OutOfRangeIntegersAreRefusedNamingTheClip) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({
      "symbols": {
        "A": {"frames": 1e10},
        "B": {"frames": 4, "labels": {"far": 3000000000, "near": 2}, "stops": [1e12, 3],
              "actions": {"1": [{"gotoAndStop": 5000000000}]},
              "layers": [{"name": "t", "text": {"text": "a", "size": 1e10}, "from": -1e300, "to": 9e18,
                          "keys": [{"frame": 1e15, "x": 1}]}]},
        "C": {"actions": {"99999999999": ["stop"]}}
      },
      "bitmaps": {"Huge": {"width": 1e10, "height": 4}}
    })");
    ASSERT_TRUE(lib->hasSymbol("A"));
    // The refused count falls back to a single frame and is not clamped to the upper limit.
    EXPECT_EQ(lib->symbol("A")->totalFrames, 1);
    const auto b = lib->symbol("B");
    ASSERT_NE(b, nullptr);
    // Refused numbers must not stretch the timeline: the label at 3000000000 and the stop at 1e12
    // leave the declared 4 frames as they are.
    EXPECT_EQ(b->totalFrames, 4);
    // Only the faulty label goes; its neighbour "near" on frame 2 is kept. Labels are written here
    // as an object, while the first test uses a list of pairs, and both forms are read.
    ASSERT_EQ(b->labels.size(), 1u);
    EXPECT_EQ(b->labels[0].name, "near");
    ASSERT_FALSE(b->layers.empty());
    // A refused "from" or "to" leaves the layer in place with the defaults 1 and 0.
    EXPECT_EQ(b->layers[0].from, 1);
    EXPECT_EQ(b->layers[0].to, 0);
    // The keyframe is kept too, moved to frame 1, instead of being removed along with its bad
    // frame number.
    EXPECT_EQ(b->layers[0].keys.at(0).frame, 1);
    EXPECT_EQ(lib->symbol("C")->totalFrames, 1);
    EXPECT_FALSE(lib->hasBitmap("Huge"));
    for (const char* part :
         {"\"A\": \"frames\" ", "\"B\": label \"far\" ", "\"B\": stop ", "\"B\": layer 1: text size ",
          "\"B\": layer 1: \"from\" ", "\"B\": layer 1: \"to\" ", "\"B\": layer 1: \"frame\" ",
          "\"B\": actions of frame 1: goto frame ", "is not a whole number from 1 to 100000",
          "\"C\": actions on a bad frame \"99999999999\"", "\"Huge\": \"width\" "})
        EXPECT_TRUE(logs.has(part)) << part;
}

// A text box's size and letter spacing are sizes too: out of range they are refused like the others.
TEST(ClipLibraryTest, OutOfRangeTextBoxesAndLetterSpacingAreRefused) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({
      "symbols": {
        "T": {"layers": [{"text": {"text": "a", "width": 3e9, "height": -5, "letterSpacing": 1e10}},
                         {"text": {"text": "b", "width": 4096, "height": 0, "letterSpacing": -4096}}]}
      }
    })");
    const auto t = lib->symbol("T");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->layers.size(), 2u);
    const auto& refused = t->layers[0].text;
    // Each refused size goes back to its own default, 100 wide and 20 high, without affecting the
    // other fields of the text box.
    EXPECT_EQ(refused.width, 100);
    EXPECT_EQ(refused.height, 20);
    // This passes whether the spacing is unset or zero; both mean that 1e10 was not taken over.
    EXPECT_FALSE(refused.format.letterSpacing.value_or(0) != 0);
    const auto& kept = t->layers[1].text;
    EXPECT_EQ(kept.width, 4096);
    // A height of zero and a negative spacing are legal, so the range checks must not be tightened
    // to positive numbers.
    EXPECT_EQ(kept.height, 0);
    EXPECT_EQ(kept.format.letterSpacing, -4096);
    for (const char* part : {"\"T\": layer 1: text \"width\" ", "\"T\": layer 1: text \"height\" ",
                             "\"T\": layer 1: text \"letterSpacing\" "})
        EXPECT_TRUE(logs.has(part)) << part;
}

// Transforms are bounded too (a scale of 1e300 would make bounds no picture can hold), and a number
// written as text is refused with a log line, not passed over.
TEST(ClipLibraryTest, TransformsOutOfRangeAndNumbersGivenAsTextAreRefused) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({
      "symbols": {
        "Far": {"layers": [
          {"name": "a", "x": 1e300, "y": -100001, "scale": 101, "rotation": 3601, "alpha": 1.5,
           "keys": [{"frame": 1, "scale": 1e300, "scaleX": -1e10, "scaleY": 100.5, "alpha": -0.1},
                    {"frame": 2, "x": "12", "rotation": "90", "alpha": true}]},
          {"name": "b", "x": 100000, "y": -100000, "scaleX": -100, "scaleY": 100, "rotation": -3600, "alpha": 0},
          {"name": "t", "text": {"text": "a", "width": "4096", "height": "20", "letterSpacing": "2", "size": true}},
          {"name": "s", "shapes": [{"rect": [0, 0, 4, 4], "radius": "8", "fillAlpha": "0.5", "lineWidth": "3"}],
           "from": "2", "to": "3"}],
          "labels": {"late": "3", "half": 2.5}, "stops": ["4"], "frames": "9",
          "actions": {"1": [{"x": 1e300}, {"y": "4"}, {"alpha": 2}, {"x": -100000}]}}
      },
      "bitmaps": {"B": {"width": "8", "height": 8, "shapes": []}}
    })");
    const auto far = lib->symbol("Far");
    ASSERT_NE(far, nullptr);
    ASSERT_EQ(far->layers.size(), 4u);
    const auto& a = far->layers[0].keys;
    ASSERT_EQ(a.size(), 2u);
    // Both keyframes remain but carry no values. The refused "scale" must set neither scaleX nor
    // scaleY, and the rejected values of the layer itself must not turn up in its keys either.
    for (const auto& k : a) {
        EXPECT_FALSE(k.x || k.y || k.scaleX || k.scaleY || k.rotation || k.alpha) << "frame " << k.frame;
    }
    const auto b = far->layers[1].transformAt(1);
    // Layer "b" sits exactly on the limits, which are inclusive: y of -100000 is kept here, while
    // -100001 is refused in layer "a".
    EXPECT_EQ(b, (rt::ClipSymbol::Transform{100000, -100000, -100, 100, -3600, 0, true}));
    EXPECT_EQ(far->layers[2].text.width, 100);
    EXPECT_EQ(far->layers[3].from, 1);
    EXPECT_EQ(far->layers[3].shapes.at(0).lineWidth, 1);
    // The 2 comes from the keyframe on frame 2 of layer "a". Had the text been converted, the
    // label would have given 3, the stop 4 and the frame count 9.
    EXPECT_EQ(far->totalFrames, 2) << "no label, stop or frame count read from text";
    EXPECT_TRUE(far->labels.empty());
    const auto& acts = far->actions.at(1);
    // Of the four actions on frame 1, three have a refused value and are dropped whole. Only the x
    // of -100000, right on the limit, is left.
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0].value, -100000);
    // Unlike a text box, a bitmap has no default size to fall back on, so a refused width drops
    // the whole asset.
    EXPECT_FALSE(lib->hasBitmap("B"));
    // The messages quote the value in its JSON form, with text in quotation marks, so a change in
    // number formatting breaks these matches. Faults in keyframes are reported under their layer:
    // "scale" 1e+300 comes from a key of layer 1.
    for (const char* part : {"layer 1: \"x\" 1e+300 is not a number from -100000 to 100000",
                             "layer 1: \"y\" -100001 ",
                             "layer 1: \"scale\" 101 is not a number from -100 to 100",
                             "layer 1: \"scale\" 1e+300 ",
                             "layer 1: \"scaleX\" -10000000000.0 ",
                             "layer 1: \"scaleY\" 100.5 ",
                             "layer 1: \"rotation\" 3601 is not a number from -3600 to 3600",
                             "layer 1: \"alpha\" 1.5 is not a number from 0 to 1",
                             "layer 1: \"alpha\" -0.1 ",
                             "layer 1: \"x\" \"12\" is not a number",
                             "layer 1: \"rotation\" \"90\" is not a number",
                             "layer 1: \"alpha\" true is not a number",
                             "layer 3: \"width\" \"4096\" is not a number",
                             "layer 3: \"height\" \"20\" is not a number",
                             "layer 3: \"letterSpacing\" \"2\" is not a number",
                             "layer 4: \"radius\" \"8\" is not a number",
                             "layer 4: \"fillAlpha\" \"0.5\" is not a number",
                             "layer 4: \"lineWidth\" \"3\" is not a number",
                             "layer 4: \"from\" \"2\" is not a number",
                             "layer 4: \"to\" \"3\" is not a number",
                             "\"Far\": label \"late\" \"3\" is not a frame number",
                             "\"Far\": label \"half\" 2.5 is not a frame number",
                             "\"Far\": \"stops\" is not a list of numbers",
                             "\"Far\": \"frames\" \"9\" is not a number",
                             "actions of frame 1: \"x\" 1e+300 ",
                             "actions of frame 1: \"y\" \"4\" is not a number",
                             "actions of frame 1: \"alpha\" 2 ",
                             "\"B\": \"width\" \"8\" is not a number"})
        EXPECT_TRUE(logs.has(part)) << part;
}

TEST(ClipLibraryTest, BitmapAssetsAreDrawnOnceAndShared) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({
      "symbols": {"Icon": {"layers": [{"name": "pic", "bitmap": "Dot", "x": 5}]}},
      "bitmaps": {"Dot": {"width": 8, "height": 8, "shapes": [{"rect": [0, 0, 4, 8], "fill": "#FF0000"}]}}
    })");
    auto dot = lib->bitmap("Dot");
    ASSERT_NE(dot, nullptr);
    // Pixels are read as alpha, red, green, blue from the high byte down. The rectangle covers
    // columns 0 to 3, so x = 1 is opaque red and x = 6 lies outside it.
    EXPECT_EQ(dot->getPixel32(1, 4), 0xFFFF0000u);
    EXPECT_EQ(dot->getPixel32(6, 4), 0x00000000u);  // transparent where nothing is drawn
    // A second request must return the same object, not an equal copy.
    EXPECT_EQ(lib->bitmap("Dot"), dot);
    auto pic = std::dynamic_pointer_cast<rt::Bitmap>(lib->create("Icon")->child("pic"));
    ASSERT_NE(pic, nullptr);
    // A clip built from the symbol shows the very same pixel data as the direct lookup, so drawing
    // into it would change every user of the asset.
    EXPECT_EQ(pic->bitmapData(), dot);
    EXPECT_DOUBLE_EQ(pic->x(), 5);
    // This has to come before the lookup of "Nope", which logs a message on purpose.
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_EQ(lib->bitmap("Nope"), nullptr);
    EXPECT_TRUE(logs.has("no bitmap \"Nope\""));
}

// A picture that carries words draws its symbol's first frame, text included, over its shapes.
TEST(ClipLibraryTest, BitmapAssetsMayDrawASymbolWithItsText) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({
      "symbols": {"Word": {"layers": [{"x": 0, "y": 0, "text": {"text": "■■", "width": 48, "height": 30,
                                                          "size": 20, "color": "#FFFFFF"}}]}},
      "bitmaps": {"Sign": {"width": 48, "height": 30, "shapes": [{"rect": [0, 0, 48, 30], "fill": "#0000FF"}],
                           "symbol": "Word"},
                  "Lost": {"width": 4, "height": 4, "symbol": "Nope"}}
    })");
    auto sign = lib->bitmap("Sign");
    ASSERT_NE(sign, nullptr);
    // Only pure white and pure blue are counted; blended pixels at the edges of the glyphs fall
    // into neither. That is why the checks below use loose lower bounds out of 48 x 30 = 1440
    // pixels, not exact counts.
    int white = 0, blue = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 48; ++x) {
            const uint32_t c = sign->getPixel32(x, y);
            white += c == 0xFFFFFFFFu;
            blue += c == 0xFF0000FFu;
        }
    EXPECT_GT(white, 100) << "the text is drawn";
    EXPECT_GT(blue, 100) << "over the shapes";
    // "Lost" has been loaded by now, yet nothing is logged: its missing symbol is only noticed
    // when the bitmap is asked for.
    EXPECT_TRUE(logs.lines.empty());
    // The missing symbol costs only its part of the picture, and the caller still gets a bitmap.
    EXPECT_NE(lib->bitmap("Lost"), nullptr);
    EXPECT_TRUE(logs.has("bitmap \"Lost\": no symbol \"Nope\""));
}

TEST(ClipLibraryTest, SymbolsNestedInThemselvesStop) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(R"({"symbols": {"Loop": {"layers": [{"name": "me", "symbol": "Loop"}]}}})");
    auto clip = lib->create("Loop");
    // "Loop" contains itself, so creating it without a stop would recurse until the stack ran out.
    // The outer clip is still returned, and the nesting is logged.
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(logs.has("nested in itself"));
}

}  // namespace
