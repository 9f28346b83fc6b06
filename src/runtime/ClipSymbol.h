#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClipShape.h"
#include "runtime/Ease.h"
#include "runtime/TextFieldAutoSize.h"
#include "runtime/TextFieldType.h"
#include "runtime/TextFormat.h"

namespace rt {

/// The data of one clip of the art library: its timeline (frames from 1, labels, declared frame
/// actions) and its layers, each holding one element (shapes, a bitmap, a text field or an instance
/// of another symbol) that exists on a range of frames with a transform per key frame.
struct ClipSymbol {
    /// The transform of a layer's element on one frame.
    struct Transform {
        double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
        bool visible = true;
        bool operator==(const Transform&) const = default;
    };
    /// A key frame of a layer: the members it sets (the others carry over from the key before).
    struct Key {
        int frame = 1;
        std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
        std::optional<bool> visible;
        Ease::Fn ease = nullptr;  ///< Interpolate towards the next key with this curve; nullptr holds still.
    };
    /// A text field element.
    struct Text {
        std::string content;  ///< Plain text, or markup when `html`.
        bool html = false;
        double width = 100, height = 20;
        TextFormat format;  ///< Fully set (style defaults filled in).
        bool wordWrap = false, multiline = false;
        TextFieldAutoSize autoSize = TextFieldAutoSize::None;
        TextFieldType type = TextFieldType::Dynamic;
    };
    enum class Kind { Empty, Shapes, Bitmap, Text, Symbol };
    /// One layer: one element on frames from..to.
    struct Layer {
        std::string name;  ///< Instance name ("" for none).
        Kind kind = Kind::Empty;
        std::vector<ClipShape> shapes;  ///< Kind::Shapes.
        std::string ref;                ///< Kind::Bitmap: bitmap asset; Kind::Symbol: symbol name.
        Text text;                      ///< Kind::Text.
        int from = 1, to = 0;           ///< Frames on which the element exists (to 0: up to the last).
        std::vector<Key> keys;          ///< Sorted by frame; at least one.
        std::optional<bool> mouseEnabled, mouseChildren;

        /// Whether the element exists on `frame` of a timeline of `total` frames.
        bool existsAt(int frame, int total) const { return frame >= from && frame <= (to > 0 ? to : total); }
        /// The element's transform on `frame` (interpolated between key frames).
        Transform transformAt(int frame) const;
    };
    /// A declared frame action, run when the playhead enters its frame.
    struct Action {
        enum class Verb { Stop, Play, Hide, Show, Remove, GotoAndPlay, GotoAndStop, Alpha, X, Y, Mouse };
        Verb verb = Verb::Stop;
        std::string target;  ///< "" this clip, "parent", or a dotted path of child names ("_in.tfMC").
        std::string label;   ///< Goto by label when not empty.
        int frame = 0;       ///< Goto by number otherwise.
        double value = 0;    ///< Alpha, X, Y; Mouse: 0 off, 1 on.
    };
    /// A frame label.
    struct Label {
        std::string name;
        int frame = 1;
    };

    std::string name;       ///< Asset name.
    std::string className;  ///< Registered C++ class, or "".
    int totalFrames = 1;
    std::vector<Label> labels;                   ///< In timeline order.
    std::map<int, std::vector<Action>> actions;  ///< By frame.
    std::vector<Layer> layers;                   ///< Bottom first.
};

/// A bitmap asset: a picture drawn once from shapes, or read from a PNG file.
struct ClipBitmapSpec {
    int width = 0, height = 0;      ///< Size of a drawn picture.
    std::vector<ClipShape> shapes;  ///< What is drawn.
    std::string symbol;             ///< A symbol whose first frame is drawn over the shapes (texts included).
    std::string file;               ///< A PNG file, relative to the library's folder, instead.
};

}  // namespace rt
