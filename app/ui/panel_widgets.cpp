/*
 * Builds Qt widgets, menus and actions from a panel model's controls and keeps both sides in step.
 * The constructor makes them, shows the model's state once and only then registers the listener,
 * through which later model changes reach refresh. In the other direction, clicks pass through
 * userClick and typing goes straight to the model. Qt signals that fire only on user input keep
 * the two directions from feeding each other. Once detached_ is set, the model is no longer
 * touched from here, since it may already be gone.
 */
#include "ui/panel_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace velmora::ui {

namespace {

// A button showing a 16 x 16 picture of a solid triangle pointing up or down; the style's own
// arrows are too small to read at a glance.
class TriangleButton : public QToolButton {
  public:
    // The arrow type serves as the button's memory of its direction, which paintEvent reads back;
    // the style never gets to draw it.
    TriangleButton(Qt::ArrowType direction, QWidget* parent) : QToolButton(parent) {
        setArrowType(direction);
        setIconSize(QSize(16, 16));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Clearing the arrow in this local option makes the style draw just the button's frame and
        // background, so its small arrow does not appear under the triangle.
        option.arrowType = Qt::NoArrow;
        option.features &= ~QStyleOptionToolButton::Arrow;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);

        const QPointF centre = QRectF(rect()).center();
        const qreal half = 6;
        // Screen y grows downwards. For a down arrow tip is 4, so the base lies 4 above the centre
        // and the point 4 below it; -4 swaps them. Either way the triangle is 12 wide and 8 high.
        const qreal tip = arrowType() == Qt::DownArrow ? 4 : -4;
        const QPointF corners[] = {{centre.x() - half, centre.y() - tip},
                                   {centre.x() + half, centre.y() - tip},
                                   {centre.x(), centre.y() + tip}};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         QPalette::ButtonText));
        painter.drawPolygon(corners, 3);
    }
};

}  // namespace

PanelWidgets::PanelWidgets(PanelModel& model, QWidget* owner, Click click,
                           std::set<std::string, std::less<>> captionBoxes,
                           std::set<std::string, std::less<>> readOnlyBoxes)
    : model_(model),
      click_(std::move(click)),
      captionBoxes_(std::move(captionBoxes)),
      readOnlyBoxes_(std::move(readOnlyBoxes)) {
    for (const auto& c : model_.controls()) {
        if (c->kind == ControlKind::Menu) {
            auto* menu = new QMenu(textOf(c->caption), owner);
            menu->setObjectName(textOf(c->name));
            menus_.emplace(c->name, menu);
            actions_.emplace(c->name, menu->menuAction());
        } else if (c->kind == ControlKind::MenuItem) {
            auto* action = new QAction(textOf(c->caption), owner);
            action->setObjectName(textOf(c->name));
            // The lambda needs its own copy of the name, because it runs long after this loop has
            // ended.
            const std::string name = c->name;
            QObject::connect(action, &QAction::triggered, owner, [this, name] { userClick(name); });
            actions_.emplace(c->name, action);
            // The menu is looked up among those made so far, so a menu has to come before its
            // items in the model's order. An item without a matching menu still gets its action
            // but is added to no menu here.
            if (auto menu = menus_.find(c->container); menu != menus_.end())
                menu->second->addAction(action);
        } else {
            widgets_.emplace(c->name, make(*c, owner));
        }
    }
    refreshAll();
    model_.setListener([this](const PanelControl& c) { refresh(c); });
}

PanelWidgets::~PanelWidgets() {
    // After detach the listener has already been cleared and the model may no longer exist.
    if (!detached_)
        model_.setListener({});
}

void PanelWidgets::detach() {
    if (!detached_)
        model_.setListener({});
    detached_ = true;
}

// The widget class chosen here for a kind is the one refresh casts to, so the two switches must
// change together.
QWidget* PanelWidgets::make(const PanelControl& c, QWidget* owner) {
    const std::string name = c.name;
    auto clicked = [this, name] { userClick(name); };
    QWidget* widget = nullptr;
    switch (c.kind) {
        case ControlKind::Button:
            if (c.hasPicture) {
                // The direction is fixed now: a picture button points down only if its tooltip is
                // exactly "down" at this moment. A later tooltip change does not turn it.
                auto* button =
                    new TriangleButton(c.tooltip == "down" ? Qt::DownArrow : Qt::UpArrow, owner);
                QObject::connect(button, &QToolButton::clicked, owner, clicked);
                widget = button;
            } else {
                auto* button = new QPushButton(owner);
                // In a dialog, Qt would otherwise let Enter press an auto-default button.
                button->setAutoDefault(false);
                QObject::connect(button, &QPushButton::clicked, owner, clicked);
                widget = button;
            }
            break;
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(owner);
            // clicked, unlike toggled, is not emitted by setCheckState, so showing a model value
            // in refresh does not run the control's handler.
            QObject::connect(box, &QCheckBox::clicked, owner, clicked);
            widget = box;
            break;
        }
        case ControlKind::OptionButton: {
            // The model keeps the groups exclusive; Qt's own grouping by parent would join
            // groups that share a frame.
            auto* option = new QRadioButton(owner);
            option->setAutoExclusive(false);
            QObject::connect(option, &QRadioButton::clicked, owner, clicked);
            widget = option;
            break;
        }
        case ControlKind::TextBox: {
            auto* box = new QLineEdit(owner);
            // A box named in both sets is treated as a caption box.
            if (captionBoxes_.count(name) != 0) {
                box->setReadOnly(true);
                box->setFrame(false);
                box->setFocusPolicy(Qt::NoFocus);
                box->setAlignment(Qt::AlignCenter);
                box->setProperty("captionBox", true);
            } else if (readOnlyBoxes_.count(name) != 0) {
                box->setReadOnly(true);
            }
            // textEdited reports the user's typing but not setText, so text shown by refresh is
            // not written back to the model.
            QObject::connect(box, &QLineEdit::textEdited, owner, [this, name](const QString& t) {
                if (!detached_)
                    model_.setText(name, t.toStdString());
            });
            widget = box;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(owner);
            // By default QLabel guesses the format, and a caption that looks like HTML would be
            // rendered as such.
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case ControlKind::Frame:
            widget = new QGroupBox(owner);
            break;
        // The constructor handles these kinds itself and must not pass them to make, which has no
        // widget for them.
        case ControlKind::Menu:
        case ControlKind::MenuItem:
            break;
    }
    widget->setObjectName(textOf(name));
    return widget;
}

