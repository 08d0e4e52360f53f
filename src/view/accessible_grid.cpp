// The accessible interfaces of the grid, its cells and the window's controls.
#include "view/accessible_grid.h"

#include "document/change_marks.h"
#include "document/level_document.h"
#include "view/level_grid.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QToolButton>
#include <QWindow>

namespace {

// A cell's element in words, in the program's language.
QString element_words(char code) {
    if (const Element *element = element_of(code)) return QCoreApplication::translate("Element", element->name);
    return QCoreApplication::translate("Accessibility", "unknown element");
}

// A cell as a reader hears it: its element, and a conflict it is part of.
QString cell_words(LevelGrid *grid, int col, int row) {
    // Each step below wraps the words so far as %1, so a cell can gather all of them: "A,
    // reachable, changed from B, in conflict with C".
    QString words = element_words(grid->cell(col, row));
    if (grid->reached(col, row)) words = QCoreApplication::translate("Accessibility", "%1, reachable").arg(words);
    if (const ChangeMarks *changes = grid->change_marks(); changes && changes->marked(col, row)) {
        const char was = changes->was(col, row);
        // A former code of 0 means there was no such cell before, hence "new". Both texts go into
        // one arg() call, which fills them in a single pass, so a % in the first is not taken for
        // a place marker.
        words = was ? QCoreApplication::translate("Accessibility", "%1, changed from %2").arg(words, element_words(was))
                    : QCoreApplication::translate("Accessibility", "%1, new").arg(words);
    }
    if (const Conflict *conflict = grid->document() ? grid->document()->conflict_at(col, row) : nullptr)
        words = QCoreApplication::translate("Accessibility", "%1, in conflict with %2")
                    .arg(words, element_words(conflict->theirs));
    return words;
}

class AccessibleGrid;

// One cell: made when a reader first asks for it, kept by the grid's interface.
class AccessibleCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    AccessibleCell(LevelGrid *grid, int col, int row) : grid(grid), col(col), row(row) {}

    // grid is a QPointer and turns null when the widget dies, and a cell made for a larger level
    // may now lie outside. Readers can hold on to an interface through either, so the answers that
    // read the level check this first.
    bool isValid() const override { return grid && col < grid->col_count() && row < grid->row_count(); }
    // A cell has no QObject behind it, so Qt cannot find its interface by object;
    // AccessibleGrid::cell() registers it by hand and finds it again by its id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return grid ? grid->window()->windowHandle() : nullptr; }
    // Qt keeps one interface for each object, so this is the very AccessibleGrid that made the
    // cell; indexOfChild() compares against it.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(grid); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name || t == QAccessible::Value) return cell_words(grid, col, row);
        if (t == QAccessible::Description)
            return QCoreApplication::translate("Accessibility", "column %1, row %2").arg(col).arg(row);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect box = grid->cell_rect(col, row);
        // The cell's box is in the viewport's coordinates, while accessibility clients expect the
        // screen's.
        return QRect(grid->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = s.selectable = true;
        const bool is_current = grid->current_cell() == QPoint(col, row);
        // The current cell stays active when the keyboard is in another widget, but is focused
        // only while the grid has the focus.
        s.focused = is_current && grid->hasFocus();
        s.active = is_current;
        s.selected = isSelected();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the result travels as a void pointer, and the table cell base lies at
        // another address inside the object than the first base.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return isValid() && grid->selection().contains(QPoint(col, row)); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col; }
    int rowIndex() const override { return row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<LevelGrid> grid;
    int col, row;
};

// The grid as a table, its cells as its children in reading order.
class AccessibleGrid : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleGrid(LevelGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // The cells are registered without an object whose end would remove them, so the grid's
    // interface has to delete them itself.
    ~AccessibleGrid() override { forget_cells(); }

    LevelGrid *grid() const { return static_cast<LevelGrid *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override {
        // Cast to the table base for the same reason as in a cell; other kinds are left to
        // QAccessibleWidget.
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QCoreApplication::translate("Accessibility", "Level");
        if (t == QAccessible::Description)
            return QCoreApplication::translate("Accessibility", "%1 columns, %2 rows")
                .arg(grid()->col_count())
                .arg(grid()->row_count());
        return QAccessibleWidget::text(t);
    }
    // The count comes from the level's size, so asking for it makes no cell interfaces.
    int childCount() const override { return grid()->col_count() * grid()->row_count(); }
    QAccessibleInterface *child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // Children are numbered along the rows: with 10 columns, index 23 is column 23 % 10 = 3
        // and row 23 / 10 = 2.
        return cell(index % grid()->col_count(), index / grid()->col_count());
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child || child->role() != QAccessible::Cell) return -1;
        auto *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
        // A cell of another grid has the same role but another table, and is not a child of this
        // one.
        if (!cell || cell->table() != this) return -1;
        // The inverse of child(): row 2 and column 3 of 10 columns give 2 * 10 + 3 = 23. The two
        // must change together, and with GridAnnouncer::current_moved(), which numbers cells the
        // same way.
        return cell->rowIndex() * grid()->col_count() + cell->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        // The column is found first by the sides of its top cell, and only that column's rows are
        // searched, so the cost is columns plus rows rather than their product. This rests on a
        // column's cells sharing their left and right sides. A point on no cell gives null.
        for (int c = 0; c < grid()->col_count(); ++c)
            if (grid()->cell_rect(c, 0).left() <= at.x() && at.x() <= grid()->cell_rect(c, 0).right())
                for (int r = 0; r < grid()->row_count(); ++r)
                    if (grid()->cell_rect(c, r).contains(at)) return cell(c, r);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        const QPoint current = grid()->current_cell();
        return grid()->hasFocus() ? cell(current.x(), current.y()) : nullptr;
    }

    QAccessibleInterface *cellAt(int row, int column) const override {
        // The table interface names the row first, cell() the column. The bounds are checked here
        // because cell() does not check them.
        if (row < 0 || column < 0 || row >= grid()->row_count() || column >= grid()->col_count()) return nullptr;
        return cell(column, row);
    }
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Counted from 0, like the columns and rows in a cell's own description.
    QString columnDescription(int column) const override { return QString::number(column); }
    QString rowDescription(int row) const override { return QString::number(row); }
    int columnCount() const override { return grid()->col_count(); }
    int rowCount() const override { return grid()->row_count(); }
    int selectedCellCount() const override {
        const QRect range = grid()->selection();
        return range.width() * range.height();
    }
    QList<QAccessibleInterface *> selectedCells() const override {
        QList<QAccessibleInterface *> cells;
        const QRect range = grid()->selection();
        for (int r = range.top(); r <= range.bottom(); ++r)
            for (int c = range.left(); c <= range.right(); ++c) cells << cell(c, r);
        return cells;
    }
    // Selection is told cell by cell only: whole columns and rows are never reported as selected,
    // and the requests below to select or unselect them are answered with false.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt calls this when a table change event for the grid is sent. A change of content keeps the
    // cells, since their words are read from the grid each time they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent *event) override {
        // Another size: the cells made for the old one go.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) forget_cells();
    }

