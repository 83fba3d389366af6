#pragma once

#include <string>

#include "core/panel_model.h"

namespace velmora {

// Adds controls to one container of a window (the window itself, a frame or a menu), so that a
// window's definition reads as a list of its controls. Option buttons added through one builder
// form one exclusive group, named after the container ("window" on the window itself).
class PanelBuilder {
  public:
    // A builder for the controls placed directly on the window.
    explicit PanelBuilder(PanelModel& panel);

    PanelControl& button(std::string name, std::string caption);
    // A button that shows a picture; `picture` names what it shows (for a tooltip and the view).
    PanelControl& pictureButton(std::string name, std::string picture);
    PanelControl& checkBox(std::string name, std::string caption, int value = 0);
    PanelControl& option(std::string name, std::string caption, bool selected = false);
    PanelControl& textBox(std::string name, std::string text);
    PanelControl& label(std::string name, std::string caption = {});
    PanelControl& menuItem(std::string name, std::string caption, bool checked = false);

    // Adds a frame here and returns a builder for its contents.
    PanelBuilder frame(std::string name, std::string caption);
    // Adds a menu of the menu bar and returns a builder for its items.
    PanelBuilder menu(std::string name, std::string caption);

  private:
    PanelBuilder(PanelModel& panel, std::string container, std::string group);
    PanelControl& add(std::string name, ControlKind kind);

    PanelModel& panel_;
    std::string container_;
    std::string group_;
};

}  // namespace velmora
