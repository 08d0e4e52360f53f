// The tool bar's look and keys.
#include "windows/tool_bar.h"

#include "view/accessible_grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

namespace {

// The chosen element stands out at a glance, filled and framed, and the
// button with the keyboard's focus is framed too. A proxy of the desktop's
// style: a style sheet costs the start-up too much.
class ToolBarStyle : public QProxyStyle {
public:
    // A slim arrow on the Open button: its glyph keeps its size in the narrow bar.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        if (metric == PM_MenuButtonIndicator) return 7;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        // A checked button's panel is drawn here instead of by the desktop's style; everything
        // else is passed on.
        if (element == PE_PanelButtonTool && (option->state & State_On)) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::Shadow));
            painter->setBrush(option->palette.color(QPalette::Highlight));
            // Half a pixel inwards puts the one-pixel pen on pixel centres, so the outline stays
            // sharp and within the button.
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override {
        // The button goes first: drawn after the frame, it would cover it.
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ToolButton || !(option->state & State_HasFocus)) return;
        painter->save();
        // A checked button is already filled with the highlight colour, in which a frame of the
        // same colour would vanish, so it gets the shadow colour.
        painter->setPen(QPen(option->palette.color(option->state & State_On ? QPalette::Shadow : QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

class MenuKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Down and Alt+Down open the menu; with Shift or Ctrl the key goes on to the button. The
        // keypad flag is ignored because some platforms set it on the arrow keys.
        if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::AltModifier & ~Qt::KeypadModifier)) return false;
        // The cast holds because open_menu_by_keys() installs this filter on tool buttons alone.
        static_cast<QToolButton *>(watched)->showMenu();
        return true;
    }
};

} // namespace

QStyle *tool_bar_style(QWidget *parent) {
    auto *look = new ToolBarStyle;
    // A widget does not own the style set on it, so the parent frees it; it must outlive the
    // buttons that share it.
    look->setParent(parent);
    return look;
}

void reach_by_keyboard(QToolButton *button, const QAction *action) {
    // Tab reaches the button, but a click does not take the focus from where the user was working.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleDescription(
        QCoreApplication::translate("ToolBar", "Key: %1").arg(action->shortcut().toString(QKeySequence::NativeText)));
}

void open_menu_by_keys(QToolButton *button) { button->installEventFilter(new MenuKeys(button)); }

namespace {

constexpr QSize button_size(25, 22);

QToolButton *bar_button(QWidget *column, QStyle *look) {
    auto *button = new QToolButton(column);
    button->setFixedSize(button_size);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setStyle(look);
    return button;
}

} // namespace

// The buttons are made once, one for each action; after that lay_out() only moves, shows or hides
// them and refills the menu with those that do not fit.
ToolColumn::ToolColumn(QWidget *bar, const QList<QAction *> &actions, QStyle *look) : QWidget(bar) {
    for (QAction *action : actions) {
        QToolButton *button = bar_button(this, look);
        hear_as(button, Heard::radio_button); // one of several, named by what it chooses
        button->setObjectName(QStringLiteral("ToolButton_") + action->objectName());
        button->setDefaultAction(action);
        button->setAccessibleName(action->text());
        reach_by_keyboard(button, action);
        tools << button;
    }
    rest = bar_button(this, look);
    rest->setObjectName(QStringLiteral("ToolButton_more"));
    rest->setArrowType(Qt::RightArrow);
    rest->setPopupMode(QToolButton::InstantPopup);
    rest->setFocusPolicy(Qt::TabFocus);
    rest->setAccessibleName(QCoreApplication::translate("ToolBar", "More tools"));
    rest->setToolTip(rest->accessibleName());
    rest_menu = new QMenu(rest);
    rest->setMenu(rest_menu);
    open_menu_by_keys(rest);
    // Down while one of the tools it holds is chosen, as that tool's button would be.
    rest->setCheckable(true);
    for (QAction *action : actions)
        connect(action, &QAction::toggled, rest, [this] {
            bool held = false;
            // All the held tools are asked, not just the one that changed: going from one held
            // tool to another toggles both, and the button must end up down.
            for (QAction *a : rest_menu->actions()) held = held || a->isChecked();
            rest->setChecked(held);
        });
    lay_out();
}

// Room for every tool and no menu button: ten tools ask for 25 by 220.
QSize ToolColumn::sizeHint() const { return QSize(button_size.width(), button_size.height() * int(tools.size())); }

// One button: the menu of them all.
QSize ToolColumn::minimumSizeHint() const { return button_size; }

void ToolColumn::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    lay_out();
}

void ToolColumn::lay_out() {
    // At a height of 100 there is room for 100 / 22 = 4 buttons. Four tools are all shown; of ten,
    // three are, the fourth place goes to the menu button and the menu holds seven. A column lower
    // than one button still counts as one, which leaves just the menu button.
    const int room = std::max(1, height() / button_size.height());
    const int shown = int(tools.size()) <= room ? int(tools.size()) : room - 1;
    // Emptied on every layout, or the tools of the previous height would pile up in it.
    rest_menu->clear();
    for (int i = 0; i < int(tools.size()); ++i) {
        QToolButton *button = tools[i];
        button->move(0, i * button_size.height());
        button->setVisible(i < shown);
        // The menu takes the button's own action, so its check mark and key are the same in both
        // places.
        if (i >= shown) rest_menu->addAction(button->defaultAction());
    }
    rest->move(0, shown * button_size.height());
    rest->setVisible(shown < int(tools.size()));
    // A resize can move the chosen tool into or out of the menu without toggling it, so the state
    // is worked out here as well.
    bool held = false;
    for (QAction *a : rest_menu->actions()) held = held || a->isChecked();
    rest->setChecked(held);
}
