/*
 * Arranges widgets the base dialog has already made from the panel: search boxes on top, the peak
 * table below them, buttons at the bottom; clicks and text updates stay with the base.
 */
#include "ui/peak_table_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

PeakTableView::PeakTableView(PanelModel& panel, PanelWidgets::Click click, QWidget* parent)
    : PanelDialog(panel, std::move(click), parent) {
    PanelWidgets& w = widgets();
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    const char* rows[][2] = {{"lblCount", "txtCount"},
                             {"lblThreshold", "txtThreshold"},
                             {"lblSeparation", "txtSeparation"}};
    for (int row = 0; row < 3; ++row) {
        boxes->addWidget(w.widget(rows[row][0]), 0, row * 2);
        boxes->addWidget(w.widget(rows[row][1]), 0, row * 2 + 1);
    }
    layout->addLayout(boxes);

    // The cast is unchecked, so the panel must have lblPeaks and its widget must be a QLabel.
    auto* table = static_cast<QLabel*>(w.widget("lblPeaks"));
    table->setStyleSheet(QStringLiteral("font-family: monospace;"));
    table->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    table->setMinimumSize(table->fontMetrics().averageCharWidth() * 40,
                          table->fontMetrics().height() * 10);
    // Stretch 1 gives the table the extra height when the dialog grows.
    layout->addWidget(table, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const char* button : {"cmdCopy", "cmdSave", "cmdClose"})
        buttons->addWidget(w.widget(button));
    layout->addLayout(buttons);
}

}  // namespace velmora::ui
