// Find a command.
#include "windows/command_finder.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

QString plain(QString text) { return text.remove(QLatin1Char('&')).remove(QStringLiteral("…")); }

QStringList folded_words(const QString &typed) { return typed.toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

bool has_all(const QString &folded, const QStringList &words) {
    return std::all_of(words.begin(), words.end(), [&](const QString &word) { return folded.contains(word); });
}

} // namespace

bool command_matches(const QString &text, const QString &typed) {
    return has_all(plain(text).toCaseFolded(), folded_words(typed));
}

// Every command once, in the order shown when nothing is typed; the rows are
// those the filter keeps. Each keeps its line laid out, so a repaint while
// typing only draws.
class CommandList : public QAbstractListModel {
public:
    struct Entry {
        QAction *action;
        QString line;     // name, key and place, as the row reads
        QString folded;   // the name as the filter looks in it
        QStaticText text; // the line, laid out once
        bool runs = true;
    };

    explicit CommandList(QObject *parent) : QAbstractListModel(parent) {}

    std::vector<Entry> entries;
    std::vector<int> rows; // into entries

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    const Entry &at(const QModelIndex &index) const { return entries[std::size_t(rows[std::size_t(index.row())])]; }
    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid()) return {};
        const Entry &entry = at(index);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return entry.line;
        case Qt::DecorationRole: return entry.action->icon();
        case Qt::ToolTipRole: return entry.action->statusTip();
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return at(index).runs ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    // The rows for what is typed; told to the view only when they change,
    // or always when the entries' order or states changed under them.
    void keep(const QString &typed, bool changed_under = false) {
        const QStringList words = folded_words(typed);
        std::vector<int> kept;
        kept.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (has_all(entries[i].folded, words)) kept.push_back(int(i));
        if (kept == rows && !changed_under) return;
        beginResetModel();
        rows = std::move(kept);
        endResetModel();
    }
};

namespace {

// Draws a row as the style's item view does, its text from the laid-out line.
class LineDelegate : public QStyledItemDelegate {
public:
    LineDelegate(CommandList *model, QObject *parent) : QStyledItemDelegate(parent), model(model) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStaticText &text = model->at(index).text;
        item.text.clear(); // the style draws the panel and the icon; the line is drawn here
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect place = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (item.state & QStyle::State_Active)   ? QPalette::Active
                                                                                   : QPalette::Inactive;
        painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(item.font);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        painter->save();
        painter->setClipRect(place);
        painter->drawStaticText(place.left() + margin, place.top() + (place.height() - int(text.size().height())) / 2, text);
        painter->restore();
    }

private:
    CommandList *model;
};

} // namespace

CommandFinder::CommandFinder(const QList<QAction *> &all, const QHash<QAction *, QString> &places, QStringList *used,
                             QWidget *parent)
    : QDialog(parent), model(new CommandList(this)), recent(used) {
    setWindowTitle(tr("Find a command"));
    filter = new QLineEdit(this);
    filter->setPlaceholderText(tr("Type a command's name"));
    filter->setAccessibleName(tr("Find a command"));
    list = new QListView(this);
    list->setAccessibleName(tr("Commands"));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(model);
    list->setItemDelegate(new LineDelegate(model, list));
    count = new QLabel(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(list);
    layout->addWidget(count);
    filter->installEventFilter(this);
    // One entry a command, made once; each keeps what the filter looks in.
    for (QAction *action : all) {
        if (action->text().isEmpty()) continue;
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        const QString place = places.value(action);
        const QString name = plain(action->text());
        QString line = name;
        if (!key.isEmpty()) line += QStringLiteral("    ") + key;
        if (!place.isEmpty()) line += QStringLiteral("    — ") + place;
        CommandList::Entry entry{action, line, name.toCaseFolded(), QStaticText(line)};
        entry.text.setTextFormat(Qt::PlainText);
        entry.text.prepare(QTransform(), list->font());
        model->entries.push_back(std::move(entry));
    }
    connect(filter, &QLineEdit::textChanged, this, &CommandFinder::refilter);
    connect(list, &QListView::activated, this, &CommandFinder::run_chosen);
    resize(460, 360);
    reopen();
}

void CommandFinder::reopen() {
    picked = nullptr;
    auto &entries = model->entries;
    // The last used first, newest on top, then the others in the order the window made them.
    for (auto id = recent->crbegin(); id != recent->crend(); ++id) {
        const auto used = std::find_if(entries.begin(), entries.end(), [&](const auto &e) { return e.action->objectName() == *id; });
        if (used != entries.end()) std::rotate(entries.begin(), used, used + 1);
    }
    // Greyed while it cannot run here; its hint says why where it has one.
    for (auto &entry : entries) entry.runs = entry.action->isEnabled() && entry.action->isVisible();
    model->keep({}, true);
    {
        const QSignalBlocker quiet(filter); // the rows are those of an empty filter already
        filter->clear();
    }
    refilter();
    filter->setFocus();
}

void CommandFinder::refilter() {
    model->keep(filter->text());
    const int shown = model->rowCount();
    int first = -1;
    for (int row = 0; row < shown && first < 0; ++row)
        if (model->at(model->index(row)).runs) first = row;
    count->setText(tr("%n command(s)", nullptr, shown));
    list->setAccessibleDescription(count->text());
    // None that can run: none is chosen, and Enter does nothing.
    list->setCurrentIndex(model->index(first));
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
    const QModelIndex current = list->currentIndex();
    if (!current.isValid() || !model->at(current).runs) return;
    QAction *action = model->at(current).action;
    recent->removeAll(action->objectName());
    recent->prepend(action->objectName());
    while (recent->size() > 10) recent->removeLast();
    picked = action;
    accept();
}

QStringList CommandFinder::shown() const {
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) lines << model->at(model->index(row)).line;
    return lines;
}
