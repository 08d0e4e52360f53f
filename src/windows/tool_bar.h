// The tool bar's look and keys: its buttons' style (the chosen element and
// tool stand out, the button with the focus is framed), the buttons made
// from the registry's tool actions, and the keyboard's way into them.
#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QStyle;
class QToolButton;

// The style the bar's buttons share, owned by parent.
QStyle *tool_bar_style(QWidget *parent);
// Tab reaches the button, Space presses it; its description names its key.
void reach_by_keyboard(QToolButton *button, const QAction *action);
// Down or Alt+Down on the focused button opens its menu, as on a combo box.
void open_menu_by_keys(QToolButton *button);
// The tools' radio buttons, one an action, in the bar's look, top down. A
// column too short for them all shows those that fit and offers the rest on
// the menu of a last button, as a tool bar's extension does, so the designed
// window holds any number of tools.
class ToolColumn : public QWidget {
public:
    ToolColumn(QWidget *bar, const QList<QAction *> &actions, QStyle *look);
    // One a tool, in order, shown or not.
    const QList<QToolButton *> &buttons() const { return tools; }
    // The button whose menu holds the tools that did not fit; hidden while all fit.
    QToolButton *more() const { return rest; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void lay_out();
    QList<QToolButton *> tools;
    QToolButton *rest;
    class QMenu *rest_menu;
};
