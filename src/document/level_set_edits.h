// What the level set does to a folder's files: a new level, a copy, a new
// name, the trash, and moves in a numbered set (level1.xml, level2.xml, ...)
// that keep the numbers a run. Each is one step of the set's own undo, and
// none ever writes over a file. In a git work tree the index follows each
// rename and delete, so the history does. Links no widget.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <stdexcept>
#include <vector>

// Why an edit of the set was refused, as the user reads it; nothing changed.
class SetEditError : public std::runtime_error {
public:
    explicit SetEditError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// A file name of a numbered set: "level12.xml" is "level" and 12.
struct SetNumber {
    QString prefix;
    int number = -1; // -1: the name holds no number before ".xml"
};
SetNumber set_number(const QString &file_name);

class LevelSetEdits : public QObject {
    Q_OBJECT

public:
    explicit LevelSetEdits(const QString &folder, QObject *parent = nullptr);

    const QString &folder() const { return where; }
    QUndoStack *undo_stack() { return &steps; }
    // Whether the folder lies in a git work tree that git answers for.
    bool in_git() const { return git_root.size() > 0; }

    // The name New level here suggests: the next number after the highest of
    // the set that like holds ("level12.xml"), or "level1.xml".
    QString next_free_name(const QString &like = {}) const;
    // An empty square level of side under name; its path.
    QString new_level(const QString &name, int side);
    // A copy of file: in a numbered set right after it, the ones after moved
    // up a number; else "NAME copy.xml". Its path.
    QString duplicate(const QString &file);
    void rename(const QString &file, const QString &new_name);
    // The files to the desktop's trash, as one step.
    void remove(const QStringList &files);
    // file and its neighbour in the numbered set (by: -1 the one before, +1
    // the one after) swap names. The file's new path; empty when there was
    // none to swap with.
    QString move(const QString &file, int by);

signals:
    // Files came, went or took other names: the set looks at the folder again.
    void filesChanged();

private:
    friend class FileStep;
    struct Op;
    void run(const QString &text, std::vector<Op> ops);
    // What git holds of the names the step touches.
    QSet<QString> tracked_of(const std::vector<Op> &ops) const;
    // What follows each doing and undoing: git told what it held before, the set told.
    void after(const std::vector<Op> &ops, bool forward, const QSet<QString> &before);
    QString path_of(const QString &name) const;
    QStringList names() const;

    QString where;
    QString git_root;
    QUndoStack steps;
};
