/*
 * Drives a clip's timeline by two routes that meet in enter(), which sets the frame, marks its
 * script pending and brings the child of each layer in line through syncLayer(). On the regular
 * route advanceTimeline() enters the next frame and runFrameScripts() later runs what is still
 * pending; a goto does both at once inside go(). The lists elements_, applied_ and parked_ run
 * parallel to the symbol's layers and are indexed together. Dotted paths, used by frame actions
 * and by the lookup methods alike, are walked by resolve().
 */
#include "runtime/MovieClip.h"

#include <algorithm>

#include "runtime/ClipLibrary.h"
#include "runtime/RtLog.h"
#include "runtime/TextField.h"

namespace rt {

namespace {

// Scripts that go to frames whose scripts go to frames ... are cut off here (a loop in the art).
constexpr int kMaxGotoDepth = 32;

// Gives currentLabels() something lasting to return by reference when the clip has no symbol.
const std::vector<MovieClip::FrameLabel>& noLabels() {
    static const std::vector<MovieClip::FrameLabel> none;
    return none;
}

// Empty parts are kept: "a.b" gives "a" and "b", "a." gives "a" and "", and an empty path gives
// one empty part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const size_t end = dot == std::string::npos ? path.size() : dot;
        parts.push_back(path.substr(start, end - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Walks a dotted path from `from`; "parent" steps up.
DisplayObject* resolve(DisplayObject* from, const std::string& path) {
    DisplayObject* cur = from;
    for (const auto& part : splitPath(path)) {
        // Tested before each step, so a missing name or a "parent" above the top ends the walk
        // instead of being dereferenced.
        if (!cur) return nullptr;
        if (part == "parent") {
            cur = cur->parent();
            continue;
        }
        const DisplayObjectContainer* c = cur->asContainer();
        cur = c ? c->getChildByName(part).get() : nullptr;
    }
    return cur;
}

}  // namespace

MovieClip::MovieClip() {
    // scriptPending_ starts out true, so even this clip of one frame reports work until its script
    // step has run.
    noteFrameWork();
}

MovieClip::MovieClip(const ClipInit& init) : symbol_(init.symbol), library_(init.library) {
    noteFrameWork();
    if (!symbol_) return;
    // All three lists must have their full size before enter(), because syncLayer() indexes them
    // without checking.
    elements_.resize(symbol_->layers.size());
    applied_.resize(symbol_->layers.size());
    parked_.resize(symbol_->layers.size());
    // go() would return early here, since frame_ is already 1. enter() builds the children and
    // leaves the script pending, so no script runs during construction.
    enter(1);
}

MovieClip::~MovieClip() = default;

const std::string& MovieClip::symbolName() const {
    static const std::string none;
    return symbol_ ? symbol_->name : none;
}

int MovieClip::totalFrames() const {
    return symbol_ ? symbol_->totalFrames : 1;
}

const std::vector<MovieClip::FrameLabel>& MovieClip::currentLabels() const {
    return symbol_ ? symbol_->labels : noLabels();
}

std::string MovieClip::currentLabel() const {
    std::string label;
    // The last match wins, which relies on the labels being in timeline order: with labels at
    // frames 1 and 10, frame 5 gives the first and frame 12 the second.
    for (const auto& l : currentLabels())
        if (l.frame <= frame_) label = l.name;
    return label;
}

std::string MovieClip::currentFrameLabel() const {
    for (const auto& l : currentLabels())
        if (l.frame == frame_) return l.name;
    return {};
}

int MovieClip::frameOfLabel(const std::string& label) const {
    for (const auto& l : currentLabels())
        if (l.name == label) return l.frame;
    // Frames count from 1, so 0 is free to mean "not found"; go() does the logging.
    return 0;
}

std::string MovieClip::describe() const {
    std::string d = symbol_ ? "\"" + symbol_->name + "\"" : std::string("(clip without art)");
    if (!name().empty()) d += " named \"" + name() + "\"";
    return d;
}

void MovieClip::play() {
    playing_ = true;
    noteFrameWork();
}
void MovieClip::stop() {
    playing_ = false;
    noteFrameWork();
}
// Must be called after each change to playing_ or scriptPending_, or the frame walks act on an
// outdated answer.
void MovieClip::noteFrameWork() {
    setFrameWork(scriptPending_ || (playing_ && totalFrames() > 1));
}
void MovieClip::gotoAndPlay(int frame) {
    go(frame, true, "gotoAndPlay");
}
void MovieClip::gotoAndPlay(const std::string& label) {
    go(label, true, "gotoAndPlay");
}
void MovieClip::gotoAndStop(int frame) {
    go(frame, false, "gotoAndStop");
}
void MovieClip::gotoAndStop(const std::string& label) {
    go(label, false, "gotoAndStop");
}
void MovieClip::nextFrame() {
    // On the last frame this asks for the frame already shown, so go() only stops the clip.
    go(std::min(frame_ + 1, totalFrames()), false, "nextFrame");
}
void MovieClip::prevFrame() {
    go(std::max(frame_ - 1, 1), false, "prevFrame");
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    if (script)
        scripts_[frame] = std::move(script);
    else
        scripts_.erase(frame);
}

void MovieClip::go(const std::string& label, bool play, const char* op) {
    const int frame = frameOfLabel(label);
    if (frame == 0) {
        logError(std::string("MovieClip ") + describe() + ": " + op + "(\"" + label + "\"): no such label");
        return;
    }
    go(frame, play, op);
}

void MovieClip::go(int frame, bool play, const char* op) {
    auto keep = sharedSelf();  // a script may drop the last reference to this clip
    // Both ends are clamped but only a frame below 1 is logged: in a clip of 10 frames, 15 quietly
    // becomes 10.
    if (frame < 1 || frame > totalFrames()) {
        if (frame < 1) logError(std::string("MovieClip ") + describe() + ": " + op + "(" + std::to_string(frame) + ")");
        frame = std::clamp(frame, 1, totalFrames());
    }
    // Set before the early return below, so gotoAndStop() on the frame already shown still stops
    // the clip.
    playing_ = play;
    noteFrameWork();
    if (frame == frame_) return;  // the frame shown: nothing is entered, nothing runs
    enter(frame);
    // The check comes after enter(), so the frame is shown even at the limit; its script stays
    // pending and can still run from runFrameScripts().
    if (depth_ >= kMaxGotoDepth) {
        logError("MovieClip " + describe() + ": frame scripts go to frames without end; stopped at frame " +
                 std::to_string(frame));
        return;
    }
    ++depth_;
    runScript();
    --depth_;
}

void MovieClip::enter(int frame) {
    frame_ = frame;
    scriptPending_ = true;
    noteFrameWork();
    if (!symbol_) return;
    // Layers go from lowest to highest, so an element being placed finds those below it already in
    // the list.
    for (size_t i = 0; i < symbol_->layers.size(); ++i) syncLayer(i);
}

void MovieClip::syncLayer(size_t i) {
    const ClipSymbol::Layer& layer = symbol_->layers[i];
    auto& element = elements_[i];
    std::shared_ptr<DisplayObject>& parked = parked_[i];
    if (!layer.existsAt(frame_, symbol_->totalFrames)) {
        if (element) {
            // An unnamed shape (no code looks it up) is kept for the layer's next range; anything
            // else is made anew then.
            const bool keep = element->parent() == this && layer.kind == ClipSymbol::Kind::Shapes &&
                              layer.name.empty() && !element->mask() && !element->isMask();
            // An element that code moved to another parent stays there; the clip only lets go of
            // its own reference.
            if (element->parent() == this) removeChild(element.get());
            if (keep) parked = std::move(element);
            element.reset();
            applied_[i].reset();
        }
        return;
    }
    if (!element) {
        // A parked shape that code has since put under another parent is not taken back; a new
        // element is made and the parked reference dropped.
        if (parked && !parked->parent()) {
            element = std::move(parked);
        } else {
            element = library_ ? library_->createElement(layer) : nullptr;
            // The slot stays empty, so creation is tried again the next time this layer is synced
            // within its range.
            if (!element) return;
        }
        parked.reset();
        applied_[i].reset();
        // Above the nearest lower layer's element, else below the nearest upper one's, else on top.
        int index = -1;
        // Elements moved elsewhere by code are skipped. If layers 0 and 2 hold children 0 and 1
        // when layer 1 appears, it gets index 0 + 1 = 1 and layer 2's child ends up above it.
        for (size_t j = i; j-- > 0 && index < 0;)
            if (elements_[j] && elements_[j]->parent() == this) index = getChildIndex(elements_[j].get()) + 1;
        for (size_t j = i + 1; j < elements_.size() && index < 0; ++j)
            if (elements_[j] && elements_[j]->parent() == this) index = getChildIndex(elements_[j].get());
        if (index < 0) index = numChildren();
        addChildAt(element, index);
    }
    if (element->parent() != this) return;  // taken out by code: the timeline leaves it out
    // The timeline sets each property only when its own value for it changes (or the element is new),
    // so what code changed stays unless the timeline animates that very property.
    const ClipSymbol::Transform t = layer.transformAt(frame_);
    // Compares with the timeline's last value, not the element's current one: if the timeline
    // holds x at 10 and code sets 50, the 50 stays until the timeline's own x changes.
    const auto& was = applied_[i];
    if (!was || was->x != t.x) element->setX(t.x);
    if (!was || was->y != t.y) element->setY(t.y);
    if (!was || was->rotation != t.rotation) element->setRotation(t.rotation);
    if (!was || was->scaleX != t.scaleX) element->setScaleX(t.scaleX);
    if (!was || was->scaleY != t.scaleY) element->setScaleY(t.scaleY);
    if (!was || was->alpha != t.alpha) element->setAlpha(t.alpha);
    if (!was || was->visible != t.visible) element->setVisible(t.visible);
    applied_[i] = t;
}

void MovieClip::advanceTimeline() {
    // started_ becomes true in runScript(), which holds the clip on its first frame until that
    // frame's script step has run.
    if (!started_ || !playing_ || totalFrames() <= 1) return;
    // Calls enter() rather than go(), so the scripts wait for runFrameScripts() and the clip keeps
    // playing.
    enter(frame_ >= totalFrames() ? 1 : frame_ + 1);
}

void MovieClip::runFrameScripts() {
    // A goto has normally run its script and cleared the flag by now, so the script does not run a
    // second time.
    if (scriptPending_) runScript();
}

void MovieClip::runScript() {
    auto keep = sharedSelf();
    // Cleared before anything runs, because a nested goto may set it again through enter(), and
    // clearing it afterwards would lose that.
    scriptPending_ = false;
    started_ = true;
    noteFrameWork();
    // Copied because an action may change frame_. If an action on frame 5 goes to frame 9, the
    // scripts of 9 run first, nested, and then the remaining actions and the code script of 5
    // follow.
    const int frame = frame_;
    if (symbol_) {
        auto it = symbol_->actions.find(frame);
        if (it != symbol_->actions.end())
            for (const auto& a : it->second) runAction(a);
    }
    auto it = scripts_.find(frame);
    if (it != scripts_.end() && it->second) {
        auto script = it->second;  // the script may replace itself
        script();
    }
}

void MovieClip::runAction(const ClipSymbol::Action& a) {
    using Verb = ClipSymbol::Action::Verb;
    DisplayObject* target = a.target.empty() ? this : resolve(this, a.target);
    if (!target) {
        logError("MovieClip " + describe() + ": frame " + std::to_string(frame_) + ": no target \"" + a.target + "\"");
        return;
    }
    // Keeps the target alive through the action, since Remove or a script started by a goto may
    // drop its last other reference.
    auto hold = target->sharedSelf();
    auto* clip = dynamic_cast<MovieClip*>(target);
    // Lists the verbs that dereference `clip` in the switch below; a new verb that does so must be
    // added here.
    const bool needsClip =
        a.verb == Verb::Stop || a.verb == Verb::Play || a.verb == Verb::GotoAndPlay || a.verb == Verb::GotoAndStop;
    if (needsClip && !clip) {
        logError("MovieClip " + describe() + ": frame " + std::to_string(frame_) + ": \"" + a.target +
                 "\" is not a clip");
        return;
    }
    switch (a.verb) {
        case Verb::Stop:
            clip->stop();
            break;
        case Verb::Play:
            clip->play();
            break;
        case Verb::GotoAndPlay:
            // A label takes precedence; the frame number counts only when the label is empty.
            if (a.label.empty())
                clip->gotoAndPlay(a.frame);
            else
                clip->gotoAndPlay(a.label);
            break;
        case Verb::GotoAndStop:
            if (a.label.empty())
                clip->gotoAndStop(a.frame);
            else
                clip->gotoAndStop(a.label);
            break;
        case Verb::Hide:
            target->setVisible(false);
            break;
        case Verb::Show:
            target->setVisible(true);
            break;
        case Verb::Remove:
            // A target without a parent is left alone. A timeline child removed here stays out
            // until its layer's range ends, because syncLayer() does not add it back.
            if (auto* p = target->parent()) p->removeChild(target);
            break;
        case Verb::Alpha:
            target->setAlpha(a.value);
            break;
        case Verb::X:
            target->setX(a.value);
            break;
        case Verb::Y:
            target->setY(a.value);
            break;
        case Verb::Mouse:
            // Any value but 0 enables the mouse, and a container's children are switched along
            // with it.
            target->setMouseEnabled(a.value != 0);
            if (auto* c = target->asContainer()) c->setMouseChildren(a.value != 0);
            break;
    }
}

std::shared_ptr<DisplayObject> MovieClip::findChild(const std::string& path) const {
    // The walk needs a non-const start because "parent" and child steps yield mutable objects; it
    // changes nothing itself.
    DisplayObject* found = resolve(const_cast<MovieClip*>(this), path);
    return found ? found->sharedSelf() : nullptr;
}

std::shared_ptr<DisplayObject> MovieClip::child(const std::string& path) const {
    auto found = findChild(path);
    if (!found) logError("MovieClip " + describe() + ": no child \"" + path + "\"");
    return found;
}

std::shared_ptr<MovieClip> MovieClip::clip(const std::string& path) const {
    auto found = findChild(path);
    // Casting a null pointer gives null, so a missing child and one of the wrong type both reach
    // the error below, where `found` tells them apart.
    if (auto c = std::dynamic_pointer_cast<MovieClip>(found)) return c;
    logError("MovieClip " + describe() + ": " +
             (found ? "\"" + path + "\" is not a clip" : "no clip \"" + path + "\""));
    // Callers can use the result without a null check, but each failed call makes a new clip, so
    // nothing set on one carries over to the next.
    return std::make_shared<MovieClip>();
}

std::shared_ptr<TextField> MovieClip::textField(const std::string& path) const {
    auto found = findChild(path);
    if (auto t = std::dynamic_pointer_cast<TextField>(found)) return t;
    logError("MovieClip " + describe() + ": " +
             (found ? "\"" + path + "\" is not a text field" : "no text field \"" + path + "\""));
    return std::make_shared<TextField>();
}

}  // namespace rt
