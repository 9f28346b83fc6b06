#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rt {

/// Writes one line to the debug console (stderr) or to the installed sink.
void logLine(std::string_view line);

/// Replaces the sink of `logLine` (tests capture lines); an empty function restores stderr.
void setLogSink(std::function<void(std::string_view)> sink);

/// A runtime error line: "[rt] <ERROR> " + text.
void logError(std::string_view text);

}  // namespace rt
