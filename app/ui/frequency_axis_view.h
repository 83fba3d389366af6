#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "display/display.h"

namespace velmora::ui {

// The frequency axis under the chart: ticks at round frequencies with their labels, over the
// columns of the chart above it. It repaints only when the shown range or its width changes.
class FrequencyAxisView : public QWidget {
  public:
    using Range = std::function<std::optional<Display::FrequencyRange>()>;

    // `chart` is the widget whose columns the ticks follow.
    FrequencyAxisView(Range range, const QWidget& chart, QWidget* parent = nullptr);

    // Asks for the range again and repaints if it moved.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Range range_;
    const QWidget& chart_;
    std::optional<Display::FrequencyRange> shown_;
};

}  // namespace velmora::ui
