#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::script {

// A control as a script names it, with its caption ("" for none).
struct NamedControl {
    std::string name;
    std::string caption;
};

// The answer to a name no control has: "did you mean Check5 (Remove Image)?" for the control
// whose name or caption is nearest to it, letter case, blanks and punctuation aside ("or" between
// equally near ones, at most three); empty when none is near enough to be meant.
std::string didYouMean(std::string_view unknown, const std::vector<NamedControl>& controls);

}  // namespace velmora::script
