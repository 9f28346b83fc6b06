/*
 * Reads a text script of frame-numbered commands into a list sorted by frame. load() reads the
 * file with a size cap and passes the text to parse(), which splits each line into words, looks
 * the command up in kCommandForms and checks its arguments in the way the table entry asks for.
 * The first bad line ends the parse with an error and no commands, so a caller never gets half a
 * script.
 */
#include "runtime/InputScript.h"
#include "runtime/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rt {

namespace {

// Accepts `s` when strtod consumes all of it and the result is finite, so "12px", "nan" and "inf"
// are refused. errno is cleared first because strtod sets it on a range error but does not reset
// it on success. `out` is left untouched on failure.
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

struct CommandForm {
    const char* name;
    InputScript::Kind kind;
    int args;  // 0 none, 2 point, 3 point and amount, 1 amount, -1 file, -2 rest of the line, -3 key name
};

// An `args` of 0 or more is also the exact number of words required after the command; parse()
// relies on that count before it reads w[2] to w[4]. The negative codes each have their own branch
// there.
constexpr CommandForm kCommandForms[] = {
    {"tap", InputScript::Kind::Tap, 2},
    {"press", InputScript::Kind::Press, 2},
    {"move", InputScript::Kind::Move, 2},
    {"release", InputScript::Kind::Release, 2},
    {"wheel", InputScript::Kind::Wheel, 3},
    {"leave", InputScript::Kind::Leave, 0},
    {"deactivate", InputScript::Kind::Deactivate, 0},
    {"activate", InputScript::Kind::Activate, 0},
    {"advance", InputScript::Kind::Advance, 1},
    {"text", InputScript::Kind::Text, -2},
    {"key", InputScript::Kind::Key, -3},
    {"screenshot", InputScript::Kind::Screenshot, -1},
    {"quit", InputScript::Kind::Quit, 0},
};

}  // namespace

InputScript::Parsed InputScript::parse(const std::string& text) {
    Parsed result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Drops the commands gathered so far, and reads `lineNo` by reference so that the message
    // names the current line.
    auto fail = [&](const std::string& why) {
        result.ok = false;
        result.error = "input script line " + std::to_string(lineNo) + ": " + why;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (raw.size() > kMaxLineBytes) return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
        // getline removes just the '\n'. In a file with CRLF line ends the '\r' would stay in the
        // raw line, and the text command would refuse it as a control character.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Extraction with >> never yields an empty word, so w[0][0] exists. A '#' after leading
        // blanks starts a comment as well.
        if (w.empty() || w[0][0] == '#') continue;
        Command c;
        c.line = lineNo;
        if (!parseLong(w[0], c.frame) || c.frame < 1)
            return fail("expected a frame number of 1 or more, got \"" + w[0] + "\"");
        if (w.size() < 2) return fail("missing command after the frame number");
        const CommandForm* form = nullptr;
        for (const CommandForm& s : kCommandForms) {
            if (w[1] == s.name) form = &s;
        }
        if (!form) return fail("unknown command \"" + w[1] + "\"");
        c.kind = form->kind;
        // Cannot wrap around, since at least two words are present here.
        const size_t nargs = w.size() - 2;
        if (form->args == -2) {
            // What follows the command word and one separating space, as it stands.
            const size_t word = raw.find(w[1], raw.find(w[0]) + w[0].size());
            // The search for the command word starts behind the frame number. In "3 text  hi" the
            // word is found at 2, so `rest` is 2 + 4 + 1 = 7 and the typed text is " hi", with the
            // second space kept.
            const size_t rest = word + w[1].size() + 1;
            if (nargs == 0 || rest > raw.size()) return fail("text takes the characters to type");
            c.file = raw.substr(rest);
            // Tabs are refused too. Bytes from 0x80 up pass, so UTF-8 text gets through; the cast
            // keeps them from comparing as negative.
            for (const char ch : c.file)
                if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return fail("text takes printable characters");
        } else if (form->args == -3) {
            if (nargs != 1 || !KeyboardInput::keyNamed(w[2]))
                return fail("key takes one of Backspace, Delete, Left, Right, Home, End");
            c.key = *KeyboardInput::keyNamed(w[2]);
        } else if (form->args == -1) {
            if (nargs != 1) return fail("screenshot takes one file name");
            c.file = w[2];
        } else {
            if (nargs != static_cast<size_t>(form->args)) {
                return fail(std::string(form->name) + " takes " + std::to_string(form->args) + " argument(s)");
            }
            // The count check above guarantees that w[2] and w[3] exist for the point commands,
            // and w[4] for the wheel.
            if (form->args >= 2 && (!toDouble(w[2], c.x) || !toDouble(w[3], c.y))) {
                return fail("bad coordinates for " + std::string(form->name));
            }
            if (form->args == 3 &&
                (!parseLong(w[4], c.amount) || c.amount < -kMaxWheelNotches || c.amount > kMaxWheelNotches)) {
                return fail("wheel takes a whole number of notches from -" + std::to_string(kMaxWheelNotches) + " to " +
                            std::to_string(kMaxWheelNotches));
            }
            // At most a century, so that the clocks it moves never overflow.
            constexpr long kMaxAdvanceMs = 100L * 366 * 24 * 3600 * 1000;
            if (form->args == 1 && (!parseLong(w[2], c.amount) || c.amount < 0 || c.amount > kMaxAdvanceMs)) {
                return fail("advance takes a whole number of milliseconds from 0 to " + std::to_string(kMaxAdvanceMs));
            }
        }
        result.commands.push_back(c);
    }
    // The sort must be stable to keep file order within a frame: commands for frames 5, 2, 5 run
    // as the second, the first, then the third.
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    result.ok = true;
    return result;
}

InputScript::Parsed InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Parsed p;
        p.error = "cannot read input script " + path;
        return p;
    }
    // Read at most one byte past the limit: a larger file (or a device without end) is refused.
    std::string text(kMaxScriptBytes + 1, '\0');
    // Cleared so that a code found after a failed read does not stem from an earlier call.
    errno = 0;
    // A file shorter than the buffer sets eofbit and failbit here, which is normal; that is why
    // the check below asks for bad() and not fail().
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A read that stops short of the end (a folder, an unreadable device) is an error, not an empty script.
    if (in.bad()) {
        const int err = errno;
        Parsed p;
        p.error = "cannot read input script " + path + (err ? ": " + std::string(std::strerror(err)) : std::string());
        return p;
    }
    // Cuts the buffer to the bytes really read. A script of exactly kMaxScriptBytes passes; one
    // byte more fills the buffer and is refused.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        Parsed p;
        p.error = "input script " + path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return p;
    }
    return parse(text);
}

}  // namespace rt