void PanelWidgets::userClick(const std::string& name) {
    if (detached_)
        return;
    // Qt toggles a check box before it emits clicked. If the handler leaves the model's value at
    // 0, the box already shows a check mark, and the refresh below takes it off. The handler may
    // also detach these widgets, so detached_ is tested again before the model is asked for
    // anything.
    click_(name);
    // A widget that toggled itself shows the model's word on it again (unless the click closed
    // its window).
    if (!detached_ && model_.has(name))
        refresh(model_.control(name));
}

QWidget* PanelWidgets::widget(std::string_view name) const {
    auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

QAction* PanelWidgets::action(std::string_view name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* PanelWidgets::menu(std::string_view name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

// Menus and loose items go onto the bar in the model's order, which therefore sets their order
// from left to right.
void PanelWidgets::buildMenuBar(QMenuBar* bar) {
    for (const auto& c : model_.controls()) {
        if (c->kind == ControlKind::Menu)
            bar->addMenu(menus_.at(c->name));
        else if (c->kind == ControlKind::MenuItem && c->container.empty())
            bar->addAction(actions_.at(c->name));
    }
}

void PanelWidgets::refreshAll() {
    for (const auto& c : model_.controls())
        refresh(*c);
}

// Expects a control that existed when the constructor ran; for another name, at() throws
// std::out_of_range.
void PanelWidgets::refresh(const PanelControl& c) {
    const QString caption = textOf(c.caption);
    if (c.kind == ControlKind::Menu || c.kind == ControlKind::MenuItem) {
        QAction* action = actions_.at(c.name);
        action->setText(caption);
        action->setEnabled(c.enabled);
        action->setVisible(c.visible);
        // An item shows a check mark from the first time it is checked.
        if (c.checked)
            action->setCheckable(true);
        // An item that was checked once stays checkable, so this call also clears its mark later.
        action->setChecked(c.checked);
        return;
    }
    QWidget* widget = widgets_.at(c.name);
    switch (c.kind) {
        case ControlKind::Button:
            // A picture button is a TriangleButton, not a QPushButton, so the cast would be wrong
            // for it, and it shows no caption.
            if (!c.hasPicture)
                static_cast<QPushButton*>(widget)->setText(caption);
            break;
        case ControlKind::CheckBox: {
            auto* box = static_cast<QCheckBox*>(widget);
            box->setText(caption);
            // Three states are allowed only while the value is 2; otherwise a user's clicks could
            // step the box into the partial state. Values other than 1 and 2 show as unchecked.
            box->setTristate(c.value == 2);
            box->setCheckState(c.value == 1   ? Qt::Checked
                               : c.value == 2 ? Qt::PartiallyChecked
                                              : Qt::Unchecked);
            break;
        }
        case ControlKind::OptionButton: {
            auto* option = static_cast<QRadioButton*>(widget);
            option->setText(caption);
            // Unchecking works because auto-exclusion is off; Qt refuses to uncheck the chosen
            // button of an exclusive group. It also means that a click on a chosen option unchecks
            // it, until userClick's refresh restores it from the model.
            option->setChecked(c.value != 0);
            break;
        }
        case ControlKind::TextBox: {
            auto* box = static_cast<QLineEdit*>(widget);
            const QString text = textOf(c.text);
            // Typing writes the model, which comes back here: the same text keeps the cursor.
            if (box->text() != text)
                box->setText(text);
            // The minimum follows the caption both ways: a text 50 pixels wide asks for 66, and a
            // shorter one lowers it again.
            if (captionBoxes_.count(c.name) != 0)
                box->setMinimumWidth(box->fontMetrics().horizontalAdvance(text) + 16);
            break;
        }
        case ControlKind::Label:
            static_cast<QLabel*>(widget)->setText(caption);
            break;
        case ControlKind::Frame:
            static_cast<QGroupBox*>(widget)->setTitle(caption);
            break;
        case ControlKind::Menu:
        case ControlKind::MenuItem:
            break;
    }
    widget->setEnabled(c.enabled);
    // Equal values mean a mismatch, for example hidden and meant to be visible. isHidden reads the
    // widget's own state, whereas isVisible would be false for widgets in a window not yet shown.
    if (widget->isHidden() == c.visible)
        widget->setHidden(!c.visible);
    widget->setToolTip(textOf(c.tooltip));
}

}  // namespace velmora::ui
