#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "core/loaded_controls.h"
#include "core/main_panel.h"
#include "instrument/instrument.h"
#include "support/app_fakes.h"
#include "ui/main_window_view.h"
#include "ui/qt_host.h"

namespace uitest {

// The window as the program builds it and shows it, on the real control libraries beside the
// test (with no board behind the USB control) and a sound input of prepared buffers.
struct ShownWindow {
    ShownWindow()
        : host(false),
          sound(std::make_shared<apptest::FakeSoundInput::Shared>()),
          logic(host, setup()),
          panel(&logic.panel()),
          controls(*logic.loadedControls()),
          view(*panel, logic, controls, host) {
        // The controls' events reach the window's handlers only where a test connects them.
        controls.connectEvents(nullptr);
        view.show();
    }

    velmora::InstrumentSetup setup() {
        velmora::InstrumentSetup setup;
        setup.programFolder = folder.path().toStdString();
        setup.controlsFolder = QCoreApplication::applicationDirPath().toStdString();
        setup.hardware = "no-board";
        setup.soundInput = [this] { return std::make_unique<apptest::FakeSoundInput>(sound); };
        setup.startUp = false;
        return setup;
    }

    QTemporaryDir folder;  // the program folder: the parameter file goes here
    velmora::ui::QtHost host;
    std::shared_ptr<apptest::FakeSoundInput::Shared> sound;
    velmora::Instrument logic;
    velmora::PanelModel* panel;
    velmora::LoadedControls& controls;
    velmora::ui::MainWindowView view;
};

}  // namespace uitest
