/*
 * Turns the JSON text of one art file into symbols and bitmap specs and adds them to the two maps
 * the caller hands in. Control runs downward: parse calls symbol, which calls actions and layer,
 * and layer calls shapes, textSpec and key. The small readers at the top return nothing for a
 * member that is absent or refused, and the callers supply the default with value_or, so one bad
 * member does not stop the rest. A Where travels along to name the spot in log lines. Style names
 * are resolved to values during the parse, so the style sheet has to be filled in beforehand.
 */
#include "runtime/ClipParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "runtime/RtLog.h"

namespace rt {

namespace {

using Json = nlohmann::ordered_json;

// Where a fault was found, for the log line.
struct Where {
    // Held by reference, so a Where must not outlive the file name given to parse. The symbol and
    // the part are copies, because they are often built from temporaries.
    const std::string& file;
    std::string symbol;
    std::string part;
    void error(const std::string& what) const {
        // Empty parts are left out. With all of them set the line reads like: ClipLibrary: a.json:
        // "door": layer 2: unknown colour "x".
        std::string line = "ClipLibrary: " + file;
        if (!symbol.empty()) line += ": \"" + symbol + "\"";
        if (!part.empty()) line += ": " + part;
        logError(line + ": " + what);
    }
};

// Member `key` when it is a number; a member of another kind ("4096", true) is refused with an error.
const Json* numeric(const Json& j, const char* key, const Where& at) {
    // An absent member returns nullptr without a log line, since most members are optional. The
    // returned pointer points into j and is valid only as long as j is.
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (it->is_number()) return &*it;
    at.error(std::string("\"") + key + "\" " + it->dump() + " is not a number");
    return nullptr;
}

// For members without a fixed range. A value that is not finite is treated as absent.
std::optional<double> number(const Json& j, const char* key, const Where& at) {
    const Json* n = numeric(j, key, at);
    if (!n) return std::nullopt;
    const double v = n->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Integers of the art: frame numbers and counts up to kMaxFrame, sizes up to kMaxSize.
constexpr int kMaxFrame = 100000;
// The bitmap size check in parse repeats this limit as the literal 4096, so the two have to change
// together.
constexpr int kMaxSize = 4096;

// A JSON number as an integer in lo..hi (a fraction is cut off); anything else is refused with an error.
std::optional<int> integerIn(const Json& v, const std::string& what, int lo, int hi, const Where& at) {
    // The value must already be known to be a number, as get throws on other kinds. The range is
    // tested as a double before the cast, because casting a double that does not fit an int is
    // undefined. With hi 4096, 4096.9 passes and becomes 4096, while 4097 is refused; with lo 1,
    // 0.5 is refused rather than cut to 0.
    const double d = v.get<double>();
    if (d >= lo && d < static_cast<double>(hi) + 1) return static_cast<int>(d);
    at.error(what + " " + v.dump() + " is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return std::nullopt;
}

// Member `key` as an integer in lo..hi: nothing when absent or not a number, refused when out of range.
std::optional<int> integer(const Json& j, const char* key, int lo, int hi, const Where& at) {
    const Json* n = numeric(j, key, at);
    if (!n) return std::nullopt;
    return integerIn(*n, std::string("\"") + key + "\"", lo, hi, at);
}

// Member `key` as a number in lo..hi: nothing when absent or not a number, refused when out of range.
std::optional<double> numberIn(const Json& j, const char* key, double lo, double hi, const std::string& what,
                               const Where& at) {
    const Json* n = numeric(j, key, at);
    if (!n) return std::nullopt;
    const double v = n->get<double>();
    // Both ends are included and, unlike in integerIn, nothing above hi is let through: an alpha
    // of 1.01 is refused, not clamped. The message below prints the limits as integers, so they
    // should be whole numbers.
    if (v >= lo && v <= hi) return v;
    at.error(what + " " + n->dump() + " is not a number from " + std::to_string(static_cast<int>(lo)) + " to " +
             std::to_string(static_cast<int>(hi)));
    return std::nullopt;
}

// Ranges of a transform: positions, scales (negative ones mirror), rotation in degrees, alpha.
constexpr double kMaxPosition = 100000;
constexpr double kMaxScale = 100;
constexpr double kMaxRotation = 3600;

// Member `key` of a transform (a layer, a key or a frame action) within its range, else refused.
std::optional<double> transformMember(const Json& j, const char* key, const Where& at) {
    const std::string k = key;
    double limit = kMaxPosition;
    if (k == "alpha") return numberIn(j, key, 0, 1, "\"alpha\"", at);
    if (k == "rotation") limit = kMaxRotation;
    // A prefix test, so "scale", "scaleX" and "scaleY" share one limit. The keys left over, such
    // as "x" and "y", keep the position limit.
    if (k.rfind("scale", 0) == 0) limit = kMaxScale;
    return numberIn(j, key, -limit, limit, "\"" + k + "\"", at);
}

// Strict about the kind: 1 or "true" gives nothing, just like an absent member, and no error is
// logged.
std::optional<bool> boolean(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// An absent member, a member of another kind and an empty string all come back as the empty
// string, so callers treat empty as "not given".
std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The failures differ on purpose in what they return: an absent or non-string member yields
// nothing, so the caller's default applies, but an unknown name yields a real colour that
// overrides the default.
std::optional<uint32_t> color(const Json& j, const char* key, const ClipStyle& style, const Where& at) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (!it->is_string()) {
        at.error(std::string("\"") + key + "\" is not a colour name");
        return std::nullopt;
    }
    auto c = style.color(it->get<std::string>());
    if (!c) {
        at.error("unknown colour \"" + it->get<std::string>() + "\"");
        return 0xFF00FF;  // loud on screen, so the fault is seen
    }
    return c;
}

// All or nothing: one element that is not a number empties the whole result. Dropping just that
// element would shift the coordinates after it into the wrong places. Callers detect the fault by
// the size.
std::vector<double> numbers(const Json& j) {
    std::vector<double> v;
    if (!j.is_array()) return v;
    for (const auto& e : j) {
        if (!e.is_number()) return {};
        v.push_back(e.get<double>());
    }
    return v;
}

// Keeps the shapes in list order. An entry that is not an object, or has no known kind, is passed
// over silently; one with too few numbers is logged and dropped.
std::vector<ClipShape> shapes(const Json& list, const ClipStyle& style, const Where& at) {
    std::vector<ClipShape> out;
    if (!list.is_array()) {
        at.error("\"shapes\" is not a list");
        return out;
    }
    for (const auto& s : list) {
        if (!s.is_object()) continue;
        ClipShape shape;
        struct KindName {
            const char* key;
            ClipShape::Kind kind;
            // ClipShape::drawInto indexes the numbers without checking, so this minimum is what
            // keeps it in bounds. Six numbers are three corners of a polygon, four are two points
            // of a polyline.
            size_t minCount;
        };
        static const KindName kinds[] = {{"rect", ClipShape::Kind::Rect, 4},
                                         {"circle", ClipShape::Kind::Circle, 3},
                                         {"ellipse", ClipShape::Kind::Ellipse, 4},
                                         {"poly", ClipShape::Kind::Polygon, 6},
                                         {"polyline", ClipShape::Kind::Polyline, 4}};
        bool found = false;
        // The table order decides, not the order in the JSON: a shape with both "circle" and
        // "rect" becomes a rect. If its rect list is too short the shape is given up, and the
        // circle is not tried.
        for (const auto& k : kinds) {
            auto it = s.find(k.key);
            if (it == s.end()) continue;
            shape.kind = k.kind;
            shape.v = numbers(*it);
            if (shape.v.size() < k.minCount) {
                at.error(std::string("\"") + k.key + "\" needs at least " + std::to_string(k.minCount) + " numbers");
                break;
            }
            found = true;
            break;
        }
        if (!found) continue;
        // Either a number or the word "style", which takes the corner radius of the style sheet.
        // Another string goes to number, which logs it and leaves the default radius.
        if (auto r = s.find("radius"); r != s.end()) {
            if (r->is_string() && r->get<std::string>() == "style")
                shape.radius = style.cornerRadius();
            else if (auto n = number(s, "radius", at))
                shape.radius = *n;
        }
        shape.fill = color(s, "fill", style, at);
        shape.line = color(s, "line", style, at);
        shape.fillAlpha = number(s, "fillAlpha", at).value_or(1);
        shape.lineAlpha = number(s, "lineAlpha", at).value_or(1);
        // The default depends on shape.line, so the line colour has to be read first: 2 when a
        // line colour is set, otherwise 1.
        shape.lineWidth = number(s, "lineWidth", at).value_or(shape.line ? 2 : 1);
        // A shape given neither colour falls back to the "panel" colour of the style, since it
        // would otherwise have nothing to draw with.
        if (!shape.fill && !shape.line) shape.fill = style.color("panel");
        out.push_back(std::move(shape));
    }
    return out;
}

// Reads the transform members of a key (or of a layer without keys).
ClipSymbol::Key key(const Json& j, const Where& at) {
    // Members that are absent or refused stay empty instead of getting a default. The layer reader
    // depends on that to tell which members of the first key it must fill in.
    ClipSymbol::Key k;
    k.frame = integer(j, "frame", 1, kMaxFrame, at).value_or(1);
    k.x = transformMember(j, "x", at);
    k.y = transformMember(j, "y", at);
    // The common scale is applied before the single axes so that these can override it: scale 2
    // with scaleX -2 gives scaleX -2 and scaleY 2.
    if (auto s = transformMember(j, "scale", at)) k.scaleX = k.scaleY = s;
    if (auto s = transformMember(j, "scaleX", at)) k.scaleX = s;
    if (auto s = transformMember(j, "scaleY", at)) k.scaleY = s;
    k.rotation = transformMember(j, "rotation", at);
    k.alpha = transformMember(j, "alpha", at);
    k.visible = boolean(j, "visible");
    // When "ease" is present "tween" is not looked at, even if the ease name is unknown. A "tween"
    // of true is the short form of a linear ease.
    if (auto e = j.find("ease"); e != j.end()) {
        if (e->is_string()) {
            k.ease = Ease::byName(e->get<std::string>().c_str());
            if (!k.ease) at.error("unknown ease \"" + e->get<std::string>() + "\"");
        }
    } else if (boolean(j, "tween").value_or(false)) {
        k.ease = Ease::linear;
    }
    return k;
}

// Accepts a bare string as the content, or an object with the full set of members. When an object
// has both "html" and "text", "html" wins.
ClipSymbol::Text textSpec(const Json& j, const ClipStyle& style, const Where& at) {
    ClipSymbol::Text t;
    if (j.is_string()) {
        t.content = j.get<std::string>();
    } else if (j.is_object()) {
        if (j.contains("html")) {
            t.content = text(j, "html");
            t.html = true;
        } else {
            t.content = text(j, "text");
        }
    }
    // The format is built in layers: the general defaults, then the style sheet, then the members
    // of the object. A later step overwrites an earlier one, so the order matters.
    t.format = TextFormat::defaults();
    t.format.font = style.font();
    t.format.size = style.defaultTextSize();
    t.format.color = style.defaultTextColor();
    // A bare string has no further members and ends here with the style's font, size and colour.
    if (!j.is_object()) return t;
    // The box and the letter spacing are sizes: the text engine holds them in integer units.
    t.width = numberIn(j, "width", 0, kMaxSize, "text \"width\"", at).value_or(t.width);
    t.height = numberIn(j, "height", 0, kMaxSize, "text \"height\"", at).value_or(t.height);
    if (auto f = text(j, "font"); !f.empty()) t.format.font = f;
    // A number is used directly, from 1 to 4096; a string is looked up among the named sizes of
    // the style. After a fault the style's default size, set above, remains.
    if (auto s = j.find("size"); s != j.end()) {
        if (s->is_number()) {
            if (auto n = integerIn(*s, "text size", 1, kMaxSize, at)) t.format.size = *n;
        } else if (s->is_string()) {
            if (auto n = style.textSize(s->get<std::string>()))
                t.format.size = *n;
            else
                at.error("unknown text size \"" + s->get<std::string>() + "\"");
        } else {
            at.error("text size " + s->dump() + " is neither a number nor a size name");
        }
    }
    if (auto c = color(j, "color", style, at)) t.format.color = *c;
    if (auto ls = numberIn(j, "letterSpacing", -kMaxSize, kMaxSize, "text \"letterSpacing\"", at))
        t.format.letterSpacing = *ls;
    // Other values, "left" among them, keep the alignment of the default format and are not
    // logged.
    const std::string align = text(j, "align");
    if (align == "center")
        t.format.align = TextAlign::Center;
    else if (align == "right")
        t.format.align = TextAlign::Right;
    t.wordWrap = boolean(j, "wordWrap").value_or(false);
    // Wrapped text is multiline unless the file says otherwise, so wordWrap has to be read before
    // this line.
    t.multiline = boolean(j, "multiline").value_or(t.wordWrap);
    // Compares the JSON value itself, so a type that is not a string matches neither word and is
    // logged as unknown. "dynamic" is accepted and changes nothing.
    if (auto type = j.find("type"); type != j.end()) {
        if (*type == "input")
            t.type = TextFieldType::Input;
        else if (*type != "dynamic")
            at.error("unknown text type " + type->dump());
    }
    const std::string autoSize = text(j, "autoSize");
    if (autoSize == "left")
        t.autoSize = TextFieldAutoSize::Left;
    else if (autoSize == "center")
        t.autoSize = TextFieldAutoSize::Center;
    else if (autoSize == "right")
        t.autoSize = TextFieldAutoSize::Right;
    return t;
}

// Fills in either the label or the frame of the action. Answers false for an empty label, a frame
// out of range or a number written with a fraction, even 3.0; the caller then logs and discards
// the action.
bool gotoTarget(const Json& v, ClipSymbol::Action& a, const Where& at) {
    if (v.is_string()) {
        a.label = v.get<std::string>();
        return !a.label.empty();
    }
    if (v.is_number_integer()) {
        auto frame = integerIn(v, "goto frame", 1, kMaxFrame, at);
        a.frame = frame.value_or(1);
        return frame.has_value();
    }
    return false;
}

// Returns the actions in the order they are written. A string item is a simple verb without a
// target; an object item can carry a target as well.
std::vector<ClipSymbol::Action> actions(const Json& list, const Where& at) {
    using Verb = ClipSymbol::Action::Verb;
    static const std::pair<const char*, Verb> simple[] = {{"stop", Verb::Stop},
                                                          {"play", Verb::Play},
                                                          {"hide", Verb::Hide},
                                                          {"show", Verb::Show},
                                                          {"remove", Verb::Remove}};
    std::vector<ClipSymbol::Action> out;
    // A single action may stand without a list: "stop" is read like ["stop"].
    const Json items = list.is_array() ? list : Json::array({list});
    for (const auto& item : items) {
        ClipSymbol::Action a;
        std::string verb;
        if (item.is_string()) {
            verb = item.get<std::string>();
        } else if (item.is_object()) {
            a.target = text(item, "target");
            verb = text(item, "do");
            // From here the members are tried in a fixed order: gotoAndPlay, gotoAndStop, alpha,
            // x, y, mouse, and last the verb in "do". The first one that applies uses up the item,
            // so an item yields at most one action. For example {"x": 10, "y": 20} only sets x;
            // moving both takes two items.
            if (auto g = item.find("gotoAndPlay"); g != item.end()) {
                a.verb = Verb::GotoAndPlay;
                if (!gotoTarget(*g, a, at))
                    at.error("bad frame of gotoAndPlay");
                else
                    out.push_back(a);
                continue;
            }
            if (auto g = item.find("gotoAndStop"); g != item.end()) {
                a.verb = Verb::GotoAndStop;
                if (!gotoTarget(*g, a, at))
                    at.error("bad frame of gotoAndStop");
                else
                    out.push_back(a);
                continue;
            }
            const std::pair<const char*, Verb> valued[] = {{"alpha", Verb::Alpha}, {"x", Verb::X}, {"y", Verb::Y}};
            // Set as soon as the member is found, even if its value is refused. Otherwise the item
            // would fall through and be logged a second time as an unknown action.
            bool done = false;
            for (const auto& [name, v] : valued) {
                if (!item.contains(name)) continue;
                done = true;  // a value out of range or not a number is refused, logged
                if (auto n = transformMember(item, name, at)) {
                    a.verb = v;
                    a.value = *n;
                    out.push_back(a);
                }
                break;
            }
            if (done) continue;
            if (auto m = boolean(item, "mouse")) {
                a.verb = Verb::Mouse;
                // The action has one numeric value for all verbs, so the flag is stored as 1 or 0.
                a.value = *m ? 1 : 0;
                out.push_back(a);
                continue;
            }
        }
        bool known = false;
        for (const auto& [name, v] : simple) {
            if (verb == name) {
                a.verb = v;
                out.push_back(a);
                known = true;
            }
        }
        // Also reached by items that are neither string nor object, and by objects without a
        // usable member, since their verb is still empty.
        if (!known) at.error("unknown frame action " + item.dump());
    }
    return out;
}

// Returns nothing only when the layer is not an object or refers to a bitmap or symbol without
// naming it. Other faults are logged and the layer is kept.
std::optional<ClipSymbol::Layer> layer(const Json& j, const ClipStyle& style, const Where& at) {
    if (!j.is_object()) {
        at.error("a layer is not an object");
        return std::nullopt;
    }
    ClipSymbol::Layer l;
    l.name = text(j, "name");
    // Each content member found below overwrites the kind, so with several of them the order of
    // these tests decides: with "shapes" and "text" the layer becomes a text layer.
    int kinds = 0;
    if (j.contains("shapes")) {
        l.kind = ClipSymbol::Kind::Shapes;
        l.shapes = shapes(j["shapes"], style, at);
        ++kinds;
    }
    if (j.contains("bitmap")) {
        l.kind = ClipSymbol::Kind::Bitmap;
        l.ref = text(j, "bitmap");
        ++kinds;
    }
    if (j.contains("text")) {
        l.kind = ClipSymbol::Kind::Text;
        l.text = textSpec(j["text"], style, at);
        ++kinds;
    }
    if (j.contains("symbol")) {
        l.kind = ClipSymbol::Kind::Symbol;
        l.ref = text(j, "symbol");
        ++kinds;
    }
    if (kinds > 1) at.error("a layer holds more than one of shapes, bitmap, text and symbol; the last one is used");
    if ((l.kind == ClipSymbol::Kind::Bitmap || l.kind == ClipSymbol::Kind::Symbol) && l.ref.empty()) {
        at.error("a bitmap or symbol layer without a name");
        return std::nullopt;
    }
    l.from = integer(j, "from", 1, kMaxFrame, at).value_or(1);
    // 0 means that no last frame was given, which is why the check below skips it.
    l.to = integer(j, "to", 0, kMaxFrame, at).value_or(0);
    if (l.to > 0 && l.to < l.from) {
        at.error("\"to\" lies before \"from\"");
        // A reversed range shrinks to its first frame: from 10 to 5 becomes 10 to 10.
        l.to = l.from;
    }
    // The layer's own transform is where the element starts: the first key takes every member it
    // leaves out from the layer, and the later keys carry them on. Without keys it is the only key.
    ClipSymbol::Key own = key(j, at);
    // The layer's own key starts where the layer starts, whatever "frame" the layer holds, and it
    // carries no ease.
    own.frame = l.from;
    own.ease = nullptr;
    if (auto keys = j.find("keys"); keys != j.end() && keys->is_array() && !keys->empty()) {
        for (const auto& k : *keys)
            if (k.is_object()) l.keys.push_back(key(k, at));
        // Sorting has to come before the first key is completed below, since the first in time
        // need not be the first in the file. Keys on the same frame keep their file order.
        std::stable_sort(l.keys.begin(), l.keys.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    }
    // Also the case when the list had no objects in it. After this a layer has at least one key,
    // and symbol relies on that when it calls keys.back().
    if (l.keys.empty()) {
        l.keys.push_back(own);
    } else {
        ClipSymbol::Key& first = l.keys.front();
        // Only empty members are filled. With x 50 on the layer and keys at frame 1 without x and
        // frame 10 with x 80, the first key gets x 50 and the second keeps 80.
        for (auto member : {&ClipSymbol::Key::x, &ClipSymbol::Key::y, &ClipSymbol::Key::scaleX,
                            &ClipSymbol::Key::scaleY, &ClipSymbol::Key::rotation, &ClipSymbol::Key::alpha})
            if (!(first.*member)) first.*member = own.*member;
        if (!first.visible) first.visible = own.visible;
    }
    l.mouseEnabled = boolean(j, "mouseEnabled");
    l.mouseChildren = boolean(j, "mouseChildren");
    return l;
}

std::optional<ClipSymbol> symbol(const std::string& name, const Json& j, const ClipStyle& style, const Where& at) {
    if (!j.is_object()) {
        at.error("not an object");
        return std::nullopt;
    }
    ClipSymbol s;
    s.name = name;
    s.className = text(j, "class");
    // The highest frame used so far by labels, stops, actions and layers. Starting at 1 gives an
    // empty symbol one frame. A new member that refers to frames has to raise it too.
    int last = 1;
    // Labels come as an object of name and frame, or as a list whose entries are ["open", 5] or
    // {"name": "open", "frame": 5}.
    if (auto labels = j.find("labels"); labels != j.end()) {
        if (labels->is_object()) {
            for (const auto& [label, frame] : labels->items()) {
                if (!frame.is_number_integer()) {
                    at.error("label \"" + label + "\" " + frame.dump() + " is not a frame number");
                    continue;
                }
                // The range reaches below 1 so that a label at 0 or -3 is kept and moved to frame
                // 1 further down, instead of being dropped like one beyond kMaxFrame.
                if (auto f = integerIn(frame, "label \"" + label + "\"", -kMaxFrame, kMaxFrame, at))
                    s.labels.push_back({label, *f});
            }
        } else if (labels->is_array()) {
            for (const auto& e : *labels) {
                if (e.is_array() && e.size() == 2 && e[0].is_string() && e[1].is_number_integer()) {
                    const std::string name = e[0].get<std::string>();
                    if (auto f = integerIn(e[1], "label \"" + name + "\"", -kMaxFrame, kMaxFrame, at))
                        s.labels.push_back({name, *f});
                } else if (e.is_object() && e.contains("name")) {
                    // A label without "frame" sits on frame 1, but one whose frame was refused is
                    // dropped rather than placed on a wrong frame.
                    if (auto f = integer(e, "frame", -kMaxFrame, kMaxFrame, at); f || !e.contains("frame"))
                        s.labels.push_back({text(e, "name"), f.value_or(1)});
                } else
                    at.error("bad label " + e.dump());
            }
        }
        // Runs before the sort because it can change the frames that are sorted on.
        for (auto& l : s.labels) {
            if (l.frame < 1) {
                at.error("label \"" + l.name + "\" before frame 1");
                l.frame = 1;
            }
            last = std::max(last, l.frame);
        }
        std::stable_sort(s.labels.begin(), s.labels.end(),
                         [](const auto& a, const auto& b) { return a.frame < b.frame; });
    }
    if (auto stops = j.find("stops"); stops != j.end()) {
        const std::vector<double> frames = numbers(*stops);
        // An empty result is a fault unless the list itself was empty, because numbers also
        // returns nothing for a value that is not a list or holds another kind.
        if (frames.empty() && !(stops->is_array() && stops->empty())) at.error("\"stops\" is not a list of numbers");
        for (double f : frames) {
            if (f < 1) continue;
            // Wrapped as JSON again so that integerIn can check and print it. A stop at 3.7
            // becomes 3; values under 1 were already skipped without a log line.
            const auto stop = integerIn(Json(f), "stop", 1, kMaxFrame, at);
            if (!stop) continue;
            const int frame = *stop;
            // Adds a default-constructed action, so the defaults of ClipSymbol::Action define what
            // a stop does. Stops are read before "actions" and therefore come first on a frame
            // that has both.
            s.actions[frame].push_back({});
            last = std::max(last, frame);
        }
    }
    if (auto acts = j.find("actions"); acts != j.end() && acts->is_object()) {
        for (const auto& [frameText, list] : acts->items()) {
            int frame = 0;
            // JSON member names are text, so the frame has to be converted. When stoi throws, for
            // no digits or a number too large, frame stays 0 and the range check below refuses it.
            try {
                frame = std::stoi(frameText);
            } catch (...) {
            }
            if (frame < 1 || frame > kMaxFrame) {
                at.error("actions on a bad frame \"" + frameText + "\"");
                continue;
            }
            Where here{at.file, at.symbol, "actions of frame " + frameText};
            auto parsed = actions(list, here);
            auto& slot = s.actions[frame];
            // Appends instead of assigning, to keep the stops already placed on this frame.
            slot.insert(slot.end(), parsed.begin(), parsed.end());
            last = std::max(last, frame);
        }
    }
    if (auto layers = j.find("layers"); layers != j.end() && layers->is_array()) {
        int index = 0;
        for (const auto& lj : *layers) {
            // Counted before the layer is read, so the number in a log line is the position in the
            // file from 1, even after skipped layers.
            ++index;
            Where here{at.file, at.symbol, "layer " + std::to_string(index)};
            auto l = layer(lj, style, here);
            if (!l) continue;
            // The keys are sorted, so the last one has the highest frame. A layer from 1 without
            // "to" and with its last key on 24 makes the symbol at least 24 frames long.
            last = std::max({last, l->to, l->keys.back().frame, l->from});
            s.layers.push_back(std::move(*l));
        }
    }
    s.totalFrames = last;
    // "frames" can lengthen the symbol but not cut it: with last at 24, 40 gives 40 frames, while
    // 10 is logged and 24 stays.
    if (auto frames = integer(j, "frames", 1, kMaxFrame, at)) {
        if (*frames < last)
            at.error("\"frames\" is less than the last frame used; " + std::to_string(last) + " kept");
        else
            s.totalFrames = *frames;
    }
    return s;
}

}  // namespace

bool ClipParser::parse(const std::string& json, const std::string& fileName, const ClipStyle& style,
                       std::map<std::string, ClipSymbol>& symbols, std::map<std::string, ClipBitmapSpec>& bitmaps) {
    // The last argument turns exceptions off, so malformed text gives a discarded value, which is
    // tested next.
    const Json root = Json::parse(json, nullptr, false);
    Where file{fileName, "", ""};
    if (root.is_discarded() || !root.is_object()) {
        file.error("not a JSON object");
        return false;
    }
    if (auto list = root.find("symbols"); list != root.end() && list->is_object()) {
        for (const auto& [name, j] : list->items()) {
            Where at{fileName, name, ""};
            // The maps may already hold entries from earlier calls, so the order in which files
            // are parsed decides which definition stays. The check comes first, and the faults
            // inside a rejected duplicate are not logged.
            if (symbols.count(name)) {
                at.error("defined twice; the first definition is kept");
                continue;
            }
            if (auto s = symbol(name, j, style, at)) symbols.emplace(name, std::move(*s));
        }
    }
    if (auto list = root.find("bitmaps"); list != root.end() && list->is_object()) {
        for (const auto& [name, j] : list->items()) {
            Where at{fileName, name, ""};
            if (bitmaps.count(name)) {
                at.error("bitmap defined twice; the first definition is kept");
                continue;
            }
            if (!j.is_object()) {
                at.error("bitmap is not an object");
                continue;
            }
            ClipBitmapSpec b;
            b.file = text(j, "file");
            // A size that is absent or refused becomes 0, which the check below accepts only for a
            // bitmap with a file.
            b.width = integer(j, "width", 0, kMaxSize, at).value_or(0);
            b.height = integer(j, "height", 0, kMaxSize, at).value_or(0);
            if (auto sh = j.find("shapes"); sh != j.end()) b.shapes = shapes(*sh, style, at);
            b.symbol = text(j, "symbol");
            if (b.file.empty() && (b.width <= 0 || b.height <= 0 || b.width > 4096 || b.height > 4096)) {
                at.error("bitmap needs a file, or a width and height of 1 to 4096");
                continue;
            }
            bitmaps.emplace(name, std::move(b));
        }
    }
    // True means the text was a JSON object; entries inside it may still have been refused and
    // logged.
    return true;
}

}  // namespace rt
