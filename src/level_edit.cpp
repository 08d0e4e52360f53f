// The undo steps of the level's edits.
#include "level_edit.h"

#include "level_document.h"

#include <QCoreApplication>
#include <QObject>

// Passing stroke to QUndoCommand makes this cell that step's child, which the parent then owns and
// deletes. The short fields hold up to 32767, well over the 255 cells a level file allows on a
// side.
PaintCell::PaintCell(LevelDocument *document, int col, int row, char before, char after, bool continues,
                     QUndoCommand *stroke)
    : QUndoCommand(QCoreApplication::translate("UndoStep", "Paint"), stroke), document(document), col(short(col)), row(short(row)),
      before(before), after(after), continues(continues) {}

// Qt calls this right after the pushed command's redo(), and only when both ids match, so the cast
// holds: no other command here returns an id of its own. The later cell is already painted, so it
// is only recorded as a child; on true, Qt deletes other.
bool PaintCell::mergeWith(const QUndoCommand *other) {
    const auto *next = static_cast<const PaintCell *>(other);
    if (!next->continues) return false;
    new PaintCell(document, next->col, next->row, next->before, next->after, false, this);
    return true;
}

// Shown first, so the cell is repainted where it then stands; a stroke is
// taken back from its last cell to its first.
void PaintCell::undo() {
    // Backwards, because a stroke may cross a cell twice: painted '.' to 'w' and then 'w' to 'b',
    // it must go back to 'w' and then to '.'.
    for (int i = childCount() - 1; i >= 0; --i) {
        const auto *cell = static_cast<const PaintCell *>(child(i));
        document->set_cell(cell->col, cell->row, cell->before);
    }
    document->show_step(QPoint(col, row));
    document->set_cell(col, row, before);
}

void PaintCell::redo() {
    if (pushed) document->show_step(QPoint(col, row));
    pushed = true;
    document->set_cell(col, row, after);
    for (int i = 0; i < childCount(); ++i) {
        const auto *cell = static_cast<const PaintCell *>(child(i));
        document->set_cell(cell->col, cell->row, cell->after);
    }
}

// The level and name to go back to are read from the document here, so the command must be built
// before the document changes.
ReplaceLevel::ReplaceLevel(LevelDocument *document, Level after, QString after_name, const QString &text)
    : QUndoCommand(text), document(document), before(document->level()), after(std::move(after)),
      before_name(document->file_name()), after_name(std::move(after_name)) {}

void ReplaceLevel::undo() {
    document->replace(before);
    document->set_file_name(before_name);
}

void ReplaceLevel::redo() {
    document->replace(after); // no cells: all empty floor
    document->set_file_name(after_name);
}

// Unlike ReplaceLevel, this reads nothing from the document: the caller hands over both states,
// each covering the same area.
ChangeCells::ChangeCells(LevelDocument *document, QRect area, std::string before, std::string after,
                         const QString &text)
    : QUndoCommand(text), document(document), area(area), before(std::move(before)), after(std::move(after)) {}

void ChangeCells::undo() { document->set_cells(area, before); }
void ChangeCells::redo() { document->set_cells(area, after); }

namespace {

QString transform_text(Transform how) {
    switch (how) {
    case Transform::transpose: return QCoreApplication::translate("UndoStep", "Transpose");
    case Transform::mirror_left_right: return QCoreApplication::translate("UndoStep", "Mirror left to right");
    case Transform::mirror_top_bottom: return QCoreApplication::translate("UndoStep", "Mirror top to bottom");
    case Transform::rotate_clockwise: return QCoreApplication::translate("UndoStep", "Rotate clockwise");
    }
    return {};
}

} // namespace

// The whole level is copied at construction, before the first redo() changes it.
TransformLevel::TransformLevel(LevelDocument *document, Transform how)
    : QUndoCommand(transform_text(how)), document(document), how(how), before(document->level()) {}

// Works from the stored level, not the document's current one, so each redo gives the same result.
void TransformLevel::redo() {
    document->announce_transform(how, false);
    document->replace(transformed(before, how));
}

// Puts the copy back instead of computing an inverse: a clockwise turn has none among the four
// transforms.
void TransformLevel::undo() {
    document->announce_transform(how, true);
    document->replace(before);
}
