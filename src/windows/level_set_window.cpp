// The level set's window: a list of pictures drawn by one small delegate.
#include "windows/level_set_window.h"

#include "commands/command_registry.h"
#include "commands/level_set_commands.h"
#include "document/level_set_edits.h"
#include "view/accessible_grid.h"
#include "view/level_set.h"

#include <QAction>
#include <QItemSelectionModel>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Shows a folder's levels as a grid of pictures and turns filtering, sorting, opening and renaming
// into calls on the model, the filter and the file edits. Rows pass from the model through the
// filter to the list, and the delegate draws each cell from the roles it reads there. The list
// therefore knows the filter's rows, not the model's; outside the list a level goes by its path,
// and choose() turns a path back into a row. Commands ask for the present choice through
// callbacks, and changed files come back as a rescan of the model, after which the filter's
// signals refresh the count and the current level.
constexpr int text_lines = 2, margin = 6;

// A picture, its name under it, and its size and problems (or its error) under that.
class LevelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override {
        const int line = option.fontMetrics.height();
        // Wide enough for "255 × 255, 12 problems" under the picture.
        const int text = option.fontMetrics.horizontalAdvance(QStringLiteral("255 × 255, 12 problems"));
        return {std::max(LevelSetWindow::picture_side, text) + 2 * margin,
                LevelSetWindow::picture_side + text_lines * line + 3 * margin};
    }

    // A name edited where it is drawn, under the picture.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override {
        const int line = option.fontMetrics.height();
        const QRect box = option.rect;
        // The name is drawn 107 below the item's top and the editor starts at 105, with 6 more
        // than a line's height, so its frame fits around the text without moving it much.
        editor->setGeometry(box.left() + 2, box.top() + margin + LevelSetWindow::picture_side + margin - 3,
                            box.width() - 4, line + 6);
    }

    // The base class's painting is not called, so the selection, the focus frame and the text are
    // all drawn here. An error goes before a picture, and a picture before the plain square.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const QRect box = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) painter->fillRect(box, option.palette.color(QPalette::Highlight));
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Only the base part is copied (rectangle, state, palette): the source is an item's
            // option, and the target must keep its own type for the style to accept it as a focus
            // frame.
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
            QStyle *style = option.widget ? option.widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
        const int side = LevelSetWindow::picture_side;
        const QRect frame(box.left() + (box.width() - side) / 2, box.top() + margin, side, side);
        const QString error = index.data(LevelSetModel::ErrorRole).toString();
        const QVariant picture = index.data(Qt::DecorationRole);
        painter->save();
        if (!error.isEmpty()) {
            painter->fillRect(frame, option.palette.color(QPalette::Base));
            painter->setPen(option.palette.color(QPalette::Text));
            // A one-pixel outline reaches one pixel past the rectangle's width and height; taking
            // one off each keeps it inside the 96 by 96 frame.
            painter->drawRect(frame.adjusted(0, 0, -1, -1));
            QFont small = option.font;
            small.setPointSizeF(small.pointSizeF() * 0.8);
            painter->setFont(small);
            painter->drawText(frame.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap, error);
            // The name and the detail below are still to be drawn, and they are measured with the
            // option's own font, so the smaller one must not stay.
            painter->setFont(option.font);
        } else if (picture.canConvert<QImage>() && !picture.value<QImage>().isNull()) {
            const QImage image = picture.value<QImage>();
            // Size in logical pixels: an image of 192 × 192 at a ratio of 2 is shown as 96 × 96,
            // with its full sharpness.
            QSizeF shown = QSizeF(image.size()) / image.devicePixelRatio();
            // Shrinks a large picture but never enlarges a small one, as the bound is the smaller
            // of the square and the picture itself. 200 × 100 is bounded to 96 × 96 and becomes 96
            // × 48, drawn 24 down from the frame's top; 40 × 30 stays as it is and is only
            // centred.
            shown.scale(QSizeF(side, side).boundedTo(shown), Qt::KeepAspectRatio);
            const QRectF target(frame.left() + (side - shown.width()) / 2, frame.top() + (side - shown.height()) / 2,
                                shown.width(), shown.height());
            painter->drawImage(target, image);
        } else {
            painter->fillRect(frame, option.palette.color(QPalette::AlternateBase)); // still being read
        }
        const int line = option.fontMetrics.height();
        const QRect name(box.left() + 2, frame.bottom() + margin, box.width() - 4, line);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(name, Qt::AlignHCenter | Qt::AlignTop,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, name.width()));
        QString detail;
        const int problems = index.data(LevelSetModel::ProblemsRole).toInt();
        if (!error.isEmpty()) {
            detail = LevelSetWindow::tr("not a level");
        } else if (problems >= 0) {
            // A negative count skips this and leaves the second line empty. A level of 20 × 15
            // reads "20 × 15" with no problems and "20 × 15, 3 problems" with three.
            const QSize size = index.data(LevelSetModel::SizeRole).toSize();
            detail = problems ? LevelSetWindow::tr("%1 × %2, %3")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(LevelSetWindow::tr("%n problems", nullptr, problems))
                              : LevelSetWindow::tr("%1 × %2").arg(size.width()).arg(size.height());
        }
        painter->drawText(name.translated(0, line), Qt::AlignHCenter | Qt::AlignTop,
                          option.fontMetrics.elidedText(detail, Qt::ElideRight, name.width()));
        painter->restore();
    }
};

} // namespace

