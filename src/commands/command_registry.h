// The window's commands by id: each a QAction holding its text, keys, icon,
// hint and enabled state in one object, so that a key, a button and a menu
// entry can never drift apart. The tool bar, the grid's menu and any list of
// commands read them here; the command sets make them.
#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QAction;
class QWidget;

class CommandRegistry : public QObject {
    Q_OBJECT

public:
    // The commands' keys work wherever the focus is in window.
    explicit CommandRegistry(QWidget *window);

    // A new command under id ("file.save"); its work is connected by the set that makes it.
    QAction *add(const QString &id, const QString &text, const QList<QKeySequence> &keys = {}, const QIcon &icon = {});
    // An action made elsewhere (Qt's undo and redo), registered under id.
    QAction *adopt(const QString &id, QAction *action);
    // The command under id; none when there is none.
    QAction *action(const QString &id) const;
    QList<QAction *> actions(std::initializer_list<const char *> ids) const;
    // Every id, in the order the commands were made.
    const QStringList &ids() const { return order; }
    // The commands a set offers in the grid's menu, at a place the window
    // lays out ("range", "zoom", ...), in the order given.
    void offer(const char *place, std::initializer_list<const char *> ids);
    void offer(const char *place, const QList<QAction *> &actions);
    QList<QAction *> offered(const char *place) const;

private:
    QWidget *window;
    QStringList order;
    QHash<QString, QAction *> by_id;
    QHash<QByteArray, QList<QAction *>> places;
};
