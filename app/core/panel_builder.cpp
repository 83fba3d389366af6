/*
 * Builds a window's definition by turning short calls into PanelControl records held by one
 * PanelModel. A control passes through add(), which stamps it with the builder's container and
 * stores it, and the calling method then fills in the remaining fields through the returned
 * reference. frame() and menu() put their own control in the current container and return a second
 * builder on the same model, which must outlive both builders.
 */
#include "core/panel_builder.h"

#include <utility>

namespace velmora {

PanelBuilder::PanelBuilder(PanelModel& panel) : PanelBuilder(panel, {}, "window") {}

PanelBuilder::PanelBuilder(PanelModel& panel, std::string container, std::string group)
    : panel_(panel), container_(std::move(container)), group_(std::move(group)) {}

// Raises std::invalid_argument when the name is already taken in the model. The returned reference
// stays good while more controls are added, because the model holds controls by pointer.
PanelControl& PanelBuilder::add(std::string name, ControlKind kind) {
    PanelControl control;
    control.name = std::move(name);
    control.kind = kind;
    control.container = container_;
    return panel_.add(std::move(control));
}

PanelControl& PanelBuilder::button(std::string name, std::string caption) {
    PanelControl& c = add(std::move(name), ControlKind::Button);
    c.caption = std::move(caption);
    return c;
}

PanelControl& PanelBuilder::pictureButton(std::string name, std::string picture) {
    PanelControl& c = add(std::move(name), ControlKind::Button);
    c.hasPicture = true;
    // The picture's name is kept as the tooltip; the caption stays empty.
    c.tooltip = std::move(picture);
    return c;
}

PanelControl& PanelBuilder::checkBox(std::string name, std::string caption, int value) {
    PanelControl& c = add(std::move(name), ControlKind::CheckBox);
    c.caption = std::move(caption);
    c.value = value;
    return c;
}

PanelControl& PanelBuilder::option(std::string name, std::string caption, bool selected) {
    PanelControl& c = add(std::move(name), ControlKind::OptionButton);
    c.caption = std::move(caption);
    // Setting the value here clears no other option, so a definition should mark at most one per
    // group as selected.
    c.group = group_;
    c.value = selected ? 1 : 0;
    return c;
}

PanelControl& PanelBuilder::textBox(std::string name, std::string text) {
    PanelControl& c = add(std::move(name), ControlKind::TextBox);
    c.text = std::move(text);
    return c;
}

PanelControl& PanelBuilder::label(std::string name, std::string caption) {
    PanelControl& c = add(std::move(name), ControlKind::Label);
    c.caption = std::move(caption);
    return c;
}

PanelControl& PanelBuilder::menuItem(std::string name, std::string caption, bool checked) {
    PanelControl& c = add(std::move(name), ControlKind::MenuItem);
    c.caption = std::move(caption);
    c.checked = checked;
    return c;
}

PanelBuilder PanelBuilder::frame(std::string name, std::string caption) {
    // The name is copied, not moved, because it is needed again below as both container and group.
    PanelControl& c = add(name, ControlKind::Frame);
    c.caption = std::move(caption);
    return PanelBuilder(panel_, name, name);
}

PanelBuilder PanelBuilder::menu(std::string name, std::string caption) {
    PanelControl& c = add(name, ControlKind::Menu);
    c.caption = std::move(caption);
    return PanelBuilder(panel_, name, name);
}

}  // namespace velmora
