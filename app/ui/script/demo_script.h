#pragma once

#include <optional>
#include <string>

namespace velmora::script {

// The script the program runs when there is no display: it tunes the 24 KHz span to start at
// `startHz` (when given), runs passes enough to fill the waterfall, prints the peak and saves
// a picture of the window to `picture`.
std::string demoScript(std::optional<double> startHz, const std::string& picture);

// The name under which failures of the demo script are reported.
inline constexpr const char* kDemoScriptName = "(built-in demo script)";

}  // namespace velmora::script
