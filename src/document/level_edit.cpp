// The undo steps of the level's edits.
#include "document/level_edit.h"

#include "document/level_document.h"

#include <QCoreApplication>
#include <QObject>

namespace {

// What Qt keeps for any command beside the command itself: its private part
// and the texts.
constexpr std::size_t command_overhead = 128;

// Capacity is counted rather than length, so space reserved but unused is in the sum: a capacity
// of 20 gives 40 bytes.
std::size_t bytes_of(const QString &text) { return std::size_t(text.capacity()) * sizeof(QChar); }

} // namespace

// The document files resolved conflicts under the step's address. They must go with the step, or a
// later step created at the same address would be taken for their owner. The document therefore
// has to outlive its steps.
LevelStep::~LevelStep() { document->forget_resolved(this); }

// The undo stack calls this on push as well as on a later redo. During replay the cells already
// stand as the steps left them, so applying a step again would change the document twice.
void LevelStep::redo() {
    if (document->replaying()) return;
    forward();
    // At its first doing the document resolves them as the cells change.
    if (document->resolving_step() == this) return;
    // From the second doing on, the record made at the first is what tells which conflicts to
    // drop.
    if (const std::vector<Conflict> *resolved = document->resolved_by(this)) document->drop_conflicts(*resolved);
}

void LevelStep::undo() {
    if (document->replaying()) return;
    // The cells go back first, since changing a conflict's cell resolves it; the conflicts return
    // once their cells hold the old codes.
    backward();
    if (const std::vector<Conflict> *resolved = document->resolved_by(this)) document->restore_conflicts(*resolved);
}

std::size_t LevelStep::resolved_bytes() const {
    const std::vector<Conflict> *resolved = document->resolved_by(this);
    // A step with no record costs nothing here; the fixed 64 is added only where a record exists.
    return resolved ? resolved->capacity() * sizeof(Conflict) + 64 : 0;
}

// The copy has another address, so the record is entered again under it. The copy is handed back
// so that clone() can return it directly.
LevelStep *LevelStep::keeping_resolved(LevelStep *copy) const {
    if (const std::vector<Conflict> *resolved = document->resolved_by(this)) document->add_resolved(copy, *resolved);
    return copy;
}

// Column and row are narrowed to short, so they must fit in one. With a stroke given, the new
// command becomes its child, which the stroke owns and deletes.
PaintCell::PaintCell(LevelDocument *document, int col, int row, char before, char after, bool continues,
                     QUndoCommand *stroke)
    : LevelStep(document, QCoreApplication::translate("UndoStep", "Paint"), stroke), col(short(col)), row(short(row)),
      before(before), after(after), continues(continues) {}

// The undo stack offers only a command of the same id, and the cast rests on that: no other kind
// of step may return id 1.
bool PaintCell::mergeWith(const QUndoCommand *other) {
    const auto *next = static_cast<const PaintCell *>(other);
    if (!next->continues) return false;
    // Passing this as parent hands the new cell to the stroke, after the cells already there.
    // Painting three cells in one stroke thus leaves one step with two children.
    new PaintCell(document, next->col, next->row, next->before, next->after, false, this);
    // The conflicts the joining paint resolved are this stroke's now.
    if (const std::vector<Conflict> *resolved = document->resolved_by(next)) document->add_resolved(this, *resolved);
    // True makes the stack delete the joining paint, whose destructor forgets its record;
    // everything needed from it has to be copied by now.
    return true;
}

// Shown first, so the cell is repainted where it then stands; a stroke is
// taken back from its last cell to its first.
void PaintCell::backward() {
    // The order matters when a stroke crosses a cell twice. Painted from '.' to 'a' and then to
    // 'b', it goes back to 'a' and then to '.'; the other way round it would stay 'a'.
    for (int i = childCount() - 1; i >= 0; --i) {
        const auto *cell = static_cast<const PaintCell *>(child(i));
        document->set_cell(cell->col, cell->row, cell->before);
    }
    document->show_step(QPoint(col, row));
    document->set_cell(col, row, before);
}

void PaintCell::forward() {
    if (pushed) document->show_step(QPoint(col, row));
    pushed = true;
    document->set_cell(col, row, after);
    // Children run in painting order, so a cell painted twice ends with its last code. At the
    // first push there are none yet: a paint sets its own cell before it joins a stroke.
    for (int i = 0; i < childCount(); ++i) {
        const auto *cell = static_cast<const PaintCell *>(child(i));
        document->set_cell(cell->col, cell->row, cell->after);
    }
}

std::size_t PaintCell::bytes() const {
    // The stroke's first cell is the command itself, hence the one added: four children cost as
    // much as five commands.
    return std::size_t(childCount() + 1) * (sizeof(PaintCell) + command_overhead) + bytes_of(text()) + resolved_bytes();
}

