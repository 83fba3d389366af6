#pragma once

#include <QString>

#include "core/panel_model.h"
#include "sim/simulation.h"
#include "ui/qt_host.h"

class QWidget;

namespace velmora::ui {

// The start of the 24 KHz span that shows the most signals of a scene, the strongest one on a
// tie; 0 for a scene without signals.
double demoStartFrequency(const sim::Scene& scene);

// Tunes the window to a start frequency on the 24 KHz span, as a user would: the LO entry,
// then the span option (which loads the LO).
void tuneTo(PanelModel& panel, double startHz);

// Clicks Start `passes` times, or until a message box was shown (a device that fails would
// only fail again). Returns the passes run.
int runPasses(PanelModel& panel, const QtHost& host, int passes);

// Writes a picture of the window as PNG; false when it cannot be written.
bool saveWindowPicture(QWidget& window, const QString& path);

}  // namespace velmora::ui
