/*
 * Places the widgets held by the base class, looked up by control name, in one column: receiver
 * text, a grid of range fields, plan text and a button row.
 */
#include "ui/wideband_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

WidebandDialog::WidebandDialog(PanelModel& panel, PanelWidgets::Click click, QWidget* parent)
    : PanelDialog(panel, std::move(click), parent) {
    PanelWidgets& w = widgets();
    auto* layout = new QVBoxLayout(this);
    for (const char* wrapped : {"lblReceiver", "lblPlan"}) {
        // The cast is unchecked, so both names must belong to labels.
        auto* label = static_cast<QLabel*>(w.widget(wrapped));
        label->setWordWrap(true);
        // Wrapped text can shrink to a very narrow column; this holds it at about 56 average
        // characters.
        label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 56);
    }
    layout->addWidget(w.widget("lblReceiver"));

    auto* boxes = new QGridLayout;
    // Four columns: each option spans the label and field columns of its own pair.
    boxes->addWidget(w.widget("optStartStop"), 0, 0, 1, 2);
    boxes->addWidget(w.widget("optCentreSpan"), 0, 2, 1, 2);
    boxes->addWidget(w.widget("lblStart"), 1, 0);
    boxes->addWidget(w.widget("txtStart"), 1, 1);
    boxes->addWidget(w.widget("lblCentre"), 1, 2);
    boxes->addWidget(w.widget("txtCentre"), 1, 3);
    boxes->addWidget(w.widget("lblStop"), 2, 0);
    boxes->addWidget(w.widget("txtStop"), 2, 1);
    boxes->addWidget(w.widget("lblSpan"), 2, 2);
    boxes->addWidget(w.widget("txtSpan"), 2, 3);
    boxes->addWidget(w.widget("lblRbw"), 3, 0);
    boxes->addWidget(w.widget("txtRbw"), 3, 1);
    boxes->addWidget(w.widget("chkKeepOutDc"), 3, 2, 1, 2);
    // Spare width goes to the field columns, not the labels.
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(3, 1);
    layout->addLayout(boxes);
    layout->addWidget(w.widget("lblPlan"));

    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right.
    buttons->addStretch(1);
    for (const char* button : {"cmdRun", "cmdStop", "cmdClose"})
        buttons->addWidget(w.widget(button));
    layout->addLayout(buttons);
}

}  // namespace velmora::ui