LevelStep *PaintCell::clone() const {
    // The copy is made with continues false, so pushing it into a new history does not join it to
    // the step before.
    auto *copy = new PaintCell(document, col, row, before, after);
    // The copied paint was done before, so its next redo must show the cell.
    copy->pushed = true;
    for (int i = 0; i < childCount(); ++i) {
        const auto *cell = static_cast<const PaintCell *>(child(i));
        new PaintCell(document, cell->col, cell->row, cell->before, cell->after, false, copy);
    }
    return keeping_resolved(copy);
}

// Build this while the document still holds the level to be replaced, for the before side is read
// from it here. Nothing changes until the step is pushed.
ReplaceLevel::ReplaceLevel(LevelDocument *document, Level after, QString after_name, const QString &text,
                           LevelDocument::Findings after_findings)
    : LevelStep(document, text) {
    const Level &before = document->level();
    sides.document = document;
    sides.before_findings = document->findings();
    sides.after_findings = std::move(after_findings);
    sides.before_columns = before.columns;
    sides.before_rows = before.rows;
    sides.after_columns = after.columns;
    sides.after_rows = after.rows;
    sides.before_name = document->file_name();
    sides.after_name = std::move(after_name);
    // An empty cell string stands for all floor; it is written out so that both levels can be
    // compared index by index.
    if (after.cells.empty()) after.cells.assign(std::size_t(after.columns) * std::size_t(after.rows), '.');
    if (before.columns == after.columns && before.rows == after.rows) {
        // Six bytes a cell that differs; past a third of the level, whole levels are smaller.
        const std::size_t limit = before.cells.size() / 3;
        // The search ends one past the limit. With 300 cells the limit is 100: a hundred
        // differences take 600 bytes, the same as two whole levels, and the 101st settles for
        // whole levels.
        for (std::size_t i = 0; i < before.cells.size() && sides.changed.size() <= limit; ++i)
            if (before.cells[i] != after.cells[i]) {
                sides.changed.push_back(std::uint32_t(i));
                sides.was += before.cells[i];
                sides.now += after.cells[i];
            }
        if (sides.changed.size() <= limit) return;
        // Swapping with an empty temporary gives the memory back, where clear() would keep the
        // capacity that bytes() counts.
        std::vector<std::uint32_t>().swap(sides.changed);
        std::string().swap(sides.was);
        std::string().swap(sides.now);
    }
    sides.whole = true;
    sides.before_cells = before.cells;
    // A new level of nothing but floor is left as an empty string.
    if (after.cells.find_first_not_of('.') != std::string::npos) sides.after_cells = std::move(after.cells);
}

// The difference form patches the document's present level, so the document must stand on the
// opposite side of the step; the whole form does not depend on it.
Level ReplaceLevel::other_side(bool undoing) const {
    const Sides &s = sides;
    if (s.whole) {
        Level level{undoing ? s.before_columns : s.after_columns, undoing ? s.before_rows : s.after_rows,
                    undoing ? s.before_cells : s.after_cells};
        return level; // empty cells: the document makes them empty floor
    }
    Level level = s.document->level();
    const std::string &to = undoing ? s.was : s.now;
    // The three lists run in parallel: with changed holding 5, was "a" and now "b", undoing puts
    // 'a' at index 5.
    for (std::size_t i = 0; i < s.changed.size(); ++i) level.cells[s.changed[i]] = to[i];
    return level;
}

// The findings follow the level because their conflicts refer to cells of the level they belong
// to.
void ReplaceLevel::backward() {
    sides.document->replace(other_side(true));
    sides.document->set_findings(sides.before_findings);
    sides.document->set_file_name(sides.before_name);
}

void ReplaceLevel::forward() {
    sides.document->replace(other_side(false));
    sides.document->set_findings(sides.after_findings);
    sides.document->set_file_name(sides.after_name);
}

std::size_t ReplaceLevel::bytes() const {
    return sizeof(ReplaceLevel) + command_overhead + bytes_of(text()) + sides.changed.capacity() * sizeof(std::uint32_t) +
           sides.was.capacity() + sides.now.capacity() + sides.before_cells.capacity() + sides.after_cells.capacity() +
           bytes_of(sides.before_name) + bytes_of(sides.after_name) +
           (sides.before_findings.conflicts.capacity() + sides.after_findings.conflicts.capacity()) * sizeof(Conflict) +
           (sides.before_findings.file_issues.capacity() + sides.after_findings.file_issues.capacity()) * sizeof(Problem);
}

// The stored sides are copied as they are. The public constructor would compare with the level the
// document holds now, which may be either side.
LevelStep *ReplaceLevel::clone() const { return new ReplaceLevel(text(), sides); }

ChangeCells::ChangeCells(LevelDocument *document, QRect area, std::string before, std::string after,
                         const QString &text)
    : LevelStep(document, text), area(area), before(std::move(before)), after(std::move(after)) {}

