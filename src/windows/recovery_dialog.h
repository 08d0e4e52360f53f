// The question asked at start when several recovered levels wait: one list,
// Restore the chosen ones (all, unless the user chooses), Discard all, or
// decide later.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class RecoveredDialog : public QDialog {
    Q_OBJECT

public:
    enum Answer { later, restore, discard_all };

    // entries: one line per copy, newest first.
    RecoveredDialog(const QStringList &entries, QWidget *parent = nullptr);
    Answer answer() const { return chosen_answer; }
    // The entries chosen for Restore, in the list's order.
    QList<int> chosen() const;

    QListWidget *list;
    QPushButton *restore_button, *discard_button, *later_button;

private:
    Answer chosen_answer = later;
};
