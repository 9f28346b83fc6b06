#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClipInit.h"
#include "runtime/ClipSymbol.h"
#include "runtime/Sprite.h"

namespace rt {

class TextField;

/// A sprite with a timeline of numbered frames (from 1) built from a clip symbol: labels in timeline
/// order, children that exist on some frames only, per-frame transforms (interpolated between key
/// frames), frame actions declared in the data (stops and the like) and frame scripts added by code.
///
/// Frame order: the stage advances every playing clip in frame step 3 (constructing the new frame's
/// children) and runs the scripts of the frames entered in step 5. A goto enters its frame at once
/// and runs that frame's script at once; a goto to the frame already shown runs nothing. A clip runs
/// its first frame's script before its timeline first advances. At the last frame a playing clip
/// goes on at frame 1. Missing labels and children are logged errors and change nothing.
class MovieClip : public Sprite {
public:
    /// A frame label.
    using FrameLabel = ClipSymbol::Label;

    /// An empty clip of one frame (made in code, or standing in for missing art).
    MovieClip();
    /// A clip of `init.symbol`; the children of frame 1 exist when a subclass constructor body runs.
    explicit MovieClip(const ClipInit& init);
    ~MovieClip() override;

    /// The asset name of the symbol ("" for a clip made in code).
    const std::string& symbolName() const;
    /// The frame shown, from 1.
    int currentFrame() const { return frame_; }
    /// Number of frames.
    int totalFrames() const;
    /// True while the timeline plays.
    bool isPlaying() const { return playing_; }
    /// The labels in timeline order.
    const std::vector<FrameLabel>& currentLabels() const;
    /// The label of the current frame or the nearest one before it; "" when there is none.
    std::string currentLabel() const;
    /// The label of exactly the current frame; "" when it has none.
    std::string currentFrameLabel() const;
    /// The frame of `label`; 0 (and a logged error) when the clip has no such label.
    int frameOfLabel(const std::string& label) const;

    /// Plays from the current frame.
    void play();
    /// Stops on the current frame.
    void stop();
    /// Goes to `frame` (clamped to 1..totalFrames) and plays.
    void gotoAndPlay(int frame);
    /// Goes to the frame of `label` and plays; a missing label is logged and changes nothing.
    void gotoAndPlay(const std::string& label);
    /// Goes to `frame` (clamped) and stops.
    void gotoAndStop(int frame);
    /// Goes to the frame of `label` and stops; a missing label is logged and changes nothing.
    void gotoAndStop(const std::string& label);
    /// Goes to the next frame and stops (stays on the last one).
    void nextFrame();
    /// Goes to the previous frame and stops (stays on the first one).
    void prevFrame();
    /// Sets the code's script of `frame` (replacing the one before; an empty function removes it).
    /// It runs after the frame's declared actions.
    void addFrameScript(int frame, std::function<void()> script);

    /// The descendant at a dotted path of names ("_in.in_txt"); nullptr (and a logged error) when missing.
    std::shared_ptr<DisplayObject> child(const std::string& path) const;
    /// The clip at `path`; a detached empty stand-in (and a logged error) when missing or not a clip.
    std::shared_ptr<MovieClip> clip(const std::string& path) const;
    /// The text field at `path`; a detached stand-in (and a logged error) when missing or not a text field.
    std::shared_ptr<TextField> textField(const std::string& path) const;
    /// The descendant at `path` without logging; nullptr when missing.
    std::shared_ptr<DisplayObject> findChild(const std::string& path) const;

    void advanceTimeline() override;
    void runFrameScripts() override;

private:
    void go(int frame, bool play, const char* op);
    void go(const std::string& label, bool play, const char* op);
    // Shows `frame`: builds, removes and moves the timeline's children.
    void enter(int frame);
    void syncLayer(size_t index);
    void runScript();
    // Tells the frame walks whether this clip has a frame to advance to or a script to run.
    void noteFrameWork();
    void runAction(const ClipSymbol::Action& a);
    std::string describe() const;

    std::shared_ptr<const ClipSymbol> symbol_;
    std::shared_ptr<const ClipLibrary> library_;
    // The element of each layer while it exists (nullptr otherwise), and the transform last given to it.
    std::vector<std::shared_ptr<DisplayObject>> elements_;
    std::vector<std::optional<ClipSymbol::Transform>> applied_;
    // An unnamed shape layer's element, kept while the playhead is outside the layer's range: an
    // animation's pictures come back as the same shapes, so the pictures the renderer keeps of them
    // are shown again instead of their vectors being drawn every time.
    std::vector<std::shared_ptr<DisplayObject>> parked_;
    std::map<int, std::function<void()>> scripts_;
    int frame_ = 1;
    bool playing_ = true;
    bool scriptPending_ = true;  // the current frame's script has not run yet
    bool started_ = false;       // the clip has run a frame script (it may advance from now on)
    int depth_ = 0;              // nesting of scripts that go to other frames
};

}  // namespace rt