// Both directions write the whole area, so the two strings must cover the same cells in the same
// order.
void ChangeCells::backward() { document->set_cells(area, before); }
void ChangeCells::forward() { document->set_cells(area, after); }

std::size_t ChangeCells::bytes() const {
    return sizeof(ChangeCells) + command_overhead + bytes_of(text()) + before.capacity() + after.capacity() +
           resolved_bytes();
}

LevelStep *ChangeCells::clone() const { return keeping_resolved(new ChangeCells(document, area, before, after, text())); }

// The i-th place in where goes with the i-th code of before and of after, so all three need the
// same length.
ChangeCellList::ChangeCellList(LevelDocument *document, std::vector<std::uint32_t> where, std::string before,
                               std::string after, const QString &text)
    : LevelStep(document, text), where(std::move(where)), before(std::move(before)), after(std::move(after)) {}

void ChangeCellList::backward() { document->set_cell_list(where, before); }
void ChangeCellList::forward() { document->set_cell_list(where, after); }

std::size_t ChangeCellList::bytes() const {
    return sizeof(ChangeCellList) + command_overhead + bytes_of(text()) + where.capacity() * sizeof(std::uint32_t) +
           before.capacity() + after.capacity() + resolved_bytes();
}

LevelStep *ChangeCellList::clone() const {
    return keeping_resolved(new ChangeCellList(document, where, before, after, text()));
}

ResolveConflicts::ResolveConflicts(LevelDocument *document, std::vector<Conflict> resolved, bool theirs)
    : LevelStep(document, theirs ? QCoreApplication::translate("UndoStep", "Take theirs")
                                 : QCoreApplication::translate("UndoStep", "Keep ours")),
      chosen(std::move(resolved)), theirs(theirs) {}

// The conflicts are dropped before their cells change, because such a change resolves a conflict
// by itself; backward() runs the two in reverse. Keeping ours writes no cell.
void ResolveConflicts::forward() {
    document->drop_conflicts(chosen);
    if (theirs) set_cells(&Conflict::theirs);
}

void ResolveConflicts::backward() {
    if (theirs) set_cells(&Conflict::ours);
    document->restore_conflicts(chosen);
}

// The member pointer picks which code of each conflict is written, so one loop serves both
// directions. Indexes come from the present level, which must have the size it had when the
// conflicts were chosen.
void ResolveConflicts::set_cells(char Conflict::*side) {
    std::vector<std::uint32_t> where;
    std::string codes;
    for (const Conflict &c : chosen) {
        where.push_back(std::uint32_t(document->level().index(c.cell.col, c.cell.row)));
        codes += c.*side;
    }
    document->set_cell_list(where, codes);
}

// The conflicts are held in chosen, so no record in the document is added, and clone() carries
// none over.
std::size_t ResolveConflicts::bytes() const {
    return sizeof(ResolveConflicts) + command_overhead + bytes_of(text()) + chosen.capacity() * sizeof(Conflict);
}

LevelStep *ResolveConflicts::clone() const { return new ResolveConflicts(document, chosen, theirs); }

QString transform_text(Transform how) {
    switch (how) {
    case Transform::transpose: return QCoreApplication::translate("UndoStep", "Transpose");
    case Transform::mirror_left_right: return QCoreApplication::translate("UndoStep", "Mirror left to right");
    case Transform::mirror_top_bottom: return QCoreApplication::translate("UndoStep", "Mirror top to bottom");
    case Transform::rotate_clockwise: return QCoreApplication::translate("UndoStep", "Rotate clockwise");
    }
    // Reached only by a value outside the enumerators; the step then has an empty name.
    return {};
}

TransformLevel::TransformLevel(LevelDocument *document, Transform how)
    : LevelStep(document, transform_text(how)), how(how) {}

// The conflicts follow their cells; the file's warnings speak of the file, and go.
void TransformLevel::turn(bool inverse) {
    // A copy is moved, leaving the document's own list alone until the level has been turned.
    std::vector<Conflict> moved = document->conflicts();
    // This needs the size before the turn: transposing 4 columns by 3 rows makes 3 by 4, so it
    // must come before replace().
    for (Conflict &c : moved) c.cell = transformed(c.cell, document->columns(), document->rows(), how, inverse);
    // Turning changes which cell comes first, so the order by cell is made anew.
    sort_by_cell(moved);
    // Announced while the document still holds the level as it was.
    document->announce_transform(how, inverse);
    document->replace(inverse ? untransformed(document->level(), how) : transformed(document->level(), how));
    document->set_conflicts(std::move(moved));
}

// The flag matters for rotation, which is not its own inverse as the mirrors and the transpose
// are.
void TransformLevel::forward() { turn(false); }
void TransformLevel::backward() { turn(true); }

// No cells are stored, so the cost does not grow with the level.
std::size_t TransformLevel::bytes() const { return sizeof(TransformLevel) + command_overhead + bytes_of(text()); }

LevelStep *TransformLevel::clone() const { return new TransformLevel(document, how); }
