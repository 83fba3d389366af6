/*
 * Paints the control's face: the bitmap is flooded with the background colour, the caption is
 * split at blanks into lines that fit its width, and these are written downwards until the bottom
 * edge. The fill comes first, so it stands even when measuring or drawing text throws.
 */
#include "usb/face.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster/painter.h"

namespace usb {

namespace {

std::vector<std::string> wrapWords(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        // The last word has no blank after it; min turns the npos into the text's end.
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        pos = end;
        std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        // A word wider than the width still gets a line to itself, since an empty line is not
        // pushed.
        if (!line.empty() && raster::measureText(candidate).width > width) {
            lines.push_back(line);
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

void drawFace(raster::Bitmap& window) {
    window.fill(kFaceBackColor);
    try {
        raster::Painter painter(window);
        int y = 0;
        for (const std::string& line : wrapWords(kFaceCaption, window.width())) {
            if (y >= window.height())
                break;
            painter.text(0, y, line, kFaceForeColor);
            y += raster::measureText(line).height;
        }
    } catch (const std::runtime_error&) {
        // Without a font on the machine the face stays a plain label colour.
    }
}

}  // namespace usb
