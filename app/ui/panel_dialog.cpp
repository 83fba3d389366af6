#include "ui/panel_dialog.h"

namespace velmora::ui {

PanelDialog::PanelDialog(PanelModel& panel, PanelWidgets::Click click, QWidget* parent,
                         std::set<std::string, std::less<>> readOnlyBoxes)
    : QDialog(parent), click_(click) {
    setObjectName(QString::fromStdString(panel.windowName()));
    setWindowTitle(QString::fromStdString(panel.caption()));
    setModal(false);
    widgets_ = std::make_unique<PanelWidgets>(panel, this, std::move(click),
                                              std::set<std::string, std::less<>>{},
                                              std::move(readOnlyBoxes));
}

void PanelDialog::reject() {
    click_("cmdClose");
}

// The model must no longer call into the widgets once they are gone.
PanelDialog::~PanelDialog() {
    widgets_.reset();
}

}  // namespace velmora::ui
