#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class ControlKind {
    Button,
    CheckBox,
    OptionButton,
    TextBox,
    Label,
    Frame,
    Menu,      // a menu of the menu bar
    MenuItem,  // an item of a menu
};

// One control of a window as its definition gives it, with its live state.
struct PanelControl {
    std::string name;
    ControlKind kind = ControlKind::Label;
    std::string caption;  // buttons, check boxes, options, labels, frames, menus
    std::string text;     // text boxes
    int value = 0;        // check box 0 / 1; option button 0 / 1 (selected)
    bool enabled = true;
    bool visible = true;
    bool checked = false;   // menu items
    std::string container;  // the frame or menu that holds it; "" for the window itself
    std::string group;      // option buttons that select exclusively share a group
    std::string tooltip;
    bool hasPicture = false;  // a button that shows a picture (the step triangles)
};

// The controls of one window: names, captions, texts, values, enabled states, option groups,
// menus with check marks, and the Click handlers bound to them. Handlers read and write this
// model; a view shows it and turns user actions into click() calls.
class PanelModel {
  public:
    using Handler = std::function<void()>;
    using Listener = std::function<void(const PanelControl&)>;

    explicit PanelModel(std::string windowName, std::string caption = {});

    const std::string& windowName() const { return windowName_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    // Adds a control; names are unique within a window.
    PanelControl& add(PanelControl control);
    bool has(std::string_view name) const;
    // Raises std::out_of_range naming the control when there is none of that name.
    const PanelControl& control(std::string_view name) const;
    // Controls in the order they were added.
    const std::vector<std::unique_ptr<PanelControl>>& controls() const { return order_; }

    void onClick(std::string_view name, Handler handler);
    bool hasClickHandler(std::string_view name) const;
    // Called after every change of a control (for a view to update itself).
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Reading.
    const std::string& captionOf(std::string_view name) const { return control(name).caption; }
    const std::string& text(std::string_view name) const { return control(name).text; }
    int value(std::string_view name) const { return control(name).value; }
    bool isChecked(std::string_view name) const;  // check box value 1, or a checked menu item
    bool isSelected(std::string_view name) const { return control(name).value != 0; }
    bool isEnabled(std::string_view name) const { return control(name).enabled; }
    // The selected option of a group, or "" when none is.
    std::string selectedInGroup(std::string_view group) const;
    const std::string& focus() const { return focus_; }

    // Writing. None of these runs a handler, except where said.
    void setCaptionOf(std::string_view name, std::string caption);
    void setText(std::string_view name, std::string text);
    void setEnabled(std::string_view name, bool enabled);
    void setVisible(std::string_view name, bool visible);
    void setMenuChecked(std::string_view name, bool checked);
    void setFocus(std::string_view name);
    // A check box's value; when it changes, the box's Click handler runs, as it does for a click.
    void setCheckValue(std::string_view name, int value);
    // Selects an option button: the others of its group are cleared, and its Click handler runs.
    void select(std::string_view name);

    // A user's click: a button or menu item runs its handler; a check box toggles and runs its
    // handler; an option button is selected and runs its handler. Disabled controls ignore it.
    // Raises std::invalid_argument for a control that cannot be clicked (a label, a text box).
    void click(std::string_view name);
    // Runs the Click handler alone (a handler that calls another control's handler directly).
    void runClick(std::string_view name);

  private:
    PanelControl& mutableControl(std::string_view name);
    void changed(const PanelControl& control);

    std::string windowName_;
    std::string caption_;
    std::vector<std::unique_ptr<PanelControl>> order_;
    std::map<std::string, PanelControl*, std::less<>> byName_;
    std::map<std::string, Handler, std::less<>> handlers_;
    Listener listener_;
    std::string focus_;
};

}  // namespace velmora
