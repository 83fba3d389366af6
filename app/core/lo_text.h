#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class PanelModel;

// The LO box's one rule: grouped digits and exponents as numbers are read everywhere, a blank
// box is 0 Hz (the grouped form writes 0 as an empty text), anything else is no frequency.
std::optional<double> readLoText(std::string_view text);
// The LO box of the main window, read by that rule.
std::optional<double> readLo(const PanelModel& panel);
// The number of the Start label (the start of the trace shown), which the readouts count from;
// a label that holds no number counts from 0.
double readStartLabel(const PanelModel& panel);
// What the user is told of a text that is no frequency: `The LO frequency "…" is not a number.`
std::string loTextError(std::string_view text);

}  // namespace velmora
