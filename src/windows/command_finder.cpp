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
    // The last used first, then the others in the order the window made them.
    for (const QString &id : std::as_const(*recent))
        for (QAction *action : all)
            if (action->objectName() == id) commands << action;
    for (QAction *action : all)
        if (!commands.contains(action) && !action->text().isEmpty()) commands << action;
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
    connect(filter, &QLineEdit::textChanged, this, &CommandFinder::refilter);
    connect(list, &QListWidget::itemActivated, this, &CommandFinder::run_chosen);
    refilter();
    resize(460, 360);
    filter->setFocus();
}

void CommandFinder::refilter() {
    list->clear();
    const QString typed = filter->text();
    int shown = 0;
    for (QAction *action : std::as_const(commands)) {
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        const QString place = places.value(action);
        const QString name = plain(action->text());
        if (!command_matches(name + ' ' + key + ' ' + place, typed)) continue;
        QString line = name;
        if (!key.isEmpty()) line += QStringLiteral("    ") + key;
        if (!place.isEmpty()) line += QStringLiteral("    — ") + place;
        auto *item = new QListWidgetItem(action->icon(), line, list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject *>(action)));
        // Greyed while it cannot run here; its hint says why where it has one.
        if (!action->isEnabled() || !action->isVisible()) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        item->setToolTip(action->statusTip());
        ++shown;
    }
    count->setText(tr("%n command(s)", nullptr, shown));
    list->setAccessibleDescription(count->text());
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->flags() & Qt::ItemIsEnabled) {
            list->setCurrentRow(i);
            break;
        }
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
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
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
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}
