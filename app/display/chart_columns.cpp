/*
 * Resamples traces to a display's width with integer arithmetic, keeping peaks visible when points
 * outnumber columns. One function finds a column's first point, and the other takes the maximum
 * from there up to the next column's first point.
 */
#include "display/chart_columns.h"

#include <algorithm>

namespace velmora {

int pointOfColumn(int column, int width, int points) {
    if (width <= 0 || points <= 0)
        return 0;
    // The 64-bit product cannot overflow before the division, and the clamp keeps the result below
    // points: column 1023 of 1024 over 512 points gives 511.
    const int64_t point = int64_t{std::clamp(column, 0, width - 1)} * points / width;
    return static_cast<int>(point);
}

automation::SafeArray spreadOverColumns(const automation::SafeArray& traces, int width) {
    const std::vector<automation::ArrayBound>& bounds = traces.bounds();
    const int points = static_cast<int>(bounds.back().count);
    if (width <= 0 || width == points || points == 0)
        return traces;
    const int channels = bounds.size() > 1 ? static_cast<int>(bounds.front().count) : 1;
    std::vector<automation::ArrayBound> spread = bounds;
    spread.back().count = width;
    automation::SafeArray out(automation::VarType::I2, spread);
    const int16_t* in = traces.i2();
    int16_t* values = out.i2();
    for (int column = 0; column < width; ++column) {
        // For 512 points over 200 columns, column 1 covers points 2 to 4.
        const int first = pointOfColumn(column, width, points);
        // The points that fall to this column; a wider display repeats one point.
        const int last =
            std::max(first, static_cast<int>(int64_t{column + 1} * points / width) - 1);
        for (int c = 0; c < channels; ++c) {
            int16_t highest = in[first * channels + c];
            for (int p = first + 1; p <= last; ++p)
                highest = std::max(highest, in[p * channels + c]);
            values[column * channels + c] = highest;
        }
    }
    return out;
}

}  // namespace velmora
