#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "core/app_fakes.h"
#include "core/loaded_controls.h"
#include "core/main_panel.h"
#include "core/main_window.h"
#include "ui/main_window_view.h"
#include "ui/qt_host.h"

namespace uitest {

// The window as the program builds it and shows it, on the real control libraries beside the
// test (with no board behind the USB control) and a sound input of prepared buffers.
struct ShownWindow {
    ShownWindow()
        : host(false),
          panel(velmora::makeMainPanel()),
          sound(std::make_shared<apptest::FakeSoundInput::Shared>()),
          controls(host, QCoreApplication::applicationDirPath().toStdString(), "no-board"),
          logic(
              *panel, controls.controls(), host,
              [this] { return std::make_unique<apptest::FakeSoundInput>(sound); },
              folder.path().toStdString()),
          view(*panel, logic, controls, host) {
        view.show();
    }

    QTemporaryDir folder;  // the program folder: the parameter file goes here
    velmora::ui::QtHost host;
    std::unique_ptr<velmora::PanelModel> panel;
    std::shared_ptr<apptest::FakeSoundInput::Shared> sound;
    velmora::LoadedControls controls;
    velmora::MainWindow logic;
    velmora::ui::MainWindowView view;
};

}  // namespace uitest
