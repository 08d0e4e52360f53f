// The Stamp.
#include "tools/stamp.h"

#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/selection.h"

#include <QCoreApplication>
#include <QKeyEvent>

// Lays copies of the state's stamp on a private copy of the level and gives the document the
// result as one change. A press takes the copy, each stamp is written into it and its columns are
// noted in written, and finish() hands both over; until then only the overlay shows them, so a
// cancelled gesture has nothing to undo. The preview has two forms, the stamps so far during a
// gesture and otherwise the stamp at the hovered cell, and it is redrawn when the stamp or the
// symmetry changes. Space runs the same press and finish as the pointer.
const ToolInfo StampTool::about{"stamp", QT_TRANSLATE_NOOP("Tool", "Stamp"), "stamp", QKeyCombination(Qt::Key_T),
                                QT_TRANSLATE_NOOP("Tool", "The cells last copied, stamped where clicked; a drag stamps "
                                                          "them along; Z turns, X mirrors")};

StampTool::StampTool(const ToolContext &context, QObject *parent) : Tool(about, context, parent) {
    for (auto changed : {&EditorState::stampChanged, &EditorState::symmetryChanged})
        connect(context.state, changed, this, &StampTool::show_preview);
    connect(context.state, &EditorState::toolChanged, this, [this](const QString &id) {
        // A column of -1 fails the test in show_preview(), so the preview drawn is blank and the
        // footprint goes. A running gesture is left alone here: ToolSet::follow() cancels it, and
        // that clears the overlay.
        if (id != QLatin1String(about.id) && !stamping) hovering = QPoint(-1, -1), show_preview();
    });
}

QString StampTool::step_text() { return QCoreApplication::translate("UndoStep", "Stamp"); }

bool StampTool::has_stamp() const { return context.state->stamp().columns > 0 && context.state->stamp().rows > 0; }

void StampTool::press(QPoint cell, Qt::KeyboardModifiers) {
    // stamping stays false, so the drags and the release that follow this press do nothing.
    if (!has_stamp()) return emit said(tr("Copy a range first: the stamp is the cells last copied."));
    stamping = true;
    after = context.document->level();
    written.clear();
    put(cell);
    emit progressed();
}

void StampTool::drag(QPoint cell, Qt::KeyboardModifiers) {
    if (!stamping) return;
    hovering = cell;
    const Level &stamp = context.state->stamp();
    // Along the drag, a stamp wherever it no longer overlaps the one before.
    if (!QRect(cell, QSize(stamp.columns, stamp.rows)).intersects(last)) put(cell);
}

void StampTool::release(QPoint cell, Qt::KeyboardModifiers mods) {
    if (!stamping) return;
    // The release may be at a cell no drag reported, and a stamp that fits there is still laid.
    drag(cell, mods);
    finish();
    // hover() returns at once while stamping, so it must come after finish(); it brings the
    // footprint back, which finish() cleared with the overlay.
    hover(cell);
}

void StampTool::put(QPoint cell) {
    const Level &stamp = context.state->stamp();
    // Cut to the level, so a stamp may hang over its edge: 4 columns wide at column 8 of a level
    // of 10, it writes columns 8 and 9 from its own columns 0 and 1. Wholly outside, the rectangle
    // is empty and the loop does not run.
    const QRect placed = QRect(cell, QSize(stamp.columns, stamp.rows)) & QRect(0, 0, after.columns, after.rows);
    // Kept uncut, since drag() tests the next stamp's whole box against it.
    last = QRect(cell, QSize(stamp.columns, stamp.rows));
    for (int c = placed.left(); c <= placed.right(); ++c) {
        for (int r = placed.top(); r <= placed.bottom(); ++r) after.at(c, r) = stamp.at(c - cell.x(), r - cell.y());
        written.push_back({c, placed.top(), placed.bottom()});
    }
    show_preview();
}

