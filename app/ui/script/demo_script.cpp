/*
 * Builds the built-in script as plain text in the script language, with tuning first, then the
 * passes, then the peak and the picture. Both inserted values go through quote, so that blanks or
 * backslashes in them survive the parser.
 */
#include "ui/script/demo_script.h"

#include "numtext/numtext.h"
#include "ui/script/script.h"

namespace velmora::script {

std::string demoScript(std::optional<double> startHz, const std::string& picture) {
    std::string text;
    if (startHz) {
        text +=
            "# Tune the LO to the start of the span, as a user types it, and load it with the\n"
            "# 24 KHz span option.\n"
            "set Text2 " +
            quote(numtext::grouped(*startHz)) +
            "\n"
            "click Option6\n";
    }
    return text +
           "# Enough passes to fill the waterfall.\n"
           "start 200\n"
           "print Label19.caption\n"
           "save-png window " +
           quote(picture) + "\n";
}

}  // namespace velmora::script
