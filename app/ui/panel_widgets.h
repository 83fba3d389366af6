#pragma once

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/panel_model.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace velmora::ui {

// One Qt widget per control of a panel (a menu or an action for menus and their items), kept
// in step with the model through its listener. A user's click goes to `click` (which runs the
// model's click); typing writes the text box's text into the model at once.
class PanelWidgets {
  public:
    using Click = std::function<void(std::string_view name)>;

    // Widgets are made children of `owner` until a layout places them. Text boxes named in
    // `captionBoxes` only carry a caption and show it without a frame; those in `readOnlyBoxes`
    // show a value the user cannot edit.
    PanelWidgets(PanelModel& model, QWidget* owner, Click click,
                 std::set<std::string, std::less<>> captionBoxes = {},
                 std::set<std::string, std::less<>> readOnlyBoxes = {});
    ~PanelWidgets();
    PanelWidgets(const PanelWidgets&) = delete;
    PanelWidgets& operator=(const PanelWidgets&) = delete;

    PanelModel& model() { return model_; }
    // Lets go of the model: the widgets no longer show it or write into it, and the model may
    // go before them (a dialog whose logic closed it while its widgets are still on screen).
    void detach();
    // The widget of a control; nullptr for menus, menu items and unknown names.
    QWidget* widget(std::string_view name) const;
    // The action of a menu item (also the menu's own action for a menu), or nullptr.
    QAction* action(std::string_view name) const;
    QMenu* menu(std::string_view name) const;

    // Fills a menu bar with the panel's menus and the items placed on the bar itself.
    void buildMenuBar(QMenuBar* bar);

    // Shows the model's state of one control, or of all.
    void refresh(const PanelControl& control);
    void refreshAll();

    static QString textOf(const std::string& text) { return QString::fromStdString(text); }

  private:
    QWidget* make(const PanelControl& control, QWidget* owner);
    void userClick(const std::string& name);

    PanelModel& model_;
    Click click_;
    std::set<std::string, std::less<>> captionBoxes_;
    std::set<std::string, std::less<>> readOnlyBoxes_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    std::map<std::string, QAction*, std::less<>> actions_;
    bool detached_ = false;
};

}  // namespace velmora::ui
