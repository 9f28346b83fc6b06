#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/KeyboardInput.h"

namespace rt {

/// A scripted input source: one command a line, each at a frame number (frames count from 1):
///
///     <frame> tap X Y          press and release at stage point (X, Y)
///     <frame> press X Y        pointer down
///     <frame> move X Y         pointer move
///     <frame> release X Y      pointer up
///     <frame> wheel X Y N      N wheel notches at (X, Y) (pinch zoom), N from -1000 to 1000
///     <frame> leave            the pointer leaves the window
///     <frame> deactivate       the window loses focus
///     <frame> activate         the window regains focus
///     <frame> advance MS       moves the clock forward by MS milliseconds
///     <frame> text TEXT        types TEXT, the rest of the line after one space (spaces kept)
///     <frame> key NAME         presses an editing key: Backspace, Delete, Left, Right, Home, End
///     <frame> screenshot FILE  writes a PNG of that frame once it is drawn
///     <frame> quit             closes the application (deactivate, exiting, exit)
///
/// Blank lines and lines starting with '#' are ignored. Commands of one frame run in file order
/// in step 1 of that frame.
class InputScript {
public:
    enum class Kind {
        Tap,
        Press,
        Move,
        Release,
        Wheel,
        Leave,
        Deactivate,
        Activate,
        Advance,
        Text,
        Key,
        Screenshot,
        Quit
    };
    struct Command {
        long frame = 0;
        Kind kind = Kind::Tap;
        double x = 0, y = 0;
        long amount = 0;   // wheel notches or milliseconds
        std::string file;  // screenshot file, or the typed text
        KeyboardInput::Key key = KeyboardInput::Key::Backspace;
        int line = 0;
    };
    /// Result of parsing: the commands, or an error naming the line.
    struct Parsed {
        bool ok = false;
        std::string error;
        std::vector<Command> commands;  // sorted by frame, file order within a frame
    };

    /// Longest line and largest file read; beyond them a script is refused (a device that never
    /// ends, such as /dev/zero, is read only up to the limit).
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;
    /// Largest wheel turn of one command, in notches either way.
    static constexpr long kMaxWheelNotches = 1000;

    /// Parses script text.
    static Parsed parse(const std::string& text);
    /// Reads and parses a script file.
    static Parsed load(const std::string& path);
};

}  // namespace rt
