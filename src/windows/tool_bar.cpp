// The tool bar's look and keys.
#include "windows/tool_bar.h"

#include "view/accessible_grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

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
        if (element == PE_PanelButtonTool && (option->state & State_On)) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::Shadow));
            painter->setBrush(option->palette.color(QPalette::Highlight));
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ToolButton || !(option->state & State_HasFocus)) return;
        painter->save();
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
        if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::AltModifier & ~Qt::KeypadModifier)) return false;
        static_cast<QToolButton *>(watched)->showMenu();
        return true;
    }
};

} // namespace

QStyle *tool_bar_style(QWidget *parent) {
    auto *look = new ToolBarStyle;
    look->setParent(parent);
    return look;
}

void reach_by_keyboard(QToolButton *button, const QAction *action) {
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleDescription(
        QCoreApplication::translate("ToolBar", "Key: %1").arg(action->shortcut().toString(QKeySequence::NativeText)));
}

void open_menu_by_keys(QToolButton *button) { button->installEventFilter(new MenuKeys(button)); }

QWidget *button_column(QWidget *bar, const QList<QAction *> &actions, QStyle *look) {
    auto *column = new QWidget(bar);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QAction *action : actions) {
        auto *button = new QToolButton(column);
        hear_as(button, Heard::radio_button); // one of several, named by what it chooses
        button->setObjectName(QStringLiteral("ToolButton_") + action->objectName());
        button->setFixedSize(25, 22);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setDefaultAction(action);
        button->setStyle(look);
        button->setAccessibleName(action->text());
        reach_by_keyboard(button, action);
        layout->addWidget(button);
    }
    return column;
}
