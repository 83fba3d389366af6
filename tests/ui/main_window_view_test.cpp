#include "ui/main_window_view.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <vector>

#include "core/control_ids.h"
#include "core/dds_clock_panel.h"
#include "core/main_panel.h"
#include "support/app_fakes.h"
#include "ui/dds_clock_dialog.h"
#include "ui/program_settings.h"
#include "ui/shown_window.h"
#include "ui/window_place.h"

namespace {

using velmora::ControlKind;
using velmora::PanelControl;

// The shown window, with a way to its widgets by kind.
struct Window : uitest::ShownWindow {
    template <typename W>
    W* widget(const char* name) {
        // The cast gives null when the named widget is of another class. Callers dereference the
        // result at once, so W has to match the control's kind.
        return dynamic_cast<W*>(view.widgets().widget(name));
    }
};

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// What the view shows as a control's caption or text, and whether its widget is the right kind.
QString shownCaption(velmora::ui::PanelWidgets& widgets, const PanelControl& c) {
    // Menus and menu items do not use this result: their cases below ask menu() and action()
    // instead.
    QWidget* widget = widgets.widget(c.name);
    // A widget of the wrong class gives a bracketed text instead of a null dereference, so the
    // caller's comparison fails and its message says what was wrong.
    switch (c.kind) {
        case ControlKind::Button:
            // A picture button has no text to compare. Its arrow direction is put into words, and
            // the caller holds "up" or "down" against the control's tooltip.
            if (c.hasPicture) {
                auto* arrow = qobject_cast<QToolButton*>(widget);
                if (arrow == nullptr)
                    return QStringLiteral("<not a tool button>");
                return arrow->arrowType() == Qt::UpArrow     ? QStringLiteral("up")
                       : arrow->arrowType() == Qt::DownArrow ? QStringLiteral("down")
                                                             : QStringLiteral("<no arrow>");
            }
            return qobject_cast<QPushButton*>(widget) ? qobject_cast<QPushButton*>(widget)->text()
                                                      : QStringLiteral("<not a button>");
        case ControlKind::CheckBox:
            return qobject_cast<QCheckBox*>(widget) ? qobject_cast<QCheckBox*>(widget)->text()
                                                    : QStringLiteral("<not a check box>");
        case ControlKind::OptionButton:
            return qobject_cast<QRadioButton*>(widget) ? qobject_cast<QRadioButton*>(widget)->text()
                                                       : QStringLiteral("<not an option>");
        case ControlKind::TextBox:
            return qobject_cast<QLineEdit*>(widget) ? qobject_cast<QLineEdit*>(widget)->text()
                                                    : QStringLiteral("<not a text box>");
        case ControlKind::Label:
            return qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                                                 : QStringLiteral("<not a label>");
        case ControlKind::Frame:
            return qobject_cast<QGroupBox*>(widget) ? qobject_cast<QGroupBox*>(widget)->title()
                                                    : QStringLiteral("<not a frame>");
        case ControlKind::Menu:
            return widgets.menu(c.name) ? widgets.menu(c.name)->title()
                                        : QStringLiteral("<no menu>");
        case ControlKind::MenuItem:
            return widgets.action(c.name) ? widgets.action(c.name)->text()
                                          : QStringLiteral("<no action>");
    }
    // A kind without a case above gives an empty text, which matches only where the expected text
    // is empty too.
    return {};
}

}  // namespace

class MainWindowViewTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test slot, so a test may change the
    // window freely.
    void init() { window = std::make_unique<Window>(); }
    void cleanup() { window.reset(); }

    // Every control of the design is on screen with its caption, inside its frame or menu,
    // and the displays sit left of the controls, the chart above the waterfall.
    void showsEveryControlInItsPlace() {
        Window& w = *window;
        const QList<QAction*> bar = w.view.menuBar()->actions();
        for (const auto& c : w.panel->controls()) {
            const QString name = q(c->name);
            const QString expected = c->hasPicture                     ? q(c->tooltip)
                                     : c->kind == ControlKind::TextBox ? q(c->text)
                                                                       : q(c->caption);
            QCOMPARE(name + ": " + shownCaption(w.view.widgets(), *c), name + ": " + expected);
            if (c->kind == ControlKind::Menu || c->kind == ControlKind::MenuItem) {
                QAction* action = w.view.widgets().action(c->name);
                if (c->container.empty()) {
                    QVERIFY2(bar.contains(action), qPrintable(name));
                } else {
                    QVERIFY2(w.view.widgets().menu(c->container)->actions().contains(action),
                             qPrintable(name));
                }
                continue;
            }
            QWidget* widget = w.view.widgets().widget(c->name);
            // The measurements' lines are designed hidden until a measurement is chosen.
            QVERIFY2(widget->isVisible() == c->visible, qPrintable(name));
            QCOMPARE(widget->window(), &w.view);
            if (!c->container.empty()) {
                QVERIFY2(w.view.widgets().widget(c->container)->isAncestorOf(widget),
                         qPrintable(name));
            }
        }
        QCOMPARE(w.view.widgets().action("menuHahn")->isChecked(), true);
        QCOMPARE(w.view.widgets().action("menuBlackman")->isChecked(), false);

        QCOMPARE(w.view.chart().size(), QSize(512, 261));
        QCOMPARE(w.view.waterfall().size(), QSize(512, 177));
        const QRect chart(w.view.chart().mapTo(&w.view, QPoint()), w.view.chart().size());
        const QRect waterfall(w.view.waterfall().mapTo(&w.view, QPoint()),
                              w.view.waterfall().size());
        QVERIFY(chart.bottom() < waterfall.top());
        QCOMPARE(chart.left(), waterfall.left());
        for (const char* frame : {"Frame1", "frameFftAve", "frameLo", "frameMemoryLo",
                                  "frameScanForPeak", "frameRefSpectrum"}) {
            QWidget* f = w.view.widgets().widget(frame);
            QVERIFY2(f->mapTo(&w.view, QPoint()).x() > chart.right(), frame);
        }
        // The dB scale stands beside the chart: 0 dB at its top, -100 dB at its bottom.
        QWidget* top = w.view.widgets().widget("Label5");
        QWidget* bottom = w.view.widgets().widget("Label14");
        const QRect topAt(top->mapTo(&w.view, QPoint()), top->size());
        const QRect bottomAt(bottom->mapTo(&w.view, QPoint()), bottom->size());
        QVERIFY(topAt.right() < chart.left());
        QVERIFY(topAt.contains(topAt.center().x(), chart.top() + 1));
        QVERIFY(bottomAt.contains(bottomAt.center().x(), chart.bottom() - 1));
    }

    // The view follows the model, and typing goes into the model as it happens.
    void followsTheModelAndWritesTexts() {
        Window& w = *window;
        // The widgets are read right after these calls with no event loop between, so the view has
        // to follow the model at once, not on a later turn.
        w.panel->setCaptionOf("Command29", "Next");
        w.panel->setEnabled("Command25", false);
        w.panel->setMenuChecked("menuBlackman", true);
        QCOMPARE(w.widget<QPushButton>("Command29")->text(), QStringLiteral("Next"));
        QVERIFY(!w.widget<QPushButton>("Command25")->isEnabled());
        QVERIFY(w.view.widgets().action("menuBlackman")->isChecked());

        QLineEdit* lo = w.widget<QLineEdit>("Text2");
        // With the old text selected, the first key replaces it and the model ends up with exactly
        // the typed text.
        lo->selectAll();
        QTest::keyClicks(lo, "7,100,000");
        // No Enter and no change of focus comes before this check, so the model must have taken
        // the text from the key strokes themselves.
        QCOMPARE(w.panel->text("Text2"), std::string("7,100,000"));
    }

    // Start on a sound input with a tone: one pass, and the Peak readout shows it.
    void startRunsOnePassAndShowsThePeak() {
        Window& w = *window;
        w.logic.acquisition().Form_Load();
        QLabel* peak = w.widget<QLabel>("Label19");
        QCOMPARE(peak->text(), QStringLiteral("- - - "));
        // The source of sound has to be in place before the click, because the pass asks for its
        // buffer while the click is being handled.
        w.sound->nextBuffer = [] { return apptest::toneBuffer(256, 16000); };

        // The click returns when the pass is over, which is why the results can be checked without
        // waiting.
        QTest::mouseClick(w.widget<QPushButton>("btnStart"), Qt::LeftButton);

        QCOMPARE(w.sound->openCount, 1);
        QCOMPARE(w.host.messages().size(), size_t{0});
        // The label and the model must agree; the next check then makes sure that what they agree
        // on is a reading in dB.
        QCOMPARE(peak->text(), q(w.panel->captionOf("Label19")));
        QVERIFY2(peak->text().endsWith(QStringLiteral(" dB")), qPrintable(peak->text()));
        QVERIFY(peak->text() != QStringLiteral("- - - "));
    }

    // Run loops until Stop is clicked while it runs; the group's buttons come back after it.
    void stopEndsTheRunLoop() {
        Window& w = *window;
        w.logic.acquisition().Form_Load();
        // The third buffer queues a click on Stop, as a user's click arrives during a pass.
        int buffers = 0;
        // Starts as true so that the check at the end also fails if the queued click never runs.
        bool runEnabledWhileRunning = true;
        w.sound->nextBuffer = [&] {
            if (++buffers == 3) {
                // The zero timer puts the click into the event queue instead of making it inside
                // this callback. It takes effect when the run loop lets events through.
                QTimer::singleShot(0, [&] {
                    // Read before the click on Stop, while the run still holds the button
                    // disabled.
                    runEnabledWhileRunning = w.widget<QPushButton>("Command25")->isEnabled();
                    QTest::mouseClick(w.widget<QPushButton>("btnStop"), Qt::LeftButton);
                });
            }
            return apptest::toneBuffer(100, 8000);
        };

        // This call does not return until the run ends, so the locals captured by reference above
        // outlive their use by the callbacks.
        QTest::mouseClick(w.widget<QPushButton>("Command25"), Qt::LeftButton);

        QCOMPARE(w.logic.st().RunFlag, 0);
        // The count goes 1, 2, 3; the third buffer queues the click, and the loop must end without
        // asking for a fourth.
        QCOMPARE(buffers, 3);
        QVERIFY(!runEnabledWhileRunning);
        for (const char* name : {"Command25", "cmdExit", "Command29", "Command24"})
            QVERIFY2(w.widget<QPushButton>(name)->isEnabled(), name);
        // The run may take several buffers but must close the sound input once, not once a pass.
        QCOMPARE(w.sound->closeCount, 1);
    }

    // Start-up leaves the waterfall flat: "3D" clear, "TopTo Bottom" selected and enabled,
    // "45 Degrees" offered only in relief.
    void waterfallOptionsAtStartUp() {
        Window& w = *window;
        w.logic.acquisition().Form_Load();
        QCOMPARE(w.widget<QCheckBox>("Check1")->isChecked(), false);
        QRadioButton* topToBottom = w.widget<QRadioButton>("Option4");
        QRadioButton* slope = w.widget<QRadioButton>("Option1");
        QVERIFY(topToBottom->isChecked());
        QVERIFY(topToBottom->isEnabled());
        QVERIFY(!slope->isChecked());
        // The slope option depends on the check box read above: with that clear, it is disabled as
        // well as unselected.
        QVERIFY(!slope->isEnabled());
        // Option12 and Option4 are both checked here, so they must belong to separate groups of
        // options.
        QVERIFY(w.widget<QRadioButton>("Option12")->isChecked());
    }

    // The chart gets the mouse in its own pixels: the wheel rescales it while it is free, and
    // when it is locked a held left button reports the column under the cursor.
    void chartGetsTheMouse() {
        Window& w = *window;
        w.logic.acquisition().Form_Load();
        // Each entry holds the event's id and its arguments as integers, in the order in which the
        // chart raised them.
        std::vector<std::pair<automation::DispId, std::vector<int>>> events;
        w.controls.Corvane1().setEventHandler(
            [&events](automation::DispId id, std::span<const automation::Variant> args) {
                std::vector<int> values;
                for (const auto& a : args)
                    values.push_back(a.toI4());
                events.emplace_back(id, values);
            });
        QWidget* chart = &w.view.chart();

        // With Ctrl the wheel chooses the span and the chart never sees it; alone it reaches
        // the chart.
        QWheelEvent ctrlWheel(QPointF(100, 100), chart->mapToGlobal(QPointF(100, 100)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                              false);
        QCoreApplication::sendEvent(chart, &ctrlWheel);
        QCOMPARE(events.size(), size_t{0});
        // The same notch at the same place; the missing Ctrl is the one difference, so it alone
        // decides who gets the wheel.
        QWheelEvent wheel(QPointF(100, 100), chart->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(chart, &wheel);
        QCOMPARE(events.size(), size_t{1});
        QCOMPARE(events[0].first, velmora::dispid::chart::ChartChanged);
        QVERIFY(events[0].second[1] - events[0].second[0] < 32767);

        // Drops the wheel's event so that the count and indexes below refer to the mouse alone.
        events.clear();
        w.controls.Corvane1().dispatch()->put(velmora::dispid::chart::Lock,
                                              automation::Variant::fromBool(true));
        // Three mouse events must give two reports: 37 from the press, then a single 300 from the
        // move and the release together. The y values 50 and 60 do not appear in the reports.
        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, QPoint(37, 50));
        QTest::mouseMove(chart, QPoint(300, 60));
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 60));
        QCOMPARE(events.size(), size_t{2});
        QCOMPARE(events[0].first, velmora::dispid::chart::CrossHair);
        QCOMPARE(events[0].second, std::vector<int>{37});
        QCOMPARE(events[1].second, std::vector<int>{300});
    }

    // The room beyond the first size goes to the chart (wider and taller, with the frequency
    // axis under it) and the waterfall (wider); back at the first size all is as it was, and a
    // smaller window scrolls.
    void displaysTakeTheRoomOfALargerWindow() {
        Window& w = *window;
        const QSize first = w.view.size();
        const auto& scale = *w.view.findChild<QWidget*>(QStringLiteral("dBScale"));
        // What the scale has beyond the chart's first height of 261. It is taken before the resize
        // and must be the same afterwards, when both have grown.
        const int scaleMargins = scale.height() - 261;
        w.view.resize(first + QSize(400, 300));
        // Layout follows a resize through the event loop, so this check is retried until the width
        // is 512 + 400 = 912. The plain comparisons after it rely on that wait.
        QTRY_COMPARE(w.view.chart().width(), 512 + 400);
        const auto& axis = *w.view.findChild<QWidget*>(QStringLiteral("frequencyAxis"));
        QVERIFY(axis.isVisible());
        // The chart gets the 300 extra rows less those the axis takes: an axis 20 high, say, would
        // leave 261 + 300 - 20 = 541.
        QCOMPARE(w.view.chart().height(), 261 + 300 - axis.height());
        QCOMPARE(w.view.waterfall().size(), QSize(912, 177));
        // The control behind the view must learn the new width too, or it would go on drawing for
        // 512 columns.
        QCOMPARE(w.controls.Corvane1().window().width(), 912);
        // The dB scale beside the chart grows with it.
        QTRY_COMPARE(scale.height() - w.view.chart().height(), scaleMargins);

        w.view.resize(first);
        QTRY_COMPARE(w.view.chart().size(), QSize(512, 261));
        // The axis takes room only when there is some to spare, so it has to be hidden again at
        // the first size.
        QVERIFY(!axis.isVisible());
        QCOMPARE(w.view.waterfall().size(), QSize(512, 177));

        w.view.resize(first - QSize(300, 200));
        // The chart is expected not to change, so there is no condition to wait for; a fixed time
        // lets any wrong resize happen before the check.
        QTest::qWait(50);
        QCOMPARE(w.view.chart().size(), QSize(512, 261));
        auto* area = qobject_cast<QAbstractScrollArea*>(w.view.centralWidget());
        QVERIFY(area != nullptr);
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
    }

    // The window's keys act unless a text box has the focus: there the key is the text box's.
    void keysActUnlessATextBoxHasTheFocus() {
        Window& w = *window;
        w.view.activateWindow();
        // Keyboard focus takes effect in the active window, so the focus changes below would mean
        // nothing before this.
        QVERIFY(QTest::qWaitForWindowActive(&w.view));
        auto* start = w.widget<QPushButton>("btnStart");
        start->setFocus();
        // The key switches chkMaxHold: 0 to 1 here, still 1 after the same key in the text box,
        // and back to 0 at the end.
        QTest::keyClick(start, Qt::Key_H);
        QCOMPARE(w.panel->value("chkMaxHold"), 1);
        auto* lo = w.widget<QLineEdit>("Text2");
        lo->setFocus();
        // Emptied first so that the text afterwards is exactly the one key that was typed.
        lo->clear();
        QTest::keyClick(lo, Qt::Key_H);
        QCOMPARE(w.panel->value("chkMaxHold"), 1);
        QCOMPARE(lo->text(), QStringLiteral("h"));
        start->setFocus();
        QTest::keyClick(start, Qt::Key_H);
        QCOMPARE(w.panel->value("chkMaxHold"), 0);
    }

    // The size and place go to the settings file and come back from it.
    void windowKeepsItsPlace() {
        QTemporaryDir dir;
        velmora::ui::ProgramSettings settings(std::filesystem::path(dir.path().toStdString()) /
                                              "velmora.conf");
        window->view.setGeometry(30, 40, 700, 500);
        QVERIFY(velmora::ui::keepWindowPlace(window->view, settings));
        // The new window is built before the old one is destroyed, and its place can come only
        // from the settings file.
        window = std::make_unique<Window>();
        // Makes sure the new window does not have the saved size by itself, which would let the
        // last check pass without a restore.
        QVERIFY(window->view.size() != QSize(700, 500));
        velmora::ui::restoreWindowPlace(window->view, settings);
        QCOMPARE(window->view.geometry(), QRect(30, 40, 700, 500));
    }

    // The waterfall offers a property page and the usb control gives null instead of one. An image
    // given to the host must reach the system clipboard with its colours in the right order.
    void propertyPageAndClipboard() {
        Window& w = *window;
        std::unique_ptr<QDialog> page = w.view.waterfall().makePropertyPage(&w.view);
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), QStringLiteral("General"));
        QVERIFY(page->findChild<QLabel*>()->text().contains(QStringLiteral("Nimbrel")));
        QVERIFY(!w.view.usb().makePropertyPage(&w.view));

        raster::Bitmap picture(2, 1);
        // Bitmap pixels hold blue in the high byte and red in the low one, while qRgb takes red
        // first: 0xFF8000 is blue FF, green 80, red 00 and must come back as qRgb(0, 0x80, 0xFF).
        // Both pixels have unequal red and blue, so a swap would show.
        picture.setPixel(0, 0, 0x0000FF);  // red
        picture.setPixel(1, 0, 0xFF8000);  // blue with some green
        QVERIFY(w.host.setClipboardImage(picture));
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(2, 1));
        QCOMPARE(copied.pixel(0, 0), qRgb(0xFF, 0, 0));
        QCOMPARE(copied.pixel(1, 0), qRgb(0, 0x80, 0xFF));
    }

    // The DDS clock dialog shows its whole panel; the resulting clock cannot be typed over.
    void ddsClockDialogShowsItsPanel() {
        // Declared before the dialog, which works on this model, so that it is destroyed after it.
        std::unique_ptr<velmora::PanelModel> panel = velmora::makeDdsClockPanel();
        // Clicks go straight back to the panel model, so the dialog is tested here without the
        // program's logic behind it.
        velmora::ui::DdsClockDialog dialog(
            *panel, [&panel](std::string_view name) { panel->click(name); }, &window->view);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DDS Clock"));
        QVERIFY(!dialog.isModal());
        for (const auto& c : panel->controls()) {
            const QString expected = c->kind == ControlKind::TextBox ? q(c->text) : q(c->caption);
            QCOMPARE(q(c->name) + ": " + shownCaption(dialog.widgets(), *c),
                     q(c->name) + ": " + expected);
            QVERIFY2(dialog.widgets().widget(c->name)->isVisible(), c->name.c_str());
        }
        auto* clock = qobject_cast<QLineEdit*>(dialog.widgets().widget("DDSfreq"));
        auto* crystal = qobject_cast<QLineEdit*>(dialog.widgets().widget("Crystalfreq"));
        QVERIFY(clock->isReadOnly());
        QVERIFY(!crystal->isReadOnly());
        crystal->selectAll();
        QTest::keyClicks(crystal, "25000000");
        QCOMPARE(panel->text("Crystalfreq"), std::string("25000000"));

        // The click has to pass through the model and come back: op2x6 becomes selected there, and
        // the button of Option1 is cleared on the screen.
        QTest::mouseClick(dialog.widgets().widget("op2x6"), Qt::LeftButton);
        QVERIFY(panel->isSelected("op2x6"));
        QVERIFY(!qobject_cast<QRadioButton*>(dialog.widgets().widget("Option1"))->isChecked());
    }

    // menuDDS shows the dialog over the window, modelessly; Close, the close button and Escape
    // all run its Close, which takes the window away.
    void menuDdsOpensTheDialogAndCloseEndsIt() {
        Window& w = *window;
        w.logic.acquisition().Form_Load();
        velmora::DdsClockDialog& logic = w.logic.oscillator().ddsClock();
        // Each round opens the dialog anew and closes it another way, so this also shows that it
        // can be opened again after each of them.
        for (const char* closing : {"cmdClose", "Escape", "closeEvent"}) {
            w.view.widgets().action("menuDDS")->trigger();
            QVERIFY(logic.form() != nullptr);
            // A QPointer becomes null when its widget is deleted, which the end of the round uses
            // to tell deleted from merely hidden.
            QPointer<QWidget> shown = w.host.dialogWindow(*logic.form());
            auto* dialog = dynamic_cast<velmora::ui::DdsClockDialog*>(shown.data());
            QVERIFY(dialog != nullptr);
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->isModal());
            QCOMPARE(dialog->parentWidget(), &w.view);
            auto* crystal = qobject_cast<QLineEdit*>(dialog->widgets().widget("Crystalfreq"));
            // In the second and third rounds this also shows that the value typed in the round
            // before was not kept.
            QCOMPARE(crystal->text(), QStringLiteral("1.25E+08"));
            crystal->selectAll();
            QTest::keyClicks(crystal, "30002800");
            QTest::mouseClick(dialog->widgets().widget("op2x6"), Qt::LeftButton);
            // 30002800 times 6 is 180016800, which is refused as too high; the product is still
            // shown beside the error.
            QCOMPARE(qobject_cast<QLabel*>(dialog->widgets().widget("Label1"))->text(),
                     QStringLiteral("Error: DDS clock too high."));
            QCOMPARE(qobject_cast<QLineEdit*>(dialog->widgets().widget("DDSfreq"))->text(),
                     QStringLiteral("180016800"));

            // Wrapped in QByteArray so that the characters are compared and not the addresses of
            // two literals.
            if (QByteArray(closing) == "cmdClose")
                QTest::mouseClick(dialog->widgets().widget("cmdClose"), Qt::LeftButton);
            else if (QByteArray(closing) == "Escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
            // The logic must let go of its form during the close itself, before the widget is
            // deleted.
            QVERIFY2(logic.form() == nullptr, closing);
            QVERIFY(!dialog->isVisible());
            // Deferred deletions wait for an event loop that this test does not enter here, so
            // they are carried out by hand before the pointer is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(shown.isNull(), closing);
        }
        // Nothing was applied: the clock is as it was.
        QCOMPARE(w.logic.st().DDSclkOpt, int16_t(1));
    }

  private:
    std::unique_ptr<Window> window;
};

QTEST_MAIN(MainWindowViewTest)
#include "main_window_view_test.moc"
