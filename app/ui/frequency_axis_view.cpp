/*
 * Draws ticks and labels for the range that a callback supplies, lined up with the columns of a
 * separate chart widget. refresh() compares the callback's range with the one last shown and
 * schedules a paint only on a difference; paintEvent() asks again and records what it draws.
 */
#include "ui/frequency_axis_view.h"

#include <QPainter>
#include <algorithm>

#include "display/frequency_axis.h"

namespace velmora::ui {

namespace {

constexpr int kTickLength = 4;

bool sameRange(const std::optional<Display::FrequencyRange>& a,
               const std::optional<Display::FrequencyRange>& b) {
    // Two missing ranges are equal; a missing one and a present one differ, so the axis is also
    // repainted when a range appears or goes away.
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->startHz == b->startHz && a->endHz == b->endHz;
}

}  // namespace

FrequencyAxisView::FrequencyAxisView(Range range, const QWidget& chart, QWidget* parent)
    : QWidget(parent), range_(std::move(range)), chart_(chart) {
    setObjectName(QStringLiteral("frequencyAxis"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FrequencyAxisView::sizeHint() const {
    return {0, kTickLength + fontMetrics().height() + 2};
}

void FrequencyAxisView::refresh() {
    std::optional<Display::FrequencyRange> range = range_();
    if (sameRange(range, shown_))
        return;
    shown_ = range;
    update();
}

void FrequencyAxisView::paintEvent(QPaintEvent*) {
    // A paint can come without refresh(), after a resize for example, so the range is fetched here
    // too.
    shown_ = range_();
    if (!shown_)
        return;
    QPainter painter(this);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    const QFontMetrics metrics = fontMetrics();
    // The chart's left edge in this widget's coordinates, by way of the window both share: a chart
    // at 60 and an axis at 50 give 10.
    const int left = chart_.mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const int width = chart_.width();
    const std::vector<AxisTick> ticks =
        frequencyTicks(shown_->startHz, shown_->endHz, width, [&metrics](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromStdString(text));
        });
    for (const AxisTick& tick : ticks) {
        // Tick positions count from the chart's left edge.
        const int x = left + tick.x;
        painter.drawLine(x, 0, x, kTickLength - 1);
        const QString text = QString::fromStdString(tick.label);
        const int textWidth = metrics.horizontalAdvance(text);
        // Labels at the ends stay under the chart.
        const int textLeft = std::clamp(x - textWidth / 2, left, left + width - textWidth);
        painter.drawText(textLeft, kTickLength + metrics.ascent(), text);
    }
}

}  // namespace velmora::ui
