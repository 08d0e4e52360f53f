// The list of recovered levels.
#include "windows/recovery_dialog.h"

#include "commands/dialog_size.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Asks what to do with recovered levels and keeps the answer for the caller to read once the
// dialog has closed. Each button that accepts sets the answer first and then closes; Later and
// Escape only reject, which leaves the answer at its initial value, later. All entries start
// selected, and that selection comes after the first row is made current, since making a row
// current can reduce the selection to it. After a restore, chosen() gives the rows to bring back.
RecoveredDialog::RecoveredDialog(const QStringList &entries, QWidget *parent) : QDialog(parent) {
    setWindowTitle(tr("Recovered levels"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(tr("Unsaved changes to %n levels were recovered. Restore the ones chosen here, each in a "
                               "window of its own; the others are offered again at the next start.",
                               nullptr, int(entries.size())),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    list = new QListWidget(this);
    list->addItems(entries);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setCurrentRow(0);
    list->selectAll();
    list->setAccessibleName(tr("Recovered levels"));
    text->setBuddy(list);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(this);
    restore_button = buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
    discard_button = buttons->addButton(tr("&Discard all"), QDialogButtonBox::DestructiveRole);
    later_button = buttons->addButton(tr("&Later"), QDialogButtonBox::RejectRole);
    restore_button->setDefault(true);
    layout->addWidget(buttons);
    connect(restore_button, &QPushButton::clicked, this, [this] {
        chosen_answer = restore;
        accept();
    });
    // Every copy's changes would be gone for good: asked first, Cancel the default.
    connect(discard_button, &QPushButton::clicked, this, [this] {
        QMessageBox sure(QMessageBox::Warning, windowTitle(),
                         tr("Discard the unsaved changes to all %n levels? They cannot be brought back.", nullptr,
                            list->count()),
                         QMessageBox::Cancel, this);
        sure.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
        QPushButton *discard = sure.addButton(tr("&Discard all"), QMessageBox::DestructiveRole);
        sure.setDefaultButton(QMessageBox::Cancel);
        sure.setEscapeButton(QMessageBox::Cancel);
        sure.exec();
        // Cancel and Escape both end here: the dialog stays open with its answer and selection
        // untouched.
        if (sure.clickedButton() != discard) return;
        chosen_answer = discard_all;
        accept();
    });
    connect(later_button, &QPushButton::clicked, this, &QDialog::reject); // Escape too
    // Enter or a double click on an entry takes the Restore button's path, so everything selected
    // is restored, not just that entry.
    connect(list, &QListWidget::itemActivated, restore_button, &QPushButton::click);
    size_for_text(this, 420);
}

// The numbers are positions in the entries given to the constructor, rising; the list is empty
// when nothing is selected.
QList<int> RecoveredDialog::chosen() const {
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) rows << row;
    return rows;
}
