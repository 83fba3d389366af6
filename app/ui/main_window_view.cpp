#include "ui/main_window_view.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <algorithm>

#include "ui/frequency_axis_view.h"
#include "ui/front_panel.h"
#include "ui/scale_column.h"

namespace velmora::ui {

namespace {

// The front panel in a scroll area: it asks for the panel's own size, and a window made smaller
// than that scrolls rather than putting one control on top of another.
class PanelArea : public QScrollArea {
  public:
    explicit PanelArea(std::function<void(QSize)> resized) : resized_(std::move(resized)) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        resized_(event->size());
    }

  private:
    std::function<void(QSize)> resized_;
};

std::optional<WindowGestures::Key> gestureKey(int key) {
    using K = WindowGestures::Key;
    switch (key) {
        case Qt::Key_Space:
            return K::Space;
        case Qt::Key_Left:
            return K::Left;
        case Qt::Key_Right:
            return K::Right;
        case Qt::Key_Up:
            return K::Up;
        case Qt::Key_Down:
            return K::Down;
        case Qt::Key_A:
            return K::A;
        case Qt::Key_B:
            return K::B;
        case Qt::Key_H:
            return K::H;
        default:
            return std::nullopt;
    }
}

bool isTextBox(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

}  // namespace

MainWindowView::MainWindowView(PanelModel& panel, Instrument& logic, LoadedControls& controls,
                               QtHost& host)
    : panel_(panel), logic_(logic), host_(host), gestures_(logic) {
    setObjectName(QString::fromStdString(panel.windowName()));
    chart_ = new ControlView(controls.Corvane1(), this);
    chart_->setMarks([this] {
        std::vector<ControlView::Mark> marks;
        for (const Display::ChartMark& mark : logic_.display().chartMarks())
            marks.push_back({(mark.column + 0.5) / Trace::kPoints, QString(QChar(mark.label))});
        return marks;
    });
    chart_->setMouseFilter([this](const automation::MouseEvent& e) { return chartGesture(e); });
    waterfall_ = new ControlView(controls.Nimbrel1(), this);
    waterfall_->setMouseFilter(
        [this](const automation::MouseEvent& e) { return waterfallGesture(e); });
    usb_ = new ControlView(controls.USB1(), this);
    axis_ = new FrequencyAxisView([this] { return logic_.display().shownRange(); }, *chart_);
    // A new trace may come with a new range.
    chart_->setInvalidatedListener([this] {
        if (axis_->isVisible())
            axis_->refresh();
    });
    widgets_ = std::make_unique<PanelWidgets>(
        panel, this, [this](std::string_view name) { click(name); }, mainCaptionBoxes());
    widgets_->buildMenuBar(menuBar());
    addKeysHelp();
    panelWidget_ = buildFrontPanel(*widgets_, *chart_, *waterfall_, *usb_, *axis_);
    scale_ = panelWidget_->findChild<ScaleColumn*>(QStringLiteral("dBScale"));
    auto* area = new PanelArea([this](QSize room) { fitDisplays(room); });
    area->setWidget(panelWidget_);
    setCentralWidget(area);
    qApp->installEventFilter(this);
    host_.setWindow(this);
    updateTitle();
    // The first size is the front panel's own, whatever the screen (a window taller or wider
    // than the screen scrolls).
    ensurePolished();
    resize(sizeHint());
}

// The widgets go with the window; the model must no longer call into them.
MainWindowView::~MainWindowView() {
    qApp->removeEventFilter(this);
    host_.setWindow(nullptr);
    widgets_.reset();
}

void MainWindowView::addKeysHelp() {
    QMenu* help = widgets_->menu("menuHelpMain");
    if (help == nullptr)
        return;
    help->addSeparator();
    help->addAction(QStringLiteral("Keys and Mouse..."), this, [this] {
        QMessageBox::information(this, QStringLiteral("Keys and Mouse"),
                                 QString::fromUtf8(WindowGestures::helpText()));
    });
}

void MainWindowView::fitDisplays(QSize room) {
    if (!firstPanel_) {
        firstPanel_ = panelWidget_->sizeHint();
        firstChart_ = chart_->size();
        firstWaterfall_ = waterfall_->size();
        // From the first layout on (the start-up handlers have given the chart its width in
        // pixels by then) the chart's lines and trace are drawn at the screen's own pixels.
        // The waterfall's rows are lines of the history and its columns trace points, so it
        // stays at logical size, and so does the board's face.
        chartPixelsTold_ = firstChart_;
        chart_->showAtDeviceResolution();
    }
    const int extraWidth = std::max(0, room.width() - firstPanel_->width());
    const int extraHeight = std::max(0, room.height() - firstPanel_->height());
    // The axis takes its rows from the room beyond the first size, so that the first size
    // stays as it is.
    const int axisHeight = axis_->sizeHint().height();
    const bool axisShown = extraHeight >= axisHeight;
    axis_->setVisible(axisShown);
    const int chartWidth = firstChart_.width() + extraWidth;
    const int chartHeight = firstChart_.height() + extraHeight - (axisShown ? axisHeight : 0);
    chart_->resizeControl(QSize(chartWidth, chartHeight));
    waterfall_->resizeControl(
        QSize(firstWaterfall_.width() + extraWidth, firstWaterfall_.height()));
    if (scale_ != nullptr)
        scale_->setDisplayHeight(2 * (chartHeight / 2) - 1, chartHeight);
    // The display spaces the grid by the chart's pixels, which at a device pixel ratio above 1
    // differ from the first size's already before the window grows.
    const raster::Bitmap& chartPixels = chart_->hosted().window();
    const QSize pixels(chartPixels.width(), chartPixels.height());
    if (pixels != chartPixelsTold_) {
        chartPixelsTold_ = pixels;
        logic_.display().chartResized(pixels.width(), pixels.height());
    }
    if (axisShown)
        axis_->refresh();
}

bool MainWindowView::chartGesture(const automation::MouseEvent& event) {
    const int width = chart_->hosted().window().width();
    const std::optional<double> hz = logic_.display().frequencyAtColumn(event.x, width);
    if (event.action == automation::MouseAction::DoubleClick &&
        event.button == automation::LeftButton && hz) {
        // The chart still takes its double click as it always has.
        perform("Centre", [this, hz] { gestures_.centreOn(*hz); });
        return false;
    }
    // The plain wheel stays the chart's own vertical scale; the span takes the wheel with Ctrl.
    if (event.action == automation::MouseAction::Wheel &&
        (event.modifiers & automation::ControlModifier)) {
        if (hz) {
            const double fraction = std::clamp(double(event.x) / width, 0.0, 1.0);
            perform("Zoom", [this, &event, hz, fraction] {
                gestures_.zoom(event.wheelDelta, *hz, fraction);
            });
        }
        return true;
    }
    return false;
}

bool MainWindowView::waterfallGesture(const automation::MouseEvent& event) {
    if (event.action != automation::MouseAction::DoubleClick ||
        event.button != automation::LeftButton)
        return false;
    const int width = waterfall_->hosted().window().width();
    if (const std::optional<double> hz = logic_.display().frequencyAtColumn(event.x, width))
        perform("Centre", [this, hz] { gestures_.centreOn(*hz); });
    return false;
}

bool MainWindowView::pressKey(int key) {
    if (key == Qt::Key_F11) {
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
        return true;
    }
    const std::optional<WindowGestures::Key> gesture = gestureKey(key);
    if (!gesture || isTextBox(QApplication::focusWidget()))
        return false;
    perform("Key", [this, gesture] { gestures_.key(*gesture); });
    return true;
}

// The window's keys come before a focused button's own use of them (Space would press it).
bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isActiveWindow())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier || (key->isAutoRepeat() && key->key() == Qt::Key_Space))
        return false;
    return pressKey(key->key());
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
    gestures_.clicked(name);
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
    logic_.wideband().stop();
    logic_.acquisition().Form_Unload();
    event->accept();
}

}  // namespace velmora::ui
