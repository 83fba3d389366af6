/*
 * Runs the shown window on real Qt widgets and checks what comes out of it: clipboard pictures,
 * the cursor readout, the effect of scripted mouse input and saved PNG files. Window joins the
 * controls' events to the logic and runs the start-up, and each test function works on a fresh
 * one. Input goes in through menu actions, Qt mouse events or the script platform, and results are
 * read from the widgets, the clipboard or the disk.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "core/main_panel.h"
#include "support/app_fakes.h"
#include "ui/main_window_view.h"
#include "ui/script/qt_script_platform.h"
#include "ui/shown_window.h"

namespace {

// The shown window with the controls' events passed to the window's handlers, after start-up.
struct Window : uitest::ShownWindow {
    // Events are connected before the start-up runs, so that any raised during it already find
    // their handlers.
    Window() {
        controls.connectEvents(&logic.context().events);
        logic.acquisition().Form_Load();
    }
    // This runs before the base's members are destroyed, so no control can call into handlers that
    // are already gone.
    ~Window() { controls.connectEvents(nullptr); }

    // Reads the label widget rather than the panel, which proves that the text got as far as the
    // screen. The name must be that of a QLabel.
    QString shownCaption(const char* label) {
        return dynamic_cast<QLabel*>(view.widgets().widget(label))->text();
    }
};

}  // namespace

class DisplayViewTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() { window = std::make_unique<Window>(); }
    // Qt Test calls this after each test function, even a failed one, so a stopped run or a
    // changed caption does not carry over.
    void cleanup() { window.reset(); }

    // The Misc menu's items put a picture of the control, at its size, on the system clipboard.
    void clipboardGetsThePictureOfTheControl() {
        Window& w = *window;
        // Emptied first, so that a picture left from earlier cannot pass for the new one.
        QGuiApplication::clipboard()->clear();
        w.view.widgets().action("menuClipboardChart")->trigger();
        const QImage chart = QGuiApplication::clipboard()->image();
        QCOMPARE(chart.size(), QSize(512, 261));
        const raster::Color corner = w.controls.Corvane1().window().pixel(0, 0);
        // The control's colours hold red in the low byte and blue in the third, so the channels
        // are taken apart before they are compared with Qt's.
        QCOMPARE(chart.pixel(0, 0), qRgb(corner & 0xFF, (corner >> 8) & 0xFF, corner >> 16));

        w.view.widgets().action("menuClipBoardWaterfall")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(512, 177));
        QVERIFY(w.host.messages().empty());
    }

    // A press on the locked chart shows the readout in the window's "Cursor" label.
    void chartPressShowsTheCursorReadout() {
        Window& w = *window;
        w.panel->click("btnStop");
        w.panel->setCaptionOf("Label15", "24,456,897");
        // The readout takes the level at the pressed x and adds that point's offset to Label15:
        // 256 points come to 12,000 Hz, so 24,456,897 becomes 24,468,897. A level of 16383 reads
        // as -50.00 dB, where 0 reads as -100.00.
        w.logic.st().Shown.levels[256] = 16383;
        QTest::mousePress(&w.view.chart(), Qt::LeftButton, Qt::NoModifier, QPoint(256, 80));
        QCOMPARE(w.shownCaption("Label18"), QStringLiteral("24,468,897 Hz  -50.00 dB"));
        QTest::mouseRelease(&w.view.chart(), Qt::LeftButton, Qt::NoModifier, QPoint(256, 80));
    }

    // A script's mouse lines reach the chart as a user's mouse does.
    void scriptMouseTakesTheUsersPath() {
        Window& w = *window;
        velmora::ui::QtScriptPlatform platform(w.host);
        platform.setView(&w.view);
        w.panel->click("btnStop");
        w.panel->setCaptionOf("Label15", "7,000,000");
        automation::MouseEvent press;
        press.action = automation::MouseAction::Press;
        press.button = press.buttons = automation::LeftButton;
        // Left of the chart's edge: the readout stays at point 0 and shows the start frequency
        // itself.
        press.x = -12;
        platform.mouse("Corvane1", press);
        QCOMPARE(w.shownCaption("Label18"), QStringLiteral("7,000,000 Hz  -100.00 dB"));
        // Copied from the press so that buttons still holds the left button, which makes the move
        // a drag; only button, the one that changed, is cleared.
        automation::MouseEvent move = press;
        move.action = automation::MouseAction::Move;
        move.button = automation::NoButton;
        move.x = 256;
        platform.mouse("Corvane1", move);
        QCOMPARE(w.shownCaption("Label18"), QStringLiteral("7,012,000 Hz  -100.00 dB"));
        // A name that takes no mouse input raises an error instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, platform.mouse("Label18", press));
    }

    // Pictures of the window and of each display as PNG files; a file that cannot be written
    // says why.
    void picturesAreSavedAsPngFiles() {
        Window& w = *window;
        QTemporaryDir dir;
        const struct {
            velmora::WindowPicture picture;
            QSize size;
        } cases[] = {
            {velmora::WindowPicture::Window, w.view.size()},
            {velmora::WindowPicture::Chart, QSize(512, 261)},
            {velmora::WindowPicture::Waterfall, QSize(512, 177)},
        };
        for (const auto& c : cases) {
            // The same path serves every case, so each save has to replace the picture before it;
            // the displays differ in height, so a leftover would fail the size check.
            const QString path = dir.filePath(QStringLiteral("picture.png"));
            w.host.savePicture(c.picture, path.toStdString());
            QImage saved;
            QVERIFY(saved.load(path, "PNG"));
            QCOMPARE(saved.size(), c.size);
        }
        // Caught by hand because the message matters as well as the type: it must carry the
        // system's reason.
        try {
            w.host.savePicture(velmora::WindowPicture::Chart,
                               dir.filePath(QStringLiteral("no-such/chart.png")).toStdString());
            QFAIL("no error for a folder that does not exist");
        } catch (const std::runtime_error& e) {
            QVERIFY(std::string(e.what()).find("No such file") != std::string::npos);
        }
    }

  private:
    std::unique_ptr<Window> window;
};

QTEST_MAIN(DisplayViewTest)
#include "display_view_test.moc"
