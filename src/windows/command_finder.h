// Find a command (Ctrl+Shift+A): every command of the window by its name in
// the language shown, with its key and where it lives (the tool bar, the
// grid's menu and its submenus), filtered as one types (words in any order),
// the last used first; Enter runs the chosen one, Escape closes. A command
// that cannot run now is shown greyed and does not run.
#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class CommandList;

class CommandFinder : public QDialog {
    Q_OBJECT

public:
    // commands in the registry's order; places says where each lives; recent
    // (ids, newest first) is read and kept up to date. Made once, it is
    // opened again with reopen(): its items are kept, only their order, state
    // and what the filter hides change.
    CommandFinder(const QList<QAction *> &commands, const QHash<QAction *, QString> &places, QStringList *recent,
                  QWidget *parent);
    // The filter emptied, the last used first, each command's state as it is now.
    void reopen();
    // The commands shown, top down, as their items read.
    QStringList shown() const;
    // The command Enter or a double click chose, to be run once the finder has gone; none else.
    QAction *chosen() const { return picked; }

    QLineEdit *filter;
    QListView *list; // its rows are the commands shown; a greyed one is not enabled
    QLabel *count;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refilter();
    void run_chosen();
    CommandList *model;
    QStringList *recent;
    QAction *picked = nullptr;
};

// Whether every word of typed is in text, in any order and any case, an
// accelerator's & and an ellipsis left out.
bool command_matches(const QString &text, const QString &typed);
