// libFuzzer target: the input script of headless runs. Any text parses or is refused naming a line; a
// parsed script is sorted by frame and reads back as itself when written out again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "runtime/InputScript.h"

namespace {

// The spelling has to match what the parser reads, because line() puts this word into text that is
// parsed again. A new kind needs a case here, or it is written with an empty name.
const char* nameOf(rt::InputScript::Kind k) {
    using K = rt::InputScript::Kind;
    switch (k) {
        case K::Tap:
            return "tap";
        case K::Press:
            return "press";
        case K::Move:
            return "move";
        case K::Release:
            return "release";
        case K::Wheel:
            return "wheel";
        case K::Leave:
            return "leave";
        case K::Deactivate:
            return "deactivate";
        case K::Activate:
            return "activate";
        case K::Advance:
            return "advance";
        case K::Text:
            return "text";
        case K::Key:
            return "key";
        case K::Screenshot:
            return "screenshot";
        case K::Quit:
            return "quit";
    }
    return "";
}

// Inverts keyNamed() by trying each of the six names until one maps to k. A key outside the list
// gives an empty string.
std::string keyName(rt::KeyboardInput::Key k) {
    for (const char* name : {"Backspace", "Delete", "Left", "Right", "Home", "End"})
        if (rt::KeyboardInput::keyNamed(name) == k) return name;
    return "";
}

// Writes the frame, the kind and then only the arguments that kind takes: a Tap in frame 3 at
// (1.5, 2) becomes "3 tap 1.5 2" and a newline.
std::string line(const rt::InputScript::Command& c) {
    using K = rt::InputScript::Kind;
    char buf[128];
    std::string out = std::to_string(c.frame) + " " + nameOf(c.kind);
    switch (c.kind) {
        case K::Tap:
        case K::Press:
        case K::Move:
        case K::Release:
        case K::Wheel:
            // 17 significant digits bring any finite double back to the identical value, which the
            // exact comparison in same() relies on.
            std::snprintf(buf, sizeof buf, " %.17g %.17g", c.x, c.y);
            out += buf;
            if (c.kind == K::Wheel) out += " " + std::to_string(c.amount);
            break;
        case K::Advance:
            out += " " + std::to_string(c.amount);
            break;
        case K::Screenshot:
        case K::Text:
            out += " " + c.file;
            break;
        case K::Key:
            out += " " + keyName(c.key);
            break;
        default:
            break;
    }
    return out + "\n";
}

// Compares fields the kind does not use as well, so both parses must leave those at equal values.
// A NaN coordinate never equals itself and would fail.
bool same(const rt::InputScript::Command& a, const rt::InputScript::Command& b) {
    return a.frame == b.frame && a.kind == b.kind && a.x == b.x && a.y == b.y && a.amount == b.amount &&
           a.file == b.file && a.key == b.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rt::InputScript::Parsed p = rt::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!p.ok) {
        // Searching backwards from position 0 tests for the prefix only. A refused script must not
        // hand out the commands read before the bad line.
        if (p.error.rfind("input script line ", 0) != 0 || !p.commands.empty()) fuzzsupport::fail();
        return 0;
    }
    std::string text;
    for (size_t i = 0; i < p.commands.size(); ++i) {
        const auto& c = p.commands[i];
        // Equal frames are allowed: 1, 4, 4 passes, while 4, 1 fails.
        if (c.frame < 1 || (i > 0 && p.commands[i - 1].frame > c.frame)) fuzzsupport::fail();
        if (c.kind == rt::InputScript::Kind::Advance && (c.amount < 0 || c.amount > 3162240000000L))
            fuzzsupport::fail();
        text += line(c);
    }
    const rt::InputScript::Parsed again = rt::InputScript::parse(text);
    // The counts are compared first because the loop below indexes both lists with the same i.
    // Commands sharing a frame must therefore keep their order too.
    if (!again.ok || again.commands.size() != p.commands.size()) fuzzsupport::fail();
    for (size_t i = 0; i < p.commands.size(); ++i)
        if (!same(again.commands[i], p.commands[i])) fuzzsupport::fail();
    return 0;
}