// Widgets first, then connections, and the folder last: the model's first rows then find the
// filter, the count and the picture size ready for them.
LevelSetWindow::LevelSetWindow(const QString &folder, QWidget *parent) : QWidget(parent) {
    install_accessibility();
    hear_as(this, Heard::frame); // named by its title, as the editor's windows are
    // Closing deletes the window and, with it, the model, edits and commands it is parent to, so a
    // pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Levels in «%1»").arg(QDir::toNativeSeparators(folder)));
    model = new LevelSetModel(this);
    filter = new LevelSetFilter(this);
    filter->setSourceModel(model);
    filter_edit = new QLineEdit(this);
    filter_edit->setPlaceholderText(tr("Filter by name"));
    filter_edit->setAccessibleName(tr("Filter by name"));
    filter_edit->setClearButtonEnabled(true);
    problems_only = new QCheckBox(tr("&Problems only"), this);
    count = new QLabel(this);
    list = new QListView(this);
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setUniformItemSizes(true); // a thousand items are laid out without asking each
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers); // F2, the set's Rename, edits a name
    // The view does not own its delegate; having the list as parent is what frees it.
    list->setItemDelegate(new LevelDelegate(list));
    list->setModel(filter);
    list->setAccessibleName(tr("Levels"));
    list->setWordWrap(false);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    sort_by = new QComboBox(this);
    // An entry's position is cast straight to LevelSetFilter::SortKey below, so these must stay in
    // the order of that enumeration.
    for (const QString &order : {tr("By name"), tr("By size"), tr("By problems"), tr("By time changed")}) sort_by->addItem(order);
    sort_by->setAccessibleName(tr("Sort"));
    said = new QLabel(this);
    said->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *top = new QHBoxLayout;
    top->addWidget(filter_edit, 1);
    top->addWidget(sort_by);
    top->addWidget(problems_only);
    top->addWidget(count);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    layout->addWidget(said);
    resize(720, 560);

    auto *find = new QAction(this);
    find->setShortcuts(QKeySequence::keyBindings(QKeySequence::Find));
    connect(find, &QAction::triggered, filter_edit, [this] {
        filter_edit->setFocus(Qt::ShortcutFocusReason);
        filter_edit->selectAll();
    });
    // Added to the window itself, so the keys for Find work wherever the focus is inside it.
    addAction(find);
    // Connected before the next slot on the same signal, and slots run in that order: the filter
    // has its new rows by the time the first of them is made current.
    connect(filter_edit, &QLineEdit::textChanged, filter, &LevelSetFilter::set_text);
    // Typing chooses the first level the filter keeps, so Enter opens the one shown chosen.
    connect(filter_edit, &QLineEdit::textChanged, list, [this] {
        if (filter->rowCount()) list->setCurrentIndex(filter->index(0, 0));
    });
    connect(problems_only, &QCheckBox::toggled, filter, &LevelSetFilter::set_problems_only);
    // Enter in the filter opens the chosen level: the first it keeps, unless another was chosen since.
    connect(filter_edit, &QLineEdit::returnPressed, list, [this] {
        if (!list->currentIndex().isValid() && filter->rowCount()) list->setCurrentIndex(filter->index(0, 0));
        if (list->currentIndex().isValid()) emit openRequested(list->currentIndex().data(LevelSetModel::PathRole).toString());
    });
    // Enter opens every chosen level, or the one activated when it is not among them.
    connect(list, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        // The paths are gathered before the first signal goes out, so opening a level cannot
        // change what the loop walks through.
        const QStringList paths = list->selectionModel()->isSelected(index)
                                      ? chosen()
                                      : QStringList{index.data(LevelSetModel::PathRole).toString()};
        for (const QString &path : paths) emit openRequested(path);
    });
    // Connected after the entries were added: the first one becoming current is a change too, and
    // would otherwise reach the filter during set-up.
    connect(sort_by, &QComboBox::currentIndexChanged, filter,
            [this](int key) { filter->sort_by(LevelSetFilter::SortKey(key)); });

    // The set's commands on its files, on its menu and keys.
    edits = new LevelSetEdits(folder, this);
    registry = new CommandRegistry(this);
    // The commands get functions, not lists, so each run sees the selection and the filter as they
    // are then. The registry and the edits must exist already, as the context carries their
    // pointers.
    commands = new LevelSetCommands(
        LevelSetContext{this, registry, edits, [this] { return chosen(); }, [this] { return shown(); },
                        [this] { return list->currentIndex().data(LevelSetModel::PathRole).toString(); },
                        [this](const QString &path) { emit openRequested(path); },
                        [this](const QString &path) { rename_in_place(path); },
                        [this](const QString &path) { choose(path); },
                        [this](const QString &text) { said->setText(text); }},
        this);
    // With this policy the context menu is the list's own actions, so adding the commands' menu
    // actions is all it needs; their keys then belong to the list too.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    list->addActions(commands->menu());
    connect(edits, &LevelSetEdits::filesChanged, model, &LevelSetModel::rescan);
    // Once the name's editor has closed: the rename changes the very rows it edits.
    connect(model, &LevelSetModel::renameRequested, this, [this](const QString &path, const QString &name) {
        try {
            edits->rename(path, name);
            // choose() finds a level by its exact path, so the typed name is completed first: "
            // cave " becomes "cave.xml", while "Cave.XML" is kept. If the rename throws, this is
            // skipped and the choice stays where it was.
            QString wanted = name.trimmed();
            if (!wanted.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) wanted += QStringLiteral(".xml");
            choose(QDir(model->folder()).filePath(wanted));
            said->setText(edits->in_git() ? tr("Renamed; git's index follows.") : tr("Renamed."));
        } catch (const SetEditError &error) {
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(error.what()) + QLatin1Char('.'));
        }
    }, Qt::QueuedConnection);
    // Filtering, a rescan and sorting each show up as one of these signals of the filter, so the
    // count needs no call from the places that cause them.
    connect(filter, &QAbstractItemModel::rowsInserted, this, &LevelSetWindow::show_count);
    connect(filter, &QAbstractItemModel::rowsRemoved, this, &LevelSetWindow::show_count);
    connect(filter, &QAbstractItemModel::modelReset, this, &LevelSetWindow::show_count);
    connect(filter, &QAbstractItemModel::layoutChanged, this, &LevelSetWindow::show_count);
    connect(model, &LevelSetModel::folderGoneChanged, this, &LevelSetWindow::show_count);
    // Pictures are made in device pixels: at a ratio of 1.5 the side is 144, which the delegate
    // draws back at 96. Set before the folder, so that the first pictures have this size.
    model->set_picture_side(int(picture_side * devicePixelRatioF()));
    model->set_folder(folder);
    // The first level is current, so the arrows and Enter work at once.
    if (filter->rowCount()) list->setCurrentIndex(filter->index(0, 0));
    list->setFocus();
    // An empty folder may bring no row signal at all, and the label would stay blank.
    show_count();
}

