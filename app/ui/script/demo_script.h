#pragma once

#include <string>

namespace velmora::script {

// The script the demo runs when there is no display: it tunes the 24 KHz span to start at
// `startHz`, runs a few passes and saves a picture of the window to `picture`.
std::string demoScript(double startHz, const std::string& picture);

// The name under which failures of the demo script are reported.
inline constexpr const char* kDemoScriptName = "(built-in demo script)";

}  // namespace velmora::script