    // The cell's interface, made on first use and kept.
    QAccessibleInterface *cell(int col, int row) const {
        // The factor is the largest side a level may have, not the present column count, so a key
        // does not depend on the level's width and no two cells within that limit share one.
        const int key = row * max_level_side + col;
        // A missing key gives 0, which is never the id of a registered interface.
        if (const auto id = cells.value(key)) return QAccessible::accessibleInterface(id);
        auto *made = new AccessibleCell(grid(), col, row);
        // Registering hands the object over to QAccessible. Only the id is kept here, and
        // forget_cells() deletes through it, never the pointer.
        cells.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    void forget_cells() {
        // Deleting by id also takes the interface out of Qt's registry, so a reader that still has
        // the id finds nothing rather than a dead object.
        for (const QAccessible::Id id : std::as_const(cells)) QAccessible::deleteAccessibleInterface(id);
        cells.clear();
    }

private:
    // Mutable because the const queries of the interface make cells on first use.
    mutable QHash<int, QAccessible::Id> cells;
};

// An element button: one of five, so a radio button, named by its element; a tool button likewise.
class AccessibleElementButton : public QAccessibleWidget {
public:
    explicit AccessibleElementButton(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::RadioButton) {}
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return button()->accessibleName();
        if (t == QAccessible::Description) return button()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Added to the widget's own state, so that whether it is enabled, focused or visible is
        // still told.
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    // The press action comes first, ahead of those of the plain widget.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override {
        // click() takes the same path as a user's click, signals included, and does nothing on a
        // disabled button.
        if (name == pressAction()) button()->click();
        else QAccessibleWidget::doAction(name);
    }
};

// The main window: a frame named by its title.
class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        QString title = widget()->windowTitle();
        // windowTitle() returns the text with Qt's "[*]" marker still in it. "Level[*]" is read as
        // "Level*" while the window is modified and as "Level" otherwise.
        return title.replace(QLatin1String("[*]"), widget()->isWindowModified() ? QStringLiteral("*") : QString());
    }
};

