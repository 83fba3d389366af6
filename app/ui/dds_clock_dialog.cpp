/*
 * Arranges the widgets that PanelDialog holds for the panel in one column, from the instruction
 * down to the buttons. Everything happens in the constructor, after the base has taken the click
 * handler; the widgets are looked up by name.
 */
#include "ui/dds_clock_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

DdsClockDialog::DdsClockDialog(PanelModel& panel, PanelWidgets::Click click, QWidget* parent)
    : PanelDialog(panel, std::move(click), parent, {"DDSfreq"}) {
    PanelWidgets& w = widgets();

    auto* layout = new QVBoxLayout(this);
    // The cast is unchecked, so "labText" has to be a QLabel.
    auto* instruction = static_cast<QLabel*>(w.widget("labText"));
    instruction->setWordWrap(true);
    // A wrapped label can shrink to a narrow strip; about 48 average characters keep the lines
    // readable.
    instruction->setMinimumWidth(instruction->fontMetrics().averageCharWidth() * 48);
    layout->addWidget(instruction);

    auto* boxes = new QGridLayout;
    boxes->addWidget(w.widget("labCrystal"), 0, 0);
    boxes->addWidget(w.widget("Crystalfreq"), 0, 1);
    boxes->addWidget(w.widget("labDDSclock"), 1, 0);
    boxes->addWidget(w.widget("DDSfreq"), 1, 1);
    boxes->setColumnStretch(1, 1);
    layout->addLayout(boxes);

    for (const char* option : {"Option1", "op2x6", "op1x1"})
        layout->addWidget(w.widget(option));

    QWidget* message = w.widget("Label1");
    message->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    layout->addWidget(message);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(w.widget("cmdApply"));
    buttons->addWidget(w.widget("cmdClose"));
    layout->addLayout(buttons);
}

}  // namespace velmora::ui
