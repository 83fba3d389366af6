#include "ui/main_window_view.h"

#include <QCloseEvent>
#include <QMenuBar>

#include "ui/front_panel.h"

namespace velmora::ui {

MainWindowView::MainWindowView(PanelModel& panel, Instrument& logic, LoadedControls& controls,
                               QtHost& host)
    : panel_(panel), logic_(logic), host_(host) {
    setObjectName(QString::fromStdString(panel.windowName()));
    chart_ = new ControlView(controls.Corvane1(), this);
    chart_->setMarks([this] {
        std::vector<ControlView::Mark> marks;
        for (const Display::ChartMark& mark : logic_.display().chartMarks())
            marks.push_back({(mark.column + 0.5) / 512, QString(QChar(mark.label))});
        return marks;
    });
    waterfall_ = new ControlView(controls.Nimbrel1(), this);
    usb_ = new ControlView(controls.USB1(), this);
    widgets_ = std::make_unique<PanelWidgets>(
        panel, this, [this](std::string_view name) { click(name); }, mainCaptionBoxes());
    widgets_->buildMenuBar(menuBar());
    setCentralWidget(buildFrontPanel(*widgets_, *chart_, *waterfall_, *usb_));
    host_.setWindow(this);
    updateTitle();
}

// The widgets go with the window; the model must no longer call into them.
MainWindowView::~MainWindowView() {
    host_.setWindow(nullptr);
    widgets_.reset();
}

void MainWindowView::setTitleNote(const QString& note) {
    titleNote_ = note;
    updateTitle();
}

void MainWindowView::updateTitle() {
    QString title = QString::fromStdString(panel_.caption());
    if (!titleNote_.isEmpty())
        title += QStringLiteral(" \u2014 ") + titleNote_;
    setWindowTitle(title);
}

// Handlers report their own errors; anything else that escapes is shown the same way, so that
// a click never ends the program.
void MainWindowView::click(std::string_view name) {
    perform(std::string(name), [this, name] { panel_.click(name); });
}

void MainWindowView::perform(const std::string& what, const std::function<void()>& action) {
    const std::string focusBefore = panel_.focus();
    try {
        action();
    } catch (const std::exception& e) {
        host_.messageBox(what + ": " + e.what(), kWindowTitle, MessageIcon::Critical);
    }
    // A handler that moved the focus to a control.
    if (panel_.focus() != focusBefore) {
        if (QWidget* widget = widgets_->widget(panel_.focus()))
            widget->setFocus();
    }
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    logic_.acquisition().Form_Unload();
    event->accept();
}

}  // namespace velmora::ui
