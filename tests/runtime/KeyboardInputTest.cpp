/*
 * Checks typing into text fields from the press that gives a field the focus to the caret drawn on
 * screen. Pointer and keyboard input are built on the same stage: a press sets the stage's focus,
 * and text and keys then edit the field that holds it. The tests therefore press first and type
 * afterwards. Further cases cover fields that are hidden or taken off the stage, and clip data
 * with an unknown text type.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/ClipLibrary.h"
#include "runtime/KeyboardInput.h"
#include "runtime/MovieClip.h"
#include "runtime/PointerInput.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "support/LogCapture.h"

using namespace rt;
using Key = KeyboardInput::Key;

namespace {

// A form from clip data: two input fields (one multiline) and a label, each 200 x 40.
const char* kForm = R"({"symbols": {"Form": {"layers": [
  {"name": "code_txt", "x": 20, "y": 20, "text": {"text": "", "type": "input", "width": 200, "height": 40,
   "size": 24, "color": "#FF0000", "align": "center"}},
  {"name": "note_txt", "x": 20, "y": 80, "text": {"text": "", "type": "input", "width": 200, "height": 40,
   "multiline": true}},
  {"name": "label_txt", "x": 20, "y": 140, "text": {"text": "label", "width": 200, "height": 40}}]}}})";

// The pointer and keyboard inputs are built from a reference to the stage, so stage_ has to stay
// declared before them: it is then created first and destroyed last.
class KeyboardInputTest : public ::testing::Test {
protected:
    KeyboardInputTest()
        : lib_(ClipLibrary::fromJson(kForm)), stage_(std::make_shared<Stage>()), pointer_(*stage_), keys_(*stage_) {
        form_ = stage_->add(lib_->create("Form"));
        code_ = form_->textField("code_txt");
        note_ = form_->textField("note_txt");
        label_ = form_->textField("label_txt");
    }
    // The tests press at y 40, 100 and 160, the middle heights of the code, note and label fields,
    // which start at 20, 80 and 140 and are 40 high.
    void press(double x, double y) {
        pointer_.mouseDown(x, y);
        pointer_.mouseUp(x, y);
    }
    std::shared_ptr<ClipLibrary> lib_;
    std::shared_ptr<Stage> stage_;
    PointerInput pointer_;
    KeyboardInput keys_;
    std::shared_ptr<MovieClip> form_;
    std::shared_ptr<TextField> code_, note_, label_;
};

}  // namespace

TEST_F(KeyboardInputTest, APressFocusesAnInputFieldAndTypingEditsItAtTheCaret) {
    EXPECT_EQ(code_->type(), TextFieldType::Input);
    EXPECT_EQ(label_->type(), TextFieldType::Dynamic);
    keys_.text("lost");  // nothing has the focus
    press(100, 160);     // a label takes no typing
    keys_.text("lost");
    EXPECT_EQ(label_->text(), "label");
    EXPECT_EQ(stage_->focus(), nullptr);

    press(100, 40);
    EXPECT_EQ(stage_->focus(), code_);
    const struct {
        const char* what;
        std::string text;  // typed, or empty for `key`
        Key key;
        const char* field;
        int caret;
    } steps[] = {
        {"typed", "Ab3d", Key::End, "Ab3d", 4},
        {"composed by an input method", "引き継ぎ", Key::End, "Ab3d引き継ぎ", 8},
        {"one character back", "", Key::Backspace, "Ab3d引き継", 7},
        {"control characters and a line break dropped", "\x01\n\x7F", Key::End, "Ab3d引き継", 7},
        {"home", "", Key::Home, "Ab3d引き継", 0},
        {"backspace at the start", "", Key::Backspace, "Ab3d引き継", 0},
        {"delete", "", Key::Delete, "b3d引き継", 0},
        {"right", "", Key::Right, "b3d引き継", 1},
        {"typed inside", "x", Key::End, "bx3d引き継", 2},
        {"end", "", Key::End, "bx3d引き継", 7},
        {"delete at the end", "", Key::Delete, "bx3d引き継", 7},
        {"right at the end", "", Key::Right, "bx3d引き継", 7},
        {"left", "", Key::Left, "bx3d引き継", 6},
    };
    // The steps build on each other: a row starts with the text and caret the row before left, so
    // their order matters. The caret counts characters, not bytes: four Latin and four Japanese
    // characters give 8, though they take 16 bytes in UTF-8.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // An empty text marks a key step. In the typed rows the key is a filler and is not sent.
        if (s.text.empty())
            keys_.key(s.key);
        else
            keys_.text(s.text);
        EXPECT_EQ(code_->text(), s.field);
        EXPECT_EQ(code_->caretIndex(), s.caret);
    }
    // The caret stood at 6, which would lie beyond the end of the new four-character text.
    code_->setText("9z8Y");  // set by code (a paste button): the caret goes to the end
    EXPECT_EQ(code_->caretIndex(), 4);

    press(100, 100);  // the multiline field keeps line breaks
    keys_.text("a\nb");
    EXPECT_EQ(note_->text(), "a\rb");
    EXPECT_EQ(code_->text(), "9z8Y");
    EXPECT_EQ(KeyboardInput::keyNamed("Delete"), Key::Delete);
    EXPECT_EQ(KeyboardInput::keyNamed("Enter"), std::nullopt);
}

TEST_F(KeyboardInputTest, AHiddenOrRemovedFieldTakesNoTyping) {
    press(100, 40);
    form_->setVisible(false);
    // Hiding the form leaves the focus where it is but gives the keyboard no target. The "a" is
    // dropped, not kept for later: once the form is shown again, "b" arrives without a new press
    // and is the whole text.
    keys_.text("a");
    EXPECT_EQ(keys_.target(), nullptr);
    form_->setVisible(true);
    keys_.text("b");
    EXPECT_EQ(code_->text(), "b");
    // The form sits at the stage's origin, so the bounds equal the numbers in the clip data.
    EXPECT_EQ(keys_.targetBounds(), Rectangle(20, 20, 200, 40));

    // Taken off the stage, the field loses the focus for good: shown again, it waits for a press.
    stage_->removeChild(form_.get());
    EXPECT_EQ(stage_->focus(), nullptr);
    stage_->addChild(form_);
    keys_.text("c");
    EXPECT_EQ(code_->text(), "b");
}

TEST_F(KeyboardInputTest, TheFocusedFieldShowsItsCaret) {
    stage_->setScaleMode(StageScaleMode::NoScale);
    stage_->setWindowSize(240, 200);
    stage_->setColor(0xFFFFFF);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 200);
    // Red pixels on the code field's row (the caret, or the text).
    auto redOnRow = [&] {
        Renderer::renderStage(*stage_, surface);
        // Cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(surface);
        const unsigned char* d = cairo_image_surface_get_data(surface);
        // The stride is in bytes, so the offset is added before the cast. Row 35 crosses the code
        // field, which spans 20 to 60. An ARGB32 pixel is one native 32-bit value, and the mask
        // used below drops its alpha.
        const auto* row = reinterpret_cast<const uint32_t*>(d + 35 * cairo_image_surface_get_stride(surface));
        std::vector<int> xs;
        for (int x = 0; x < 240; ++x)
            if ((row[x] & 0xFFFFFF) == 0xFF0000) xs.push_back(x);
        return xs;
    };
    EXPECT_TRUE(redOnRow().empty());
    press(100, 40);
    const auto caret = redOnRow();  // an empty centred field: the caret in the middle
    // Fatal, because front and back must not be called on an empty vector.
    ASSERT_FALSE(caret.empty());
    // The field starts at 20 and is 200 wide, so its middle is 20 + 100 = 120. It holds no text,
    // so the red pixels can only be the caret, drawn in the field's text colour.
    EXPECT_NEAR(caret.front(), 120, 2);
    EXPECT_LE(caret.back() - caret.front(), 2);
    // The label takes no typing, so pressing it ends the code field's focus and the caret
    // disappears.
    press(100, 160);
    EXPECT_TRUE(redOnRow().empty());
    cairo_surface_destroy(surface);
}

TEST(KeyboardInputClipsTest, AnUnknownTextTypeIsLogged) {
    // Opened before the data is loaded, so the message is caught whether it is logged on loading
    // or on creating the clip.
    testsupport::LogCapture logs;
    auto lib = ClipLibrary::fromJson(R"({"symbols": {"Odd": {"layers": [
      {"name": "odd_txt", "text": {"text": "", "type": "password"}}]}}})");
    // An unknown type falls back to Dynamic, so the field still exists but takes no typing. The
    // message counts layers from 1.
    EXPECT_EQ(lib->create("Odd")->textField("odd_txt")->type(), TextFieldType::Dynamic);
    EXPECT_TRUE(logs.has("\"Odd\": layer 1: unknown text type \"password\""));
}