const QString &LevelSetWindow::folder() const { return model->folder(); }

QStringList LevelSetWindow::chosen() const {
    QModelIndexList rows = list->selectionModel()->selectedIndexes();
    // The selection model gives its indexes in no promised order; rows 7, 2 and 4 must come out as
    // 2, 4, 7, as they are shown.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex &index : rows) paths << index.data(LevelSetModel::PathRole).toString();
    // With nothing selected the current level stands in, so a command still has something to act
    // on; the result is empty only when there is no current level either.
    if (paths.isEmpty() && list->currentIndex().isValid()) paths << list->currentIndex().data(LevelSetModel::PathRole).toString();
    return paths;
}

// Walks the filter's rows, so levels it hides are left out and the order is the sorted one.
QStringList LevelSetWindow::shown() const {
    QStringList paths;
    for (int row = 0; row < filter->rowCount(); ++row) paths << filter->index(row, 0).data(LevelSetModel::PathRole).toString();
    return paths;
}

void LevelSetWindow::choose(const QString &path) {
    const int row = model->row_of(path);
    if (row < 0) return;
    // A level can be in the model and still be hidden by the filter; its mapped index is then
    // invalid, and the current choice is left alone, as for an unknown path.
    const QModelIndex index = filter->mapFromSource(model->index(row, 0));
    if (!index.isValid()) return;
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

void LevelSetWindow::rename_in_place(const QString &path) {
    choose(path);
    // An explicit edit() opens the editor even though the list has no edit triggers.
    if (list->currentIndex().isValid()) list->edit(list->currentIndex());
}

void LevelSetWindow::show_count() {
    const int shown = filter->rowCount(), all = model->rowCount();
    if (model->folder_gone()) count->setText(tr("The folder is gone; it is shown again when it comes back."));
    else count->setText(shown == all ? tr("%n levels", nullptr, all) : tr("%1 of %2").arg(shown).arg(all));
    count->setAccessibleName(count->text());
    // Removed rows or a reset can leave no current level; the first is taken so that the arrows
    // and Enter go on working.
    if (!list->currentIndex().isValid() && shown) list->setCurrentIndex(filter->index(0, 0));
}
