/*
 * Checks static helpers of Utility and MyUtil on small objects built by hand: walks over nested
 * clips, depth sorting, bitmap slicing, brightness, table parsing and deep copies. These tests
 * need no running application. The link and share tests do, so they use a fixture based on AppTest
 * and read the results back from the recorded browser requests, the text field and the clipboard.
 * Browser requests and the current device profile are held statically, so the tests that touch
 * them also reset them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/MyUtil.h"
#include "app/Utility.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Browser.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clipboard.h"
#include "runtime/DeviceProfile.h"
#include "runtime/HttpForm.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"

using city::MyUtil;
using city::Utility;

namespace {

// "Outer" holds the nested clip "inner" on every one of its three frames.
const char* kArt = R"({
  "symbols": {
    "Outer": {"frames": 3, "layers": [{"name": "inner", "symbol": "Inner"}]},
    "Inner": {"frames": 3, "layers": [{"name": "dot", "shapes": [{"circle": [0, 0, 2]}]}]}
  }
})";

// A clip tree: outer > inner (clip), and outer > box (plain sprite) > hidden (clip).
struct ClipTree {
    std::shared_ptr<rt::ClipLibrary> lib = rt::ClipLibrary::fromJson(kArt);
    std::shared_ptr<rt::MovieClip> outer = lib->create("Outer");
    std::shared_ptr<rt::MovieClip> inner = outer->clip("inner");
    std::shared_ptr<rt::MovieClip> hidden = lib->create("Inner");
    // hidden gets a plain sprite as its parent, so a walk that descends only through clips never
    // meets it. The tests use it to detect a walk that goes too far.
    ClipTree() {
        auto box = outer->add(std::make_shared<rt::Sprite>());
        box->addChild(hidden);
    }
};

// A child whose height is `h` (a bitmap 1 pixel wide) at `y`.
std::shared_ptr<rt::DisplayObject> tall(double y, int h) {
    auto b = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(1, h));
    b->setY(y);
    return b;
}

std::vector<rt::DisplayObject*> order(const rt::DisplayObjectContainer& c) {
    std::vector<rt::DisplayObject*> out;
    for (const auto& k : c.children()) out.push_back(k.get());
    return out;
}

}  // namespace

TEST(ClipTreeWalk, ReachesNestedClipsButNotClipsInsidePlainContainers) {
    ClipTree t;
    Utility::toAllStop(*t.outer);
    EXPECT_FALSE(t.outer->isPlaying());
    EXPECT_FALSE(t.inner->isPlaying());
    EXPECT_TRUE(t.hidden->isPlaying());

    // Stopped by hand first, because a clip that was still playing could not show whether
    // toAllPlay had skipped it.
    t.hidden->stop();
    Utility::toAllPlay(*t.outer);
    EXPECT_TRUE(t.outer->isPlaying());
    EXPECT_TRUE(t.inner->isPlaying());
    EXPECT_FALSE(t.hidden->isPlaying());

    // The frames go from 1 to 2 to 3, and the third call has nowhere further to go. The clips were
    // playing before, so the checks below also show that the walk stops them.
    Utility::gotoNextAll(*t.outer);
    Utility::gotoNextAll(*t.outer);
    Utility::gotoNextAll(*t.outer);  // the last frame stays
    for (const auto* mc : {t.outer.get(), t.inner.get()}) {
        EXPECT_EQ(mc->currentFrame(), 3);
        EXPECT_FALSE(mc->isPlaying());
    }
    EXPECT_EQ(t.hidden->currentFrame(), 1);

    Utility::toAllFramePlay(*t.outer, 2);
    EXPECT_EQ(t.inner->currentFrame(), 2);
    EXPECT_TRUE(t.inner->isPlaying());
    Utility::toAllFrameStop(*t.outer, 1);
    EXPECT_EQ(t.inner->currentFrame(), 1);
    EXPECT_FALSE(t.inner->isPlaying());
    // The inner layer spans all three frames, so moving outer between them must keep the same
    // child. If a jump replaced it, t.inner would be a detached clip and the checks above would
    // say nothing about the tree.
    EXPECT_EQ(t.outer->clip("inner").get(), t.inner.get());  // the walk went into the same child
}

TEST(ClipTreeWalk, EmptiesAndDisablesContainers) {
    ClipTree t;
    // Despite the name, this turns mouse input off, both for the container and for its children.
    Utility::toEnabled(*t.outer);
    EXPECT_FALSE(t.outer->mouseEnabled());
    EXPECT_FALSE(t.outer->mouseChildren());
    Utility::removeChildAll(*t.outer);
    EXPECT_EQ(t.outer->numChildren(), 0);
    EXPECT_EQ(t.inner->parent(), nullptr);
}

TEST(DepthSort, CentreKeyTakesTheNotedPositionsAndSkipsObjectsOffTheDisplay) {
    rt::Sprite field;
    auto bg = field.addChild(std::make_shared<rt::Sprite>());
    // y order would be c, b, a; y - height / 2 gives c (30), a (50), b (60).
    auto a = field.addChild(tall(100, 100));
    auto b = field.addChild(tall(60, 0));
    auto c = field.addChild(tall(40, 20));
    auto top = field.addChild(std::make_shared<rt::Sprite>());
    auto off = tall(0, 0);  // listed, but not on the display
    // a, b and c hold indexes 1, 2 and 3, which are dealt out again in key order: c, a, b. off has
    // the smallest key, 0, but holds no index, so it must neither take one nor be added. The
    // unlisted bg and top keep 0 and 4.
    Utility::sortYEXCENTER({a, off, b, c}, field);
    EXPECT_EQ(order(field), (std::vector<rt::DisplayObject*>{bg.get(), c.get(), a.get(), b.get(), top.get()}));
    EXPECT_EQ(off->parent(), nullptr);

    // Listed objects apart from each other swap only the places they held.
    Utility::sortYEXCENTER({b, bg}, field);  // keys 60 and 0
    // bg at index 0 and b at index 3 already stand in key order, so nothing moves.
    EXPECT_EQ(order(field), (std::vector<rt::DisplayObject*>{bg.get(), c.get(), a.get(), b.get(), top.get()}));
    Utility::sortYEXCENTER({top, c}, field);  // keys 0 and 30: top goes to c's place, c to top's
    EXPECT_EQ(order(field), (std::vector<rt::DisplayObject*>{bg.get(), top.get(), a.get(), b.get(), c.get()}));
}

TEST(DepthSort, PlainYSortsEndInKeyOrder) {
    // Keys 3, 1, 0, 2: the second object already stands where it ends, but only after the first move.
    for (auto sort : {&Utility::sortY, &Utility::sortYEX}) {
        rt::Sprite field;
        Utility::ObjectList list;
        // Moving the object with key 0 to the front pushes the one with key 1 from index 1 to 2. A
        // sort that relied on indexes noted before that move would wrongly leave it there.
        for (double y : {3, 1, 0, 2}) list.push_back(field.addChild(tall(y, 50)));
        sort(list, field);
        EXPECT_EQ(order(field),
                  (std::vector<rt::DisplayObject*>{list[2].get(), list[1].get(), list[3].get(), list[0].get()}));
    }
}

TEST(Slicers, CutTilesRowByRowAtTheirOffsets) {
    rt::BitmapData src(8, 6, true, 0x00000000);
    // Red holds x and green holds y, so each pixel tells where it was cut from. Tile 5 is column
    // 1, row 1, placed at (2,3); its pixel (1,2) must equal source pixel (3,5), 0xFF030500.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) src.setPixel32(x, y, 0xFF000000u | uint32_t(x << 16) | uint32_t(y << 8));
    const Utility::Tiles tiles = Utility::bitmapSlicer(src, 4, 2);
    ASSERT_EQ(tiles.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const auto& t = tiles[size_t(i)];
        const int col = i % 4, row = i / 4;
        EXPECT_EQ(t->x(), col * 2);
        EXPECT_EQ(t->y(), row * 3);
        EXPECT_TRUE(t->smoothing());
        ASSERT_EQ(t->bitmapData()->width(), 2);
        ASSERT_EQ(t->bitmapData()->height(), 3);
        EXPECT_TRUE(t->bitmapData()->transparent());
        EXPECT_EQ(t->bitmapData()->getPixel32(1, 2), src.getPixel32(col * 2 + 1, row * 3 + 2));
    }
    // Sizes that do not divide evenly drop the remainder; counts below 1 give no tiles.
    EXPECT_EQ(Utility::bitmapSlicer(rt::BitmapData(9, 6), 4, 4)[15]->bitmapData()->width(), 2);
    EXPECT_TRUE(Utility::bitmapSlicer(src, 0, 2).empty());

    // mcSlicer ignores the object's own transform and clips to the rectangle.
    rt::Shape shape;
    shape.setX(100);
    shape.graphics().beginFill(0xFF0000);
    shape.graphics().drawRect(0, 0, 4, 20);
    // The 8 x 8 area becomes four 4 x 4 tiles, and the 4-wide rectangle fills the left two, parts
    // 0 and 2. If the x of 100 were applied, the drawing would fall outside the area and every
    // tile would be empty.
    const Utility::Tiles parts = Utility::mcSlicer(shape, 8, 8, 2, 2);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0]->bitmapData()->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(parts[2]->bitmapData()->getPixel32(1, 3), 0xFFFF0000u);
    EXPECT_EQ(parts[1]->bitmapData()->getPixel32(1, 1), 0u);
}

TEST(BitmapHelpers, ResizeAndClipSnapshot) {
    rt::BitmapData src(4, 2, true, 0x8000FF00);
    auto big = MyUtil::createReSizeBitmapData(src, 2.5);
    EXPECT_EQ(big->width(), 10);
    EXPECT_EQ(big->height(), 5);
    EXPECT_TRUE(big->transparent());

    rt::Shape shape;
    shape.graphics().beginFill(0x0000FF);
    shape.graphics().drawRect(10, 10, 5, 5);
    // The 10 x 10 area is drawn at scale 2, so the 5-unit square covers pixels 0 to 9 each way and
    // (9,9) is its last filled corner.
    auto snap = MyUtil::movieClipToBitmapData(shape, 10, 10, 10, 10, 2);
    EXPECT_EQ(snap->width(), 20);
    EXPECT_FALSE(snap->transparent());
    EXPECT_EQ(snap->getPixel32(9, 9), 0xFF0000FFu);    // (10,10)-(15,15) moved to 0..5, scaled to 0..10
    EXPECT_EQ(snap->getPixel32(12, 12), 0xFF000000u);  // black outside
}

TEST(MeidoChange, SetsTheBrightnessTransformAndKeepsAlpha) {
    struct Case {
        double lightness, multiplier, offset;
    };
    // The multiplier is 1 minus the absolute lightness, and only positive values add an offset of
    // lightness times 255: 0.2 gives 0.8 and 51, while -0.3 gives 0.7 and 0.
    for (const Case c : {Case{-0.3, 0.7, 0}, Case{0.2, 0.8, 51}, Case{0, 1, 0}}) {
        rt::Sprite s;
        s.setAlpha(0.5);
        MyUtil::meidoChange(s, c.lightness);
        const rt::ColorTransform& ct = s.colorTransform();
        for (double m : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier}) EXPECT_DOUBLE_EQ(m, c.multiplier);
        for (double o : {ct.redOffset, ct.greenOffset, ct.blueOffset}) EXPECT_DOUBLE_EQ(o, c.offset);
        EXPECT_EQ(ct.alphaMultiplier, 0.5);
    }
}

TEST(TextFieldParsing, SplitsAtCarriageReturnsAndTrims) {
    rt::TextField tf;
    tf.setText("  1\t2\n\tx\t y |\n\nlost");
    const city::TextTable t = MyUtil::textFieldToArrayArray(tf, "\t");
    ASSERT_EQ(t.size(), 3u);  // the blank line ends the table
    // Rows and cells count from 1; index 0 is a filler, which is why two rows give a size of 3.
    // The closing | and the blank before it are cut from the last cell.
    EXPECT_EQ(t[1], (std::vector<std::string>{"", "1", "2"}));
    EXPECT_EQ(t[2], (std::vector<std::string>{"", "x", " y"}));  // each line trimmed, tabs included

    tf.setText(" a\tb\t\tc \n");
    // In the one-line form an empty cell ends the list, so c is dropped.
    EXPECT_EQ(MyUtil::textFieldToArray(tf, "\t"), (std::vector<std::string>{"", "a", "b"}));
}

TEST(ValueClone, CopiesToAnyDepth) {
    rt::Value src = rt::Value::array({rt::Value::object({{"a", rt::Value::array({1, "x"})}}), rt::Value::date(5)});
    rt::Value copy = Utility::clone(src);
    EXPECT_EQ(copy, src);
    // This writes three levels down; a copy that shared its inner containers with the source would
    // now read 9 instead of 1.
    src[0]["a"][0] = 9;
    EXPECT_EQ(copy[0]["a"][0].toInt(), 1);
}

TEST(Language, ChecksForJapanese) {
    rt::DeviceProfile p = rt::DeviceProfile::desktop();
    p.language = "ja";
    rt::DeviceProfile::setCurrent(p);
    EXPECT_TRUE(MyUtil::checkJP());
    p.language = "en";
    rt::DeviceProfile::setCurrent(p);
    EXPECT_FALSE(MyUtil::checkJP());
    // The profile applies to the whole process, so the desktop one is put back for the tests that
    // run later.
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::desktop());
}

class LinkTest : public testsupport::AppTest {
protected:
    LinkTest() { rt::Browser::clearRequested(); }
    ~LinkTest() override { rt::Browser::clearRequested(); }
};

TEST_F(LinkTest, OpensTheAppServerPagesWithEncodedTexts) {
    MyUtil::_review();
    EXPECT_TRUE(rt::Browser::requested().empty());  // no application object yet
    start();
    MyUtil::_review();
    // The ampersand has to be encoded, or it would end in_msg and begin another query parameter.
    MyUtil::_line("街&1");
    MyUtil::_fb("a b");
    MyUtil::_line_friend();
    MyUtil::_tw_kidou();
    const std::string host = "https://127.0.0.1:9";
    EXPECT_EQ(rt::Browser::requested(),
              (std::vector<std::string>{
                  host + "/api_v1/review.php?app_id=106",
                  host + "/api_v1/line_ver2.php?in_msg=" +
                      rt::HttpForm::percentEncode("ポルカモア\n街&1\nアプリ→" + host + "/qm-city"),
                  host + "/api_v1/fb.php?app_id=106&fb_ins=1&in_msg=a%20b",
                  host + "/qm-friend?106-banner",
                  "twitter://post?message=",
              }));
}

TEST_F(LinkTest, ShareTextGoesToTheClipboardWithALineFeed) {
    start();
    rt::TextField tf;
    MyUtil::setShare(tf, "");
    // An empty message adds no blank line between the title and the link.
    EXPECT_EQ(tf.text(), "ポルカモア\rアプリ→https://127.0.0.1:9/qm-city\r");
    MyUtil::setShare(tf, "人口100人");
    MyUtil::copyShare(tf);
    // Only the first break becomes a line feed; the two later ones stay carriage returns, so
    // converting them all would fail here. The second setShare also replaced the field's earlier
    // text instead of adding to it.
    EXPECT_EQ(rt::Clipboard::text(), "ポルカモア\n人口100人\rアプリ→https://127.0.0.1:9/qm-city\r");
}
