#pragma once

#include <string_view>

#include "raster/bitmap.h"

namespace raster {

// Pens are 1 .. kMaxPenWidth pixels wide; a width outside is taken as the nearest of them.
inline constexpr int kMaxPenWidth = 30;

struct Pen {
    Color color = 0;
    int width = 1;  // 1 .. 30; wider lines are drawn with a round brush of this diameter
};

struct Brush {
    Color color = 0xFFFFFF;
};

// Drawing on one bitmap with a current pen, brush and pen position. Everything clips at the
// bitmap's edges.
class Painter {
  public:
    explicit Painter(Bitmap& target) : target_(target) {}

    void setPen(const Pen& pen) { pen_ = pen; }
    void setBrush(const Brush& brush) { brush_ = brush; }
    const Pen& pen() const { return pen_; }

    // Outline with the pen on columns left .. right - 1 and rows top .. bottom - 1, filled
    // inside with the brush.
    void rectangle(const Rect& r);
    // Fill without outline.
    void fillRect(const Rect& r, Color color);

    // A line from the pen position up to, but not including, (x, y); the position moves there.
    void moveTo(int x, int y) { position_ = {x, y}; }
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2) {
        moveTo(x1, y1);
        lineTo(x2, y2);
    }
    Point position() const { return position_; }

    // Inverts the pixels under a 1-pixel line from (x1, y1) up to, but not including, (x2, y2);
    // the same line twice restores the picture.
    void invertLine(int x1, int y1, int x2, int y2);

    // Single pixels at x0, x0 + 2, ... below xEnd on row y; and the same down a column.
    void dottedRow(int y, int x0, int xEnd, Color color);
    void dottedColumn(int x, int y0, int yEnd, Color color);

    // Text in the fixed monospace font, top-left corner at (x, y), transparent background.
    // Raises std::runtime_error when no font can be found.
    void text(int x, int y, std::string_view text, Color color);

  private:
    Bitmap& target_;
    Pen pen_;
    Brush brush_;
    Point position_;
};

// Size of a text in the fixed font, in pixels.
struct TextSize {
    int width = 0;
    int height = 0;
};
TextSize measureText(std::string_view text);

}  // namespace raster
