/*
 * Places a column of labels beside a display, each centred on its grid row. Changes of size, font,
 * caption or display height all end in one routine that recomputes the label positions from the
 * current font and width. Those that can alter the wanted size also tell the surrounding layout
 * first.
 */
#include "ui/scale_column.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace velmora::ui {

ScaleColumn::ScaleColumn(std::vector<QLabel*> labels, int firstRow, int lastRow, int displayHeight,
                         QWidget* parent)
    : QWidget(parent),
      labels_(std::move(labels)),
      firstRow_(firstRow),
      lastRow_(lastRow),
      displayHeight_(displayHeight) {
    // setParent hides a label and makes the column its owner, hence the show() afterwards.
    for (QLabel* label : labels_) {
        label->setParent(this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->show();
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    place();
}

int ScaleColumn::margin() const {
    // Half a text line, rounded up: a font height of 15 gives 8.
    return (fontMetrics().height() + 1) / 2;
}

QSize ScaleColumn::sizeHint() const {
    int width = 0;
    for (const QLabel* label : labels_)
        width = std::max(width, label->sizeHint().width());
    return {width, displayHeight_ + 2 * margin()};
}

void ScaleColumn::setDisplayHeight(int lastRow, int displayHeight) {
    if (lastRow == lastRow_ && displayHeight == displayHeight_)
        return;
    lastRow_ = lastRow;
    displayHeight_ = displayHeight;
    updateGeometry();
    place();
}

bool ScaleColumn::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void ScaleColumn::resizeEvent(QResizeEvent*) {
    place();
}

void ScaleColumn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        place();
    }
    QWidget::changeEvent(event);
}

void ScaleColumn::place() {
    if (labels_.empty())
        return;
    const int rowHeight = fontMetrics().height();
    // At least 1, so that a single label does not divide by zero. With five labels from row 10 to
    // row 110, steps is 4 and the second label lands on row 35.
    const int steps = std::max<int>(1, static_cast<int>(labels_.size()) - 1);
    for (size_t i = 0; i < labels_.size(); ++i) {
        const double row = firstRow_ + double(lastRow_ - firstRow_) * double(i) / steps;
        const int centre = margin() + static_cast<int>(std::lround(row));
        labels_[i]->setGeometry(0, centre - rowHeight / 2, width(), rowHeight);
    }
}

}  // namespace velmora::ui
