// The level set's commands: New level here, Duplicate, Rename, Delete, Move
// up and down, Open, Export pictures and Export sheet, and the set's own Undo
// and Redo, on the levels the set's window has chosen. Each file edit is a
// step of the set's undo (document/level_set_edits).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class CommandRegistry;
class LevelSetEdits;
class QWidget;

struct LevelSetContext {
    QWidget *window;
    CommandRegistry *registry;
    LevelSetEdits *edits;
    std::function<QStringList()> chosen;       // the chosen levels' paths, in the order shown
    std::function<QStringList()> shown;        // every level shown, in its order
    std::function<QString()> current;          // the current level's path; empty: none
    std::function<void(const QString &)> open; // a level opened in its window
    std::function<void(const QString &)> rename_in_place; // the name of path edited where it stands
    std::function<void(const QString &)> choose; // path made current once the set shows it
    std::function<void(const QString &)> say;    // a line under the set
};

class LevelSetCommands : public QObject {
    Q_OBJECT

public:
    explicit LevelSetCommands(const LevelSetContext &context, QObject *parent = nullptr);
    // Every command of the set, in its menu's order (with null for a line between).
    QList<class QAction *> menu() const;

private:
    void new_level();
    void duplicate();
    void remove();
    void move(int by);
    void export_pictures();
    void export_sheet();
    // Runs an edit, showing what refused it; whether it ran.
    bool guarded(const std::function<void()> &edit);
    // What a rename or delete adds in a git work tree.
    QString git_note() const;

    LevelSetContext context;
};
