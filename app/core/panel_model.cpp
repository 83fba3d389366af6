/*
 * Holds a window's controls and routes clicks to the handlers bound to them. order_ owns the
 * controls, while byName_ and handlers_ find them and their handlers by name. For check boxes and
 * option buttons, click() goes through setCheckValue() or select(), which store the new state and
 * tell the listener before runClick() calls the handler. Buttons and menu items go straight to
 * runClick().
 */
#include "panel_model.h"

#include <stdexcept>

namespace velmora {

PanelModel::PanelModel(std::string windowName, std::string caption)
    : windowName_(std::move(windowName)), caption_(std::move(caption)) {}

void PanelModel::setCaption(std::string caption) {
    caption_ = std::move(caption);
}

PanelControl& PanelModel::add(PanelControl control) {
    if (has(control.name)) {
        throw std::invalid_argument(windowName_ + " already has a control " + control.name);
    }
    // Owning each control through a pointer keeps its address fixed when the vector grows, so the
    // pointers in byName_ and the references given out stay valid. The map has its own copy of the
    // name, so a control must not be renamed once added.
    order_.push_back(std::make_unique<PanelControl>(std::move(control)));
    PanelControl* added = order_.back().get();
    byName_.emplace(added->name, added);
    return *added;
}

bool PanelModel::has(std::string_view name) const {
    return byName_.find(name) != byName_.end();
}

const PanelControl& PanelModel::control(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        throw std::out_of_range(windowName_ + " has no control named " + std::string(name));
    }
    return *it->second;
}

PanelControl& PanelModel::mutableControl(std::string_view name) {
    // Casting const away is sound because add() creates the controls as non-const objects. An
    // unknown name raises std::out_of_range here, before a setter has changed anything.
    return const_cast<PanelControl&>(control(name));
}

void PanelModel::onClick(std::string_view name, Handler handler) {
    control(name);  // the control must exist
    handlers_.insert_or_assign(std::string(name), std::move(handler));
}

bool PanelModel::hasClickHandler(std::string_view name) const {
    return handlers_.find(name) != handlers_.end();
}

void PanelModel::changed(const PanelControl& control) {
    if (listener_)
        listener_(control);
}

bool PanelModel::isChecked(std::string_view name) const {
    const PanelControl& c = control(name);
    return c.kind == ControlKind::MenuItem ? c.checked : c.value == 1;
}

std::string PanelModel::selectedInGroup(std::string_view group) const {
    // Should several options of the group be selected, the one added first is returned.
    for (const auto& c : order_) {
        if (c->kind == ControlKind::OptionButton && c->group == group && c->value != 0) {
            return c->name;
        }
    }
    return {};
}

void PanelModel::setCaptionOf(std::string_view name, std::string caption) {
    PanelControl& c = mutableControl(name);
    c.caption = std::move(caption);
    changed(c);
}

void PanelModel::setText(std::string_view name, std::string text) {
    PanelControl& c = mutableControl(name);
    c.text = std::move(text);
    changed(c);
}

void PanelModel::setEnabled(std::string_view name, bool enabled) {
    PanelControl& c = mutableControl(name);
    c.enabled = enabled;
    changed(c);
}

void PanelModel::setVisible(std::string_view name, bool visible) {
    PanelControl& c = mutableControl(name);
    c.visible = visible;
    changed(c);
}

void PanelModel::setMenuChecked(std::string_view name, bool checked) {
    PanelControl& c = mutableControl(name);
    c.checked = checked;
    changed(c);
}

void PanelModel::setFocus(std::string_view name) {
    control(name);
    focus_ = std::string(name);
}

void PanelModel::setCheckValue(std::string_view name, int value) {
    PanelControl& c = mutableControl(name);
    // An unchanged value reaches neither the listener nor the handler, so a handler that sets its
    // own box to the value it already has does not call itself again.
    if (c.value == value)
        return;
    c.value = value;
    changed(c);
    runClick(name);
}

void PanelModel::select(std::string_view name) {
    PanelControl& chosen = mutableControl(name);
    // The others are cleared first, so the handler finds one selected option in the group. Unlike
    // setCheckValue(), this runs the handler even if the option was already selected.
    for (const auto& c : order_) {
        if (c.get() != &chosen && c->kind == ControlKind::OptionButton &&
            c->group == chosen.group && c->value != 0) {
            c->value = 0;
            changed(*c);
        }
    }
    chosen.value = 1;
    changed(chosen);
    runClick(name);
}

void PanelModel::runClick(std::string_view name) {
    auto it = handlers_.find(name);
    if (it == handlers_.end())
        return;
    // A copy, so that a handler may rebind handlers while it runs.
    Handler handler = it->second;
    handler();
}

void PanelModel::click(std::string_view name) {
    const PanelControl& c = control(name);
    // This comes before the switch, so a disabled label or frame returns quietly instead of
    // raising.
    if (!c.enabled)
        return;
    switch (c.kind) {
        case ControlKind::Button:
        case ControlKind::MenuItem:
            runClick(name);
            return;
        case ControlKind::CheckBox:
            // Values other than 1 count as unchecked: 0 and 2 both become 1, and 1 becomes 0.
            setCheckValue(name, c.value == 1 ? 0 : 1);
            return;
        case ControlKind::OptionButton:
            select(name);
            return;
        case ControlKind::Menu:
        case ControlKind::TextBox:
        case ControlKind::Label:
        case ControlKind::Frame:
            break;
    }
    throw std::invalid_argument(std::string(name) + " cannot be clicked");
}

}  // namespace velmora
