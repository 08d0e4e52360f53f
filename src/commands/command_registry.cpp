// The commands by id.
#include "commands/command_registry.h"

#include <QAction>
#include <QWidget>

// Keeps the window's actions in a hash by id, their ids in the order of registration, and lists of
// actions by menu place. New actions are made by add and pass through adopt, the one way in, so
// both kinds are set up alike. The window owns those that add makes.
CommandRegistry::CommandRegistry(QWidget *window) : QObject(window), window(window) {}

QAction *CommandRegistry::add(const QString &id, const QString &text, const QList<QKeySequence> &keys, const QIcon &icon) {
    auto *action = new QAction(icon, text, window);
    action->setShortcuts(keys);
    return adopt(id, action);
}

QAction *CommandRegistry::adopt(const QString &id, QAction *action) {
    // Ids must be unique: a second insert would replace the first action in the hash but list its
    // id twice.
    Q_ASSERT(!by_id.contains(id));
    action->setObjectName(id);
    action->setShortcutVisibleInContextMenu(true);
    window->addAction(action); // the key works wherever the focus is in the window
    by_id.insert(id, action);
    order << id;
    return action;
}

QAction *CommandRegistry::action(const QString &id) const { return by_id.value(id); }

QList<QAction *> CommandRegistry::actions(std::initializer_list<const char *> ids) const {
    QList<QAction *> found;
    // Unknown ids are skipped, so offer must follow add.
    for (const char *id : ids)
        if (QAction *a = action(QString::fromLatin1(id))) found << a;
    return found;
}

void CommandRegistry::offer(const char *place, std::initializer_list<const char *> ids) { offer(place, actions(ids)); }

void CommandRegistry::offer(const char *place, const QList<QAction *> &offered) { places[place] += offered; }

QList<QAction *> CommandRegistry::offered(const char *place) const { return places.value(place); }
