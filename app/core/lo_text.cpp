/*
 * Reads frequencies from the window's texts and words the error for a bad one. readLo keeps "not a
 * number" apart from 0 by returning no value, while readStartLabel turns it into 0.
 */
#include "core/lo_text.h"

#include "core/control_names.h"
#include "core/panel_model.h"
#include "numtext/numtext.h"
#include "text/excerpt.h"

namespace velmora {

std::optional<double> readLoText(std::string_view text) {
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        return 0.0;
    return numtext::parseNumber(text);
}

std::optional<double> readLo(const PanelModel& panel) {
    return readLoText(panel.text(names::Text2));
}

double readStartLabel(const PanelModel& panel) {
    return numtext::parseNumber(panel.captionOf(names::Label15)).value_or(0);
}

std::string loTextError(std::string_view text) {
    return "The LO frequency " + text::excerpt(text) + " is not a number.";
}

}  // namespace velmora