void StampTool::finish() {
    // Cleared before the document changes, so what that change sets off finds the tool idle.
    stamping = false;
    context.document->change_mirrored(std::move(after), merged_runs(std::move(written)), step_text(), mirror());
    // after was moved from; an empty level puts it back in a known state until the next press
    // copies the document's again.
    after = Level{};
    written.clear();
    clear_overlay();
    emit progressed();
}

void StampTool::cancel() {
    if (!stamping) return;
    stamping = false;
    written.clear();
    clear_overlay();
    emit progressed();
}

void StampTool::hover(QPoint cell) {
    if (stamping) return;
    hovering = cell;
    show_preview();
}

void StampTool::show_preview() {
    const Level &level = context.document->level();
    // This starts blank. When neither branch below draws into it, showing it wipes the former
    // footprint.
    Overlay &next = next_overlay();
    if (stamping) {
        // The stamps so far, as they will stand, and their images.
        Level shown = after;
        // The images go into the local copy only. after stays without them, because finish()
        // passes the symmetry to the document along with the cells.
        const std::vector<ColumnRun> cells = merged_runs(written);
        copy_to_images(mirror(), shown, cells);
        // A column's cells lie one after another, so a run is copied from its top cell by count:
        // rows 3 to 6 are 6 - 3 + 1 = 4 cells.
        for (const ColumnRun &run : with_images(mirror(), cells, level.area()))
            next.set_column(run.col, run.top, shown.cells.data() + shown.index(run.col, run.top), run.bottom - run.top + 1, true);
    } else if (has_stamp() && hovering.x() >= 0 && hovering.x() < level.columns && hovering.y() < level.rows) {
        const Level &stamp = context.state->stamp();
        const QRect placed = QRect(hovering, QSize(stamp.columns, stamp.rows)) & QRect(0, 0, level.columns, level.rows);
        const Mirror axes = mirror();
        // A stamp's column is a run of its codes, copied whole.
        for (int c = placed.left(); c <= placed.right(); ++c)
            next.set_column(c, placed.top(), stamp.cells.data() + stamp.index(c - hovering.x(), placed.top() - hovering.y()),
                            placed.height(), true);
        if (axes.mode != Symmetry::off) {
            CellPoint images[4];
            for (int c = placed.left(); c <= placed.right(); ++c)
                for (int r = placed.top(); r <= placed.bottom(); ++r) {
                    const char code = stamp.at(c - hovering.x(), r - hovering.y());
                    // Counting starts at 1 because the first entry is the cell itself, already
                    // drawn above.
                    for (int i = 1, n = images_of(axes, {c, r}, level.area(), images); i < n; ++i)
                        next.set_run(images[i].col, images[i].row, images[i].row, code, true);
                }
        }
    }
    // Under a symmetry its images lie apart, and stamps laid along a drag grow: only
    // the cells that changed are painted then.
    if (mirror().mode == Symmetry::off && !stamping) show_overlay_boxed();
    else show_overlay();
}

bool StampTool::wants_key(const QKeyEvent *event) const {
    // Refused during a gesture, so the stamp cannot turn between two stamps of one drag.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || stamping) return false;
    return event->key() == Qt::Key_Z || event->key() == Qt::Key_X || event->key() == Qt::Key_Space;
}

void StampTool::key(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space) {
        const QPoint at = context.selection->current();
        press(at, {});
        // Without a stamp press() only says so and starts nothing; finishing then would hand the
        // document a level that was never copied.
        if (stamping) finish();
        return;
    }
    if (!has_stamp()) return emit said(tr("Copy a range first: the stamp is the cells last copied."));
    context.state->set_stamp(
        transformed(context.state->stamp(), event->key() == Qt::Key_Z ? Transform::rotate_clockwise : Transform::mirror_left_right));
}

QSize StampTool::extent() const {
    const Level &stamp = context.state->stamp();
    // The size of one stamp, however many the drag has laid.
    return stamping ? QSize(stamp.columns, stamp.rows) : QSize();
}
