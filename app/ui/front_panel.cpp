/*
 * Builds the main window's front panel by putting existing widgets, found by name, into nested Qt
 * layouts. The builder makes three columns from left to right: the displays with their readouts,
 * the run and span controls, and the oscillator controls. One lookup helper is passed to the
 * column functions, so a misspelt name stops the build with an exception. Looks come from one
 * style sheet on the panel, which picks widgets by object name or by properties set while the
 * columns are built.
 */
#include "ui/front_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <initializer_list>
#include <stdexcept>

#include "ui/control_view.h"
#include "ui/panel_widgets.h"
#include "ui/scale_column.h"

namespace velmora::ui {

namespace {

// The bracketed selectors match dynamic properties and the # ones object names, so renaming either
// in the code silently loses the style.
const char* const kStyle = R"(
QLabel#Label1 { font-size: 15pt; font-weight: bold; color: #1d3557; }
QGroupBox { font-weight: bold; }
QLabel[readout="true"] {
    background: #0c1712; color: #8cf5a6; border: 1px solid #35503f; border-radius: 3px;
    padding: 1px 6px; font-family: monospace;
}
QLabel[readoutCaption="true"] { font-weight: bold; color: #333333; }
QLabel[scale="true"] { color: #333333; }
QLineEdit[captionBox="true"] { background: transparent; color: #333333; }
QLineEdit#Text2 { font-family: monospace; font-size: 13pt; font-weight: bold; }
)";

// The right-hand columns are this wide, so that the frames line up.
constexpr int kColumnWidth = 260;

// Finds panel widgets by name for the layout functions. It keeps a reference, so the PanelWidgets
// must outlive it; the builder uses it only during its own call.
class Placer {
  public:
    explicit Placer(PanelWidgets& widgets) : widgets_(widgets) {}

    QWidget* operator()(const char* name) const {
        QWidget* widget = widgets_.widget(name);
        // Stops at the wrong name instead of handing a null pointer to a layout or a cast.
        if (widget == nullptr)
            throw std::logic_error(std::string("the front panel has no widget ") + name);
        return widget;
    }
    // Only the name's existence is checked, not its type: the caller must know that it belongs to
    // a QLabel, and likewise to a QGroupBox for frame().
    QLabel* label(const char* name) const { return static_cast<QLabel*>((*this)(name)); }
    QGroupBox* frame(const char* name) const { return static_cast<QGroupBox*>((*this)(name)); }

    // A row of controls, left to right.
    QHBoxLayout* row(std::initializer_list<const char*> names) const {
        // The row has no parent yet; the caller must add it to a layout or set it on a widget,
        // which then owns it.
        auto* layout = new QHBoxLayout;
        for (const char* name : names)
            layout->addWidget((*this)(name));
        return layout;
    }

  private:
    PanelWidgets& widgets_;
};

// Each name must belong to a QLineEdit. Vertical centring is repeated because setAlignment
// replaces the whole alignment.
void alignRight(const Placer& w, std::initializer_list<const char*> names) {
    for (const char* name : names)
        static_cast<QLineEdit*>(w(name))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// "Start" and "End" under the chart's left and right edges with a sweep's progress between
// them, "Peak" and "Cursor" below them.
QLayout* readouts(const Placer& w) {
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 2, 0, 2);
    rows->setSpacing(4);
    const auto readout = [&](QHBoxLayout* row, const char* caption, const char* value,
                             int characters) {
        QLabel* c = w.label(caption);
        QLabel* v = w.label(value);
        c->setProperty("readoutCaption", true);
        v->setProperty("readout", true);
        // Reserves room for `characters` zeros, so that changing digits don't shift the row. The
        // 14 matches the readout style's sides: 2 x 6 px padding plus 2 x 1 px border.
        v->setMinimumWidth(v->fontMetrics().horizontalAdvance(QString(characters, u'0')) + 14);
        row->addWidget(c);
        row->addWidget(v);
    };
    auto* frequencies = new QHBoxLayout;
    readout(frequencies, "Label3", "Label15", 12);
    // The three equal stretches in this row share the spare width, which holds the first readout
    // at the left edge and the last at the right.
    frequencies->addStretch(1);
    frequencies->addWidget(w("SweepProgress"));
    frequencies->addStretch(1);
    QLabel* rbw = w.label("lblTraceRbw");
    rbw->setProperty("readout", true);
    frequencies->addWidget(rbw);
    frequencies->addStretch(1);
    readout(frequencies, "Label6", "Label7", 12);
    rows->addLayout(frequencies);
    auto* levels = new QHBoxLayout;
    readout(levels, "Label2", "Label19", 24);
    levels->addStretch(1);
    readout(levels, "Label4", "Label18", 24);
    rows->addLayout(levels);
    // Long marker and measurement lines wrap under the chart rather than widen its column.
    for (const char* line : {"lblMarkers", "lblMeasure"}) {
        QLabel* label = w.label(line);
        label->setProperty("readout", true);
        label->setWordWrap(true);
        // Ignored makes the layout disregard the text's preferred width; the wrapped text needs
        // height instead.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        rows->addWidget(label);
    }
    return rows;
}

// A box without a caption around controls that sit on the window itself, so that they line up
// with the frames.
QGroupBox* plainBox(QLayout* contents) {
    // The box takes over the layout and is itself without a parent until the caller adds it to
    // one.
    auto* box = new QGroupBox;
    box->setLayout(contents);
    return box;
}

QWidget* waterfallOptions(const Placer& w) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* relief = new QGridLayout;
    relief->addWidget(w("Check1"), 0, 0, 1, 2);
    relief->addWidget(w("Option4"), 1, 0);
    relief->addWidget(w("Option1"), 1, 1);
    layout->addWidget(plainBox(relief));
    QGroupBox* scale = w.frame("Frame7");
    auto* scaleLayout = new QHBoxLayout(scale);
    for (const char* name : {"Option13", "Option12", "Option14"})
        scaleLayout->addWidget(w(name));
    layout->addWidget(scale);
    return box;
}

QWidget* displays(const Placer& w, ControlView& chart, ControlView& waterfall, QWidget& axis) {
    auto* column = new QWidget;
    // Column 0 holds only the dB scale, so everything in column 1 shares the chart's left edge.
    auto* grid = new QGridLayout(column);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);

    QLabel* title = w.label("Label1");
    grid->addWidget(title, 0, 1);

    std::vector<QLabel*> scaleLabels;
    // Six labels cover 0 to -100 dB in steps of 20.
    for (const char* name : {"Label5", "Label10", "Label11", "Label12", "Label13", "Label14"}) {
        scaleLabels.push_back(w.label(name));
        scaleLabels.back()->setProperty("scale", true);
    }
    // 0 dB on the chart's top grid line, -100 dB on its bottom one, -20 dB every two of the
    // ten divisions between.
    const int height = chart.sizeHint().height();
    auto* scale = new ScaleColumn(std::move(scaleLabels), 1, height - 2, height);
    // MainWindowView finds the scale by this name to give it the new height when the chart is
    // resized; under another name the scale would keep its first height.
    scale->setObjectName(QStringLiteral("dBScale"));
    grid->addWidget(scale, 1, 0, Qt::AlignRight);
    // With an alignment the layout does not stretch the view over its cell; the window sets the
    // chart's size itself in fitDisplays.
    grid->addWidget(&chart, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    auto* underChart = new QVBoxLayout;
    underChart->setSpacing(0);
    // Hidden explicitly, the axis is not shown along with the panel and adds nothing to its size
    // hint. fitDisplays takes that first hint as its base and subtracts the axis height only from
    // room beyond it.
    axis.hide();
    underChart->addWidget(&axis);
    underChart->addLayout(readouts(w));
    grid->addLayout(underChart, 2, 1);
    grid->addWidget(&waterfall, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(waterfallOptions(w), 4, 1);
    // The empty row 5 takes spare height, so the rows above stay together at the top.
    grid->setRowStretch(5, 1);
    return column;
}

QWidget* runAndSpan(const Placer& w) {
    auto* column = new QWidget;
    column->setFixedWidth(kColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    layout->addWidget(plainBox(w.row({"btnStart", "btnStop", "cmdExit"})));

    QGroupBox* span = w.frame("Frame1");
    auto* spanGrid = new QGridLayout(span);
    const char* spans[] = {"Option6",  "Option7",  "Option8",  "Option20", "Option19",
                           "Option18", "Option17", "Option16", "Option15", "Option3"};
    // Fills five rows downwards, then the second column: i = 7 (Option16) goes to row 7 % 5 = 2,
    // column 7 / 5 = 1.
    for (int i = 0; i < 10; ++i)
        spanGrid->addWidget(w(spans[i]), i % 5, i / 5);
    layout->addWidget(span);

    QGroupBox* average = w.frame("frameFftAve");
    auto* averageRow = new QHBoxLayout(average);
    for (const char* name : {"Option9", "Option2", "Option10", "Option11"})
        averageRow->addWidget(w(name));
    layout->addWidget(average);

    QGroupBox* reference = w.frame("frameRefSpectrum");
    auto* referenceRow = new QHBoxLayout(reference);
    referenceRow->addWidget(w("Check3"));
    referenceRow->addWidget(w("Command26"));
    layout->addWidget(reference);

    auto* checks = new QGridLayout;
    checks->addWidget(w("Check5"), 0, 0);
    checks->addWidget(w("Check6"), 0, 1);
    checks->addWidget(w("Check2"), 1, 0);
    checks->addWidget(w("Check10"), 1, 1);
    layout->addWidget(plainBox(checks));

    QGroupBox* scan = w.frame("frameScanForPeak");
    // Only the entry boxes are aligned right; the other text boxes in this frame are captions.
    alignRight(w, {"Text7", "Text8", "Text3"});
    auto* scanGrid = new QGridLayout(scan);
    scanGrid->addWidget(w("Text18"), 0, 0);
    scanGrid->addWidget(w("Text7"), 0, 1);
    scanGrid->addWidget(w("Text20"), 1, 0);
    scanGrid->addWidget(w("Text8"), 1, 1);
    scanGrid->addWidget(w("Text21"), 2, 0);
    scanGrid->addWidget(w("Text3"), 2, 1);
    scanGrid->addWidget(w("Text19"), 2, 2);
    scanGrid->addLayout(w.row({"Command29", "Command25", "Command24"}), 3, 0, 1, 3);
    layout->addWidget(scan);
    layout->addStretch(1);
    return column;
}

QWidget* oscillator(const Placer& w, ControlView& usb) {
    auto* column = new QWidget;
    column->setFixedWidth(kColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    QGroupBox* lo = w.frame("frameLo");
    alignRight(w, {"Text2"});
    // Four columns, one for each step heading; the wide box spans all four and the two buttons
    // below it two each.
    auto* loGrid = new QGridLayout(lo);
    loGrid->addWidget(w("Text2"), 0, 0, 1, 4);
    loGrid->addWidget(w("Command20"), 1, 0, 1, 2);
    loGrid->addWidget(w("Command21"), 1, 2, 1, 2);
    const char* heads[] = {"Text5", "Text16", "Text15", "Text14"};
    const char* ups[] = {"Command4", "Command9", "Command7", "Command5"};
    const char* downs[] = {"Command14", "Command10", "Command8", "Command6"};
    // The three arrays are read by the same index, so their order must agree: i = 2 puts Text15
    // above Command7 and Command8.
    for (int i = 0; i < 4; ++i) {
        loGrid->addWidget(w(heads[i]), 2, i);
        // Expanding lets the buttons fill their columns, while Fixed keeps their height.
        w(ups[i])->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        w(downs[i])->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        loGrid->addWidget(w(ups[i]), 3, i);
        loGrid->addWidget(w(downs[i]), 4, i);
    }
    loGrid->setVerticalSpacing(4);
    layout->addWidget(lo);

    // The harmonic buttons read "Back2" and "Back3" while a harmonic is in use.
    for (const char* name : {"Command3", "Command1"}) {
        QWidget* button = w(name);
        // Reserves the width of the "Back" caption plus 24 pixels for the button's edges, so that
        // a caption change doesn't move the row.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Back3")) +
                                24);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    auto* harmonic = new QGridLayout;
    harmonic->addWidget(w("Text17"), 0, 0);
    harmonic->addWidget(w("Command3"), 0, 1);
    harmonic->addWidget(w("Command1"), 0, 2);
    harmonic->addWidget(w("Text1"), 1, 0, 1, 3);
    layout->addWidget(plainBox(harmonic));

    alignRight(w, {"Text12"});
    layout->addWidget(plainBox(w.row({"Text12", "Command22"})));

    QGroupBox* memory = w.frame("frameMemoryLo");
    alignRight(w, {"Text4", "Text9", "Text10", "Text11"});
    auto* memoryGrid = new QGridLayout(memory);
    const char* memories[][3] = {{"Text4", "Command2", "Command13"},
                                 {"Text9", "Command15", "Command16"},
                                 {"Text10", "Command17", "Command19"},
                                 {"Text11", "Command18", "Command23"}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j)
            memoryGrid->addWidget(w(memories[i][j]), i, j);
        // Caps each button at twice its preferred height, for example 50 pixels wide for a hint 25
        // high, and leaves the rest of the row to the text box, whose column has the stretch.
        for (int j = 1; j < 3; ++j)
            w(memories[i][j])->setMaximumWidth(w(memories[i][j])->sizeHint().height() * 2);
    }
    memoryGrid->setColumnStretch(0, 1);
    layout->addWidget(memory);

    auto* params = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(w("Command11"));
    buttons->addWidget(w("Command12"));
    // The stretch goes to the buttons; the board's view keeps its own size at the right.
    params->addLayout(buttons, 1);
    params->addWidget(&usb, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(plainBox(params));

    QGroupBox* trace = w.frame("frameTrace");
    auto* traceRows = new QVBoxLayout(trace);
    // Separate rows rather than a grid, so that three controls and four controls each divide the
    // full width on their own.
    traceRows->addLayout(w.row({"chkMaxHold", "chkMinHold", "cmdClearHold"}));
    traceRows->addLayout(w.row({"cmdMarkerA", "cmdMarkerB", "cmdMarkerPeak", "cmdMarkerNext"}));
    traceRows->addWidget(w("chkQuadrature"));
    layout->addWidget(trace);
    layout->addStretch(1);
    return column;
}

}  // namespace

// MainWindowView passes this set to PanelWidgets before the layout is built. The transparent
// std::less<> allows lookups by string_view without making a string.
std::set<std::string, std::less<>> mainCaptionBoxes() {
    return {"Text5",  "Text16", "Text15", "Text14", "Text17",
            "Text18", "Text20", "Text21", "Text19"};
}

// Needs the chart at its starting size, since the dB scale is built from its size hint. The
// returned panel has no parent; MainWindowView hands it to its scroll area, which then owns it.
QWidget* buildFrontPanel(PanelWidgets& widgets, ControlView& chart, ControlView& waterfall,
                         ControlView& usb, QWidget& axis) {
    const Placer w(widgets);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("frontPanel"));
    panel->setStyleSheet(QString::fromLatin1(kStyle));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(14);
    // Each column is complete, properties included, before it becomes a child of the styled panel.
    // Qt does not re-evaluate property selectors by itself when a property changes later, so set
    // them before this point.
    layout->addWidget(displays(w, chart, waterfall, axis), 0, Qt::AlignTop);
    layout->addWidget(runAndSpan(w), 0, Qt::AlignTop);
    layout->addWidget(oscillator(w, usb), 0, Qt::AlignTop);
    return panel;
}

}  // namespace velmora::ui
