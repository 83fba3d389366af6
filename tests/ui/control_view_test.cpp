/*
 * Checks that the widget showing a hosted control repaints just what the control invalidates. An
 * event filter notes the region of each paint event before the view handles it; the test lets the
 * first paints settle, clears the notes, invalidates two rectangles and compares the painted area
 * with them.
 */
#include "ui/control_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <vector>

#include "automation/loader.h"
#include "support/app_fakes.h"
#include "core/hosted_control.h"

namespace {

// The regions the widget is asked to paint.
class PaintRecorder : public QObject {
  public:
    std::vector<QRegion> painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->region());
        // False passes the event on to the view; true would swallow the paint.
        return false;
    }
};

}  // namespace

class ControlViewTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // What a control invalidates is all that is painted again; without an invalidation nothing
    // is. The painted part shows the window's pixels.
    void repaintsOnlyTheInvalidatedRectangles() {
        apptest::FakeHost host;
        const automation::ControlLibrary library(
            (QCoreApplication::applicationDirPath() + "/libNimbrel.so").toStdString());
        velmora::HostedControl hosted("Nimbrel1", host, {});
        hosted.create(library, "NIMBREL.NimbrelCtrl.1", {}, 64, 40);
        velmora::ui::ControlView view(hosted);
        PaintRecorder recorder;
        view.installEventFilter(&recorder);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(20);

        recorder.painted.clear();
        QTest::qWait(20);
        QVERIFY(recorder.painted.empty());

        hosted.window().setPixel(5, 6, 0x0000FF);
        hosted.invalidate({4, 5, 12, 9});
        hosted.invalidate({30, 20, 34, 38});
        QTRY_VERIFY(!recorder.painted.empty());
        // The rectangles may come in one paint event or several, so their regions are united
        // first.
        QRegion all;
        for (const QRegion& r : recorder.painted)
            all += r;
        // invalidate takes edges, QRegion a position and a size: {4, 5, 12, 9} becomes 8 wide and
        // 4 high, {30, 20, 34, 38} becomes 4 by 18.
        QCOMPARE(all, QRegion(4, 5, 8, 4) + QRegion(30, 20, 4, 18));
        // Window pixels hold red in the low byte, so 0x0000FF must come out as pure red.
        QCOMPARE(view.grab().toImage().pixel(5, 6), qRgb(0xFF, 0, 0));
    }
};

QTEST_MAIN(ControlViewTest)
#include "control_view_test.moc"
