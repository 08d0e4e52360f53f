// The tool bar's look and keys: its buttons' style (the chosen element and
// tool stand out, the button with the focus is framed), the buttons made
// from the registry's tool actions, and the keyboard's way into them.
#pragma once

#include <QList>

class QAction;
class QStyle;
class QToolButton;
class QWidget;

// The style the bar's buttons share, owned by parent.
QStyle *tool_bar_style(QWidget *parent);
// Tab reaches the button, Space presses it; its description names its key.
void reach_by_keyboard(QToolButton *button, const QAction *action);
// Down or Alt+Down on the focused button opens its menu, as on a combo box.
void open_menu_by_keys(QToolButton *button);
// A column of radio buttons, one an action, in the bar's look: the tools'.
QWidget *button_column(QWidget *bar, const QList<QAction *> &actions, QStyle *look);