// A status line readout: text that changes.
class AccessibleReadout : public QAccessibleWidget {
public:
    explicit AccessibleReadout(QWidget *readout) : QAccessibleWidget(readout, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        // Name and value are both the accessible name, so whoever changes the readout has to keep
        // that up to date for it to be heard.
        if (t == QAccessible::Name || t == QAccessible::Value) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

// Qt gives the factory no more than a class name and the object, so the kind chosen in hear_as()
// travels as a dynamic property on the widget.
constexpr char heard_property[] = "nibblor_heard_as";

QAccessibleInterface *factory(const QString &, QObject *object) {
    // Null means "not mine": Qt then goes on to its other factories. The check also makes the cast
    // to QWidget below valid.
    if (!object || !object->isWidgetType()) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // The grid is known by its type and needs no hear_as().
    if (auto *grid = qobject_cast<LevelGrid *>(widget)) return new AccessibleGrid(grid);
    const QVariant heard = widget->property(heard_property);
    // A widget never given a kind has no such property, and keeps Qt's own interface.
    if (!heard.isValid()) return nullptr;
    switch (Heard(heard.toInt())) {
    case Heard::frame: return new AccessibleWindow(widget);
    case Heard::tool_bar: return new QAccessibleWidget(widget, QAccessible::ToolBar);
    case Heard::radio_button:
        // The interface calls button functions, so a widget marked this way that is not a button
        // falls back to Qt's own.
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) return new AccessibleElementButton(button);
        return nullptr;
    case Heard::readout: return new AccessibleReadout(widget);
    }
    return nullptr;
}

} // namespace

void hear_as(QWidget *widget, Heard how) {
    // Set before the old interface is dropped, because the next query runs factory(), which reads
    // it.
    widget->setProperty(heard_property, int(how));
    // Built while the designed form set the widget up, an interface of the
    // default kind would be kept: it is made again, as told.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void install_accessibility() {
    // A local static is initialised once, so calling this function again does not install the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    static_cast<void>(installed);
}

// As a child of the grid this object goes with it. The grid must already have its document, whose
// signals are connected here.
GridAnnouncer::GridAnnouncer(LevelGrid *grid) : QObject(grid), grid(grid) {
    connect(grid, &LevelGrid::currentChanged, this, &GridAnnouncer::current_moved);
    connect(grid->document(), &LevelDocument::cellsChanged, this, &GridAnnouncer::cells_changed);
    connect(grid->document(), &LevelDocument::levelReplaced, this, &GridAnnouncer::level_replaced);
}

void GridAnnouncer::current_moved(QPoint cell) {
    // With no assistive client there is nobody to tell, and going on would build interfaces for
    // nothing.
    if (!QAccessible::isActive()) return;
    // The cast holds because factory() makes an AccessibleGrid for a LevelGrid, so
    // install_accessibility() must have run before the grid's interface is first asked for.
    auto *table = static_cast<AccessibleGrid *>(QAccessible::queryAccessibleInterface(grid));
    if (!table || cell.x() >= grid->col_count() || cell.y() >= grid->row_count()) return;
    // The child index as AccessibleGrid::child() counts it.
    const int index = cell.y() * grid->col_count() + cell.x();
    QAccessibleEvent descendant(table, QAccessible::ActiveDescendantChanged);
    descendant.setChild(index);
    QAccessible::updateAccessibility(&descendant);
    // The table's event above goes out in any case. The focus event is sent only while the grid
    // has the keyboard, or a reader would be drawn away from the widget in use.
    if (grid->hasFocus()) {
        QAccessibleEvent focus(table->cell(cell.x(), cell.y()), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void GridAnnouncer::cells_changed(QRect cells) {
    if (!QAccessible::isActive()) return;
    auto *table = static_cast<AccessibleGrid *>(QAccessible::queryAccessibleInterface(grid));
    if (!table) return;
    // Telling each cell costs an event and, on first use, an interface. Past the limit a single
    // event with the changed rows and columns stands for them all.
    if (cells.width() * cells.height() > cells_told_one_by_one) {
        QAccessibleTableModelChangeEvent change(grid, QAccessibleTableModelChangeEvent::DataChanged);
        change.setFirstRow(cells.top());
        change.setLastRow(cells.bottom());
        change.setFirstColumn(cells.left());
        change.setLastColumn(cells.right());
        QAccessible::updateAccessibility(&change);
        return;
    }
    for (int r = cells.top(); r <= cells.bottom(); ++r)
        for (int c = cells.left(); c <= cells.right(); ++c) {
            // The event carries no text: a client that wants the new name asks the cell, which
            // builds it from the grid at that moment.
            QAccessibleEvent named(table->cell(c, r), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
        }
}

void GridAnnouncer::level_replaced() {
    if (!QAccessible::isActive()) return;
    // Perhaps another size: the table is told it changed whole.
    QAccessibleTableModelChangeEvent change(grid, QAccessibleTableModelChangeEvent::ModelReset);
    // The reset also reaches AccessibleGrid::modelChange(), which deletes the cells of the old
    // level; new ones are made as readers ask for them.
    QAccessible::updateAccessibility(&change);
}
