// Find a command.
#include "windows/command_finder.h"

#include "commands/dialog_size.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString plain(QString text) { return text.remove(QLatin1Char('&')).remove(QStringLiteral("…")); }

} // namespace

bool command_matches(const QString &text, const QString &typed) {
    const QString in = plain(text);
    const QStringList words = typed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(), [&](const QString &word) { return in.contains(word, Qt::CaseInsensitive); });
}

CommandFinder::CommandFinder(const QList<QAction *> &all, const QHash<QAction *, QString> &where, QStringList *used,
                             QWidget *parent)
    : QDialog(parent), places(where), recent(used) {
    setWindowTitle(tr("Find a command"));
    for (QAction *action : all)
        if (!action->text().isEmpty()) commands << action;
    filter = new QLineEdit(this);
    filter->setPlaceholderText(tr("Type a command's name"));
    filter->setAccessibleName(tr("Find a command"));
    list = new QListWidget(this);
    list->setAccessibleName(tr("Commands"));
    list->setUniformItemSizes(true);
    count = new QLabel(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(list);
    layout->addWidget(count);
    filter->installEventFilter(this);
    // One item a command, made once; each keeps what the filter looks in.
    for (QAction *action : std::as_const(commands)) {
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        const QString place = places.value(action);
        QString line = plain(action->text());
        if (!key.isEmpty()) line += QStringLiteral("    ") + key;
        if (!place.isEmpty()) line += QStringLiteral("    — ") + place;
        auto *item = new QListWidgetItem(action->icon(), line, list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject *>(action)));
        item->setToolTip(action->statusTip());
    }
    connect(filter, &QLineEdit::textChanged, this, &CommandFinder::refilter);
    connect(list, &QListWidget::itemActivated, this, &CommandFinder::run_chosen);
    resize(460, 360);
    reopen();
}

void CommandFinder::reopen() {
    picked = nullptr;
    // The last used first, newest on top, then the others in the order the window made them.
    for (auto id = recent->crbegin(); id != recent->crend(); ++id)
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).value<QObject *>()->objectName() == *id) {
                list->insertItem(0, list->takeItem(i));
                break;
            }
    // Greyed while it cannot run here; its hint says why where it has one.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const auto *action = qobject_cast<QAction *>(item->data(Qt::UserRole).value<QObject *>());
        const bool runs = action->isEnabled() && action->isVisible();
        item->setFlags(runs ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
    if (filter->text().isEmpty()) refilter();
    else filter->clear();
    filter->setFocus();
}

void CommandFinder::refilter() {
    const QString typed = filter->text();
    int shown = 0, first = -1;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const bool match = command_matches(item->text(), typed);
        item->setHidden(!match);
        if (!match) continue;
        ++shown;
        if (first < 0 && (item->flags() & Qt::ItemIsEnabled)) first = i;
    }
    count->setText(tr("%n command(s)", nullptr, shown));
    list->setAccessibleDescription(count->text());
    // None that can run: none is chosen, and Enter does nothing.
    list->setCurrentRow(first);
}

bool CommandFinder::eventFilter(QObject *watched, QEvent *event) {
    // The arrows and paging keys move through the list while the filter keeps the typing.
    if (watched == filter && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(list, event);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            run_chosen();
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CommandFinder::run_chosen() {
    QListWidgetItem *item = list->currentItem();
    if (!item || item->isHidden() || !(item->flags() & Qt::ItemIsEnabled)) return;
    auto *action = qobject_cast<QAction *>(item->data(Qt::UserRole).value<QObject *>());
    if (!action) return;
    recent->removeAll(action->objectName());
    recent->prepend(action->objectName());
    while (recent->size() > 10) recent->removeLast();
    picked = action;
    accept();
}

QStringList CommandFinder::shown() const {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden()) lines << list->item(i)->text();
    return lines;
}
