// The level set: a window of a folder's levels as pictures, each with its
// name, size and problems; a filter, "Problems only", an order, Enter to open
// the chosen ones, and the set's commands on its menu and keys.
#pragma once

#include <QStringList>
#include <QWidget>

class CommandRegistry;
class LevelSetCommands;
class LevelSetEdits;
class LevelSetFilter;
class LevelSetModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;

class LevelSetWindow : public QWidget {
    Q_OBJECT

public:
    explicit LevelSetWindow(const QString &folder, QWidget *parent = nullptr);
    const QString &folder() const;

    LevelSetModel *model;
    LevelSetFilter *filter;
    QLineEdit *filter_edit;
    QCheckBox *problems_only;
    QListView *list;
    QLabel *count;
    QComboBox *sort_by;     // name, size, problems, time changed
    QLabel *said;           // what the last command did
    LevelSetEdits *edits;   // the folder's files, with the set's own undo
    CommandRegistry *registry;
    LevelSetCommands *commands;

    // The chosen levels' paths, in the order shown.
    QStringList chosen() const;
    // Makes the level at path current and alone chosen, once the set shows it.
    void choose(const QString &path);

    // The picture's side on screen, in pixels.
    static constexpr int picture_side = 96;

signals:
    // A level was chosen to be opened.
    void openRequested(const QString &path);

private:
    void show_count();
    QStringList shown() const;
    void rename_in_place(const QString &path);
};

