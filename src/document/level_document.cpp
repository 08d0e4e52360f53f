// One open level and its file.
#include "document/level_document.h"
#include "check/file_name.h"

#include "document/level_edit.h"
#include "level/brush.h"
#include "level/shapes.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QSignalBlocker>
#include <optional>

// Turns edits of one level into undo steps. An edit works out the old and new codes, returns early
// when they are equal in most paths, and hands a step to push; the undo stack then does the step,
// which comes back through set_cell, set_cells, set_cell_list or replace. Those setters keep the
// code counts, the problem tracker and the conflict index in line with the cells and raise the
// signals. Opening and saving also record the file's identity and mark the stack clean, in that
// order after the level or file has changed. Conflicts from a file beside the level travel with it
// as findings.
LevelDocument::LevelDocument(QObject *parent) : QObject(parent) {
    // The setters only move the counts down for the old code and up for the new one, so the counts
    // must start from a full count of the first level.
    code_counts = count_codes(current.cells);
    tracker.check(current);
    // Both signals are needed: a move between two states that are not clean can still enter or
    // leave a blank level, and only the index tells that.
    connect(&undo, &QUndoStack::cleanChanged, this, &LevelDocument::follow_modified);
    connect(&undo, &QUndoStack::indexChanged, this, &LevelDocument::follow_modified);
}

// The steps point at the document: they go first. Nobody hears of it: the
// level is not saved by being closed, and its recovery copy must stay.
LevelDocument::~LevelDocument() {
    // The stack's signals still reach follow_modified while it is cleared; what is held back is
    // the modifiedChanged it would emit.
    blockSignals(true);
    undo.clear();
}

// One move on the stack can bring both an index and a clean signal. Comparing with the last answer
// told makes the second call silent.
void LevelDocument::follow_modified() {
    const bool modified = is_modified();
    if (modified == was_modified) return;
    was_modified = modified;
    emit modifiedChanged(modified);
}

// The stack owns the step from undo.push on, and may delete it after joining it to the one before,
// so its bytes are read first and it is not touched afterwards. With index 2 and blank states 1
// and 3, state 3 is forgotten, because the new step gives index 3 another meaning; a blank step
// then enters 3 again.
void LevelDocument::push(LevelStep *step, bool blank) {
    if (undo.count() == 0) held = 0, blank_states.clear(); // cleared from outside
    // The states past the current one go with the steps that led there.
    blank_states.erase(blank_states.upper_bound(undo.index()), blank_states.end());
    if (blank) blank_states.insert(undo.index() + 1); // known before the stack says the level changed
    // Steps past the current one go when a new one comes.
    for (int i = undo.index(); i < undo.count(); ++i)
        held -= std::min(held, static_cast<const LevelStep *>(undo.command(i))->bytes());
    // A step that joins the one before is still counted here in full, so held is an estimate until
    // trim_history adds up the steps afresh.
    held += step->bytes();
    // The conflicts whose cells the step changes go with it.
    resolving = conflict_list.empty() ? nullptr : step;
    // The step's first doing happens inside this call, and resolving is set only around it. A
    // later undo or redo therefore finds it null and records no conflict a second time.
    undo.push(step); // a paint that joins a stroke becomes part of the step before
    resolving = nullptr;
    if (held > history_budget) trim_history();
}

// QUndoStack drops no step but by clearing: the steps kept are copied into a
// new history that stands where the old one stood, clean state included.
void LevelDocument::trim_history() {
    // All three are read before the clearing, which sets the stack's index and clean state back to
    // the start.
    const int count = undo.count(), index = undo.index(), clean = undo.cleanIndex();
    std::size_t total = 0;
    std::vector<std::size_t> sizes;
    for (int i = 0; i < count; ++i) total += sizes.emplace_back(static_cast<const LevelStep *>(undo.command(i))->bytes());
    // Only steps already done are dropped, oldest first, and one of them always stays to be
    // undone. With three steps of 30 bytes, index 3 and a budget of 50, the total goes from 90 to
    // 60 to 30 and two steps are dropped.
    int dropped = 0;
    while (total > history_budget && dropped < index - 1) total -= sizes[std::size_t(dropped++)];
    // The fresh sum replaces the estimate even when nothing can be dropped.
    held = total;
    if (dropped == 0) return;
    std::vector<LevelStep *> kept;
    // Clearing the stack deletes its steps, so the copies must exist before that. Undone steps are
    // copied too, which keeps redo working.
    for (int i = dropped; i < count; ++i) kept.push_back(static_cast<const LevelStep *>(undo.command(i))->clone());
    {
        const QSignalBlocker quiet(&undo); // the window sees the same steps, texts and state
        // Pushing a step does it and setIndex undoes it. The level already holds the right cells,
        // so the steps must see replaying() and leave it alone.
        rebuilding = true;
        undo.clear();
        // A cleared stack counts as clean at index 0. Without this, a clean state that was
        // dropped, or that never was, would come back as the oldest state kept.
        undo.resetClean();
        for (int i = 0; i < int(kept.size()); ++i) {
            // The mark goes on before the step that leaves the clean state: with 2 dropped and
            // clean at 4, it is set when i is 2, so the new clean index is 2.
            if (dropped + i == clean) undo.setClean();
            undo.push(kept[std::size_t(i)]);
        }
        // A clean state after the last step has no step following it, so the loop cannot reach it.
        if (clean == count) undo.setClean();
        undo.setIndex(index - dropped);
        rebuilding = false;
    }
    std::set<int> shifted;
    for (const int state : blank_states)
        if (state >= dropped) shifted.insert(state - dropped);
    // Blank states are stack indices and move down with the steps: with 2 dropped, state 5 becomes
    // 3, and state 1 can no longer be reached and is left out.
    blank_states = std::move(shifted);
    if (!trimmed_said) {
        trimmed_said = true;
        emit historyTrimmed();
    }
}

void LevelDocument::set_cell(int col, int row, char code) {
    char &cell = current.at(col, row);
    const char before = cell;
    if (before == code) return; // nothing to tell: the window's start sets every cell to what it holds
    --code_counts[uchar(cell)];
    ++code_counts[uchar(code)];
    cell = code;
    // The tracker gets the level with the new code already in it, so the old code has to be passed
    // along.
    tracker.cell_changed(current, {col, row}, before);
    // The list is marked out of date before any signal, so a view that asks for problems() while
    // handling one gets the new list.
    problems_listed = false;
    emit cellsChanged(QRect(col, row, 1, 1));
    emit problemsChanged(problem_region());
    if (resolving && !conflict_cells.empty() && conflict_cells[current.index(col, row)] >= 0)
        resolve_by_edit({current.index(col, row)});
}

// conflict_cells must not be empty here; the callers see to that. The conflicts are copied out
// first, because dropping them replaces the list and its index. They are kept under the step so
// that its undo can bring them back.
void LevelDocument::resolve_by_edit(const std::vector<std::size_t> &cells) {
    std::vector<Conflict> resolved;
    for (const std::size_t i : cells)
        if (const std::int32_t k = conflict_cells[i]; k >= 0) resolved.push_back(conflict_list[std::size_t(k)]);
    if (resolved.empty()) return;
    add_resolved(resolving, resolved);
    drop_conflicts(resolved);
}

// Conflicts are matched by cell, not by content, and one whose cell has no conflict now is passed
// over. The pointer from conflict_at gives the place in the list, which stays unchanged until
// set_conflicts at the end.
void LevelDocument::drop_conflicts(const std::vector<Conflict> &gone) {
    std::vector<Conflict> left;
    left.reserve(conflict_list.size());
    std::vector<unsigned char> dropped(conflict_list.size(), 0);
    for (const Conflict &c : gone)
        if (const Conflict *at = conflict_at(c.cell.col, c.cell.row)) dropped[std::size_t(at - conflict_list.data())] = 1;
    for (std::size_t k = 0; k < conflict_list.size(); ++k)
        if (!dropped[k]) left.push_back(conflict_list[k]);
    set_conflicts(std::move(left));
}

void LevelDocument::restore_conflicts(const std::vector<Conflict> &back) {
    std::vector<Conflict> all = conflict_list;
    all.insert(all.end(), back.begin(), back.end());
    // The returned conflicts were added at the end; sorting puts them back among the others by
    // cell.
    sort_by_cell(all);
    set_conflicts(std::move(all));
}

QRegion LevelDocument::problem_region() const {
    QRegion cells;
    for (const CellArea &part : tracker.changed_parts()) cells += to_rect(part);
    return cells;
}

// A full check of the level, for changes of many cells at once; set_cell tells the tracker of its
// single cell instead.
void LevelDocument::recheck() {
    tracker.check(current);
    problems_listed = false;
    emit problemsChanged(problem_region());
}

void LevelDocument::set_file_issues(std::vector<Problem> issues) {
    if (issues.empty() && file_issues.empty()) return;
    file_issues = std::move(issues);
    // The index is made before the signal, since has_problem answers from it when views repaint.
    index_findings();
    problems_listed = false;
    emit problemsChanged(QRegion(0, 0, columns(), rows()));
}

// Conflicts must already lie within the level, as they index the table unchecked; set_conflicts
// and replace remove the others first. File warnings outside the level, or of no cell, get no mark
// here but stay in the list of problems.
void LevelDocument::index_findings() {
    const std::size_t cells = current.cells.size();
    conflict_cells.clear();
    if (!conflict_list.empty()) {
        conflict_cells.assign(cells, -1);
        for (std::size_t k = 0; k < conflict_list.size(); ++k)
            conflict_cells[current.index(conflict_list[k].cell.col, conflict_list[k].cell.row)] = std::int32_t(k);
    }
    issue_cells.clear();
    for (const Problem &p : file_issues) {
        if (!p.has_cell() || p.cell.col >= columns() || p.cell.row >= rows()) continue;
        if (issue_cells.empty()) issue_cells.assign(cells, 0);
        issue_cells[current.index(p.cell.col, p.cell.row)] = 1;
    }
}

// The two setters raise their own signals. What is wrong with the conflicts file itself belongs to
// no cell, so that change is told with an empty region.
void LevelDocument::set_findings(Findings findings) {
    set_file_issues(std::move(findings.file_issues));
    set_conflicts(std::move(findings.conflicts));
    shown_file = findings.shown_file;
    if (findings.beside != beside_issues) {
        beside_issues = std::move(findings.beside);
        problems_listed = false;
        emit problemsChanged(QRegion());
    }
}

LevelDocument::Findings LevelDocument::take_beside(const ConflictsBeside &beside, std::vector<Problem> issues) {
    Findings found{std::move(issues), {}, beside_problems(beside, current), {}};
    // Noted whatever the state, so that look_at_conflicts does not read the same file again.
    looked_at = {beside.path, beside.identity};
    if (beside.state == ConflictsBeside::State::current) {
        found.conflicts = beside.conflicts;
        found.beside.clear();
        // Only a conflicts file whose conflicts are taken up is noted as shown. In the other
        // states this stays empty, and save then leaves an existing file alone.
        found.shown_file = {beside.path, beside.identity};
    }
    if (beside.state == ConflictsBeside::State::stale && !(stale_said == beside.identity)) {
        stale_said = beside.identity;
        emit conflictsStale(name_from_bytes(beside.path));
    }
    return found;
}

bool LevelDocument::look_at_conflicts() {
    if (name.isEmpty()) return false;
    const std::string level = name_to_bytes(name);
    const std::string path = conflicts_path(level);
    if (path == looked_at.path && ::file_identity(path) == looked_at.identity) return false;
    // The file warnings are handed back in unchanged, because only the conflicts file is read
    // anew.
    set_findings(take_beside(conflicts_beside(level), file_issues));
    return true;
}

const std::vector<Problem> &LevelDocument::problems() const {
    // The list is put together only when asked for after a change. Callers get a reference to this
    // store, so its contents may change at the next call after an edit.
    if (!problems_listed) {
        all_problems = file_issues;
        const std::vector<Problem> &own = tracker.problems();
        all_problems.insert(all_problems.end(), own.begin(), own.end());
        const std::vector<Problem> conflicting = conflict_problems(conflict_list, current);
        all_problems.insert(all_problems.end(), conflicting.begin(), conflicting.end());
        all_problems.insert(all_problems.end(), beside_issues.begin(), beside_issues.end());
        problems_listed = true;
    }
    return all_problems;
}

// Cells outside the level are allowed and have no conflict. The pointer leads into conflict_list
// and is good only until that list is next set.
const Conflict *LevelDocument::conflict_at(int col, int row) const {
    if (conflict_cells.empty() || col < 0 || row < 0 || col >= columns() || row >= rows()) return nullptr;
    const std::int32_t k = conflict_cells[current.index(col, row)];
    return k < 0 ? nullptr : &conflict_list[std::size_t(k)];
}

void LevelDocument::set_conflicts(std::vector<Conflict> conflicts) {
    // Those of no cell of this level are no conflict of it.
    std::erase_if(conflicts, [&](const Conflict &c) { return c.cell.col >= columns() || c.cell.row >= rows(); });
    if (conflicts.empty() && conflict_list.empty()) return;
    QRegion cells;
    // Many cells come and go as one rectangle round them: a region of
    // thousands of cells costs more than the repaint it saves.
    if (conflicts.size() + conflict_list.size() > 256) {
        cells = QRect(0, 0, columns(), rows());
    } else {
        // Old and new cells both count: a conflict that goes needs its cell repainted as much as
        // one that comes.
        for (const std::vector<Conflict> *list : {&conflict_list, &conflicts})
            for (const Conflict &c : *list) cells += QRect(c.cell.col, c.cell.row, 1, 1);
    }
    conflict_list = std::move(conflicts);
    index_findings();
    problems_listed = false;
    emit problemsChanged(cells);
}


// An area without conflicts gives 0 and makes no undo step.
int LevelDocument::resolve_conflicts(QRect area, bool theirs) {
    std::vector<Conflict> resolved;
    for (const Conflict &c : conflict_list)
        if (area.contains(c.cell.col, c.cell.row)) resolved.push_back(c);
    if (resolved.empty()) return 0;
    push(new ResolveConflicts(this, resolved, theirs));
    return int(resolved.size());
}

// Unlike conflict_at, this needs a cell within the level; nothing checks it here.
bool LevelDocument::has_problem(int col, int row) const {
    if (tracker.flagged(col, row, current.at(col, row))) return true;
    const std::size_t i = current.index(col, row);
    return (!conflict_cells.empty() && conflict_cells[i] >= 0) || (!issue_cells.empty() && issue_cells[i]);
}

// The area must lie within the level, and cells must hold width times height codes, column after
// column. For an area 2 wide and 3 high, the second column starts at code 3.
void LevelDocument::set_cells(QRect area, std::string_view cells) {
    for (int c = area.left(); c <= area.right(); ++c) {
        char *column = current.cells.data() + current.index(c, area.top());
        const char *from = cells.data() + std::size_t(c - area.left()) * std::size_t(area.height());
        for (int r = 0; r < area.height(); ++r) {
            --code_counts[uchar(column[r])];
            ++code_counts[uchar(from[r])];
            column[r] = from[r];
        }
    }
    emit cellsChanged(area);
    recheck();
    if (resolving && !conflict_list.empty()) {
        // Gathered as cell indices first, because resolve_by_edit replaces the list this loop
        // walks.
        std::vector<std::size_t> written;
        for (const Conflict &c : conflict_list)
            if (area.contains(c.cell.col, c.cell.row)) written.push_back(current.index(c.cell.col, c.cell.row));
        resolve_by_edit(written);
    }
}

void LevelDocument::set_cell_list(const std::vector<std::uint32_t> &where, std::string_view codes) {
    if (where.empty()) return;
    // The box starts inside out, so the first cell sets all four sides.
    int left = columns(), top = rows(), right = -1, bottom = -1;
    for (std::size_t k = 0; k < where.size(); ++k) {
        char &cell = current.cells[where[k]];
        --code_counts[uchar(cell)];
        ++code_counts[uchar(codes[k])];
        cell = codes[k];
        // Cells are stored column by column: in a level of 10 rows, index 23 is column 2, row 3.
        const int c = int(where[k] / std::uint32_t(rows())), r = int(where[k] % std::uint32_t(rows()));
        left = std::min(left, c), right = std::max(right, c), top = std::min(top, r), bottom = std::max(bottom, r);
    }
    // A few cells are told one by one, so that views repaint and announce just those.
    if (where.size() <= 64) {
        for (const std::uint32_t i : where)
            emit cellsChanged(QRect(int(i / std::uint32_t(rows())), int(i % std::uint32_t(rows())), 1, 1));
    } else {
        // From 65 cells on, one box round them is told instead, which may take in cells that did
        // not change.
        emit cellsChanged(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    recheck();
    if (resolving && !conflict_cells.empty()) resolve_by_edit(std::vector<std::size_t>(where.begin(), where.end()));
}

void LevelDocument::replace(Level level) {
    // A level may come with its size and no cells, as new_level gives it; it is filled with '.'
    // before anything counts or checks it.
    if (level.cells.empty()) level.cells.assign(std::size_t(level.columns) * std::size_t(level.rows), '.');
    current = std::move(level);
    code_counts = count_codes(current.cells);
    file_issues.clear(); // they were the replaced level's
    // The new level may be smaller, and index_findings would write outside its table for a
    // conflict beyond the edge.
    std::erase_if(conflict_list, [&](const Conflict &c) { return c.cell.col >= columns() || c.cell.row >= rows(); });
    index_findings();
    // Views hear of the new size before recheck sends them problem cells measured by it.
    emit levelReplaced();
    recheck();
}

void LevelDocument::set_file_name(const QString &file) {
    if (file == name) return;
    name = file;
    emit fileNameChanged(name);
}

void LevelDocument::paint(QPoint cell, char code, bool continues, const Mirror &mirror) {
    CellPoint images[4];
    const int n = images_of(mirror, to_cell(cell), current.area(), images);
    // The cell and its images, joined into one step; an image joins only
    // when a cell before it made one.
    for (int i = 0; i < n; ++i) {
        // Read after the earlier images were pushed, so an image that falls on a cell just painted
        // finds code there and adds nothing.
        const char before = current.at(images[i].col, images[i].row);
        if (before == code) continue; // no change, no undo step
        push(new PaintCell(this, images[i].col, images[i].row, before, code, continues));
        continues = true;
    }
}

void LevelDocument::change_cells(CellArea area, const Level &after, const QString &step_text) {
    if (area.empty()) return;
    // Both sides of the whole area are kept, changed or not, so undo and redo can each write it
    // back in one go.
    std::string was = cells_in(current, area), now = cells_in(after, area);
    if (was == now) return; // no change, no undo step
    push(new ChangeCells(this, to_rect(area), std::move(was), std::move(now), step_text));
}

void LevelDocument::fill(QRect area, char code, const QString &step_text, const Mirror &mirror) {
    // A mirrored fill may write outside the area, so it goes the way of drawn runs, which widens
    // the box to the images.
    if (mirror.mode != Symmetry::off) return draw(area_runs(to_area(area)), code, step_text, mirror);
    const CellArea cells = to_area(area);
    std::string was = cells_in(current, cells);
    std::string now(was.size(), code);
    if (was == now) return;
    push(new ChangeCells(this, area, std::move(was), std::move(now), step_text));
}

void LevelDocument::flood(QPoint start, char code, const Mirror &mirror) {
    Level after = current;
    const CellArea area = flood_fill(after, to_cell(start), code);
    const QString text = QCoreApplication::translate("UndoStep", "Flood fill");
    if (mirror.mode == Symmetry::off || area.empty()) return change_cells(area, after, text);
    // The flooded cells are those that changed.
    std::vector<ColumnRun> flooded;
    for (int c = area.left; c <= area.right(); ++c)
        for (int r = area.top; r <= area.bottom(); ++r) {
            if (after.at(c, r) == current.at(c, r)) continue;
            // Cells that follow each other down a column grow one run: changed rows 2, 3 and 5
            // become the runs 2 to 3 and 5 to 5.
            if (!flooded.empty() && flooded.back().col == c && flooded.back().bottom == r - 1) ++flooded.back().bottom;
            else flooded.push_back({c, r, r});
        }
    change_mirrored(std::move(after), flooded, text, mirror);
}

void LevelDocument::draw(const std::vector<ColumnRun> &runs, char code, const QString &step_text, const Mirror &mirror) {
    if (runs.empty()) return;
    Level after = current;
    // A run lies in one column, whose cells stand side by side, so it is filled in one stretch.
    // Both ends belong to it: rows 2 to 5 are 4 cells.
    for (const ColumnRun &run : runs)
        std::fill_n(after.cells.begin() + std::ptrdiff_t(after.index(run.col, run.top)), run.bottom - run.top + 1, code);
    change_mirrored(std::move(after), runs, step_text, mirror);
}

void LevelDocument::change_mirrored(Level after, const std::vector<ColumnRun> &written, const QString &step_text,
                                    const Mirror &mirror) {
    CellArea bound = bound_of(written);
    // The box must take in the images as well, since change_to looks for differences only inside
    // it.
    if (mirror.mode != Symmetry::off) bound = united(bound, copy_to_images(mirror, after, written));
    change_to(after, to_rect(bound), step_text);
}

bool LevelDocument::paste(QPoint at, const QString &text, QRect *pasted) {
    const std::vector<std::string> lines = paste_lines(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
    Level after = current;
    const CellArea area = ::paste(after, to_cell(at), lines);
    // Set even when the paste changes no cell and so makes no undo step.
    if (pasted) *pasted = to_rect(area);
    change_cells(area, after, QCoreApplication::translate("UndoStep", "Paste"));
    // What the paste itself left out past the edge.
    if (at.y() + qsizetype(lines.size()) > rows()) return true;
    // Pasting a line of 3 at column 8 of a 10 column level needs 11 columns, so the answer is
    // true.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &line) { return at.x() + qsizetype(line.size()) > columns(); });
}

// Both levels must have the same size: the box is clipped to the current one, and one index is
// used for the cells of both.
void LevelDocument::change_to(const Level &after, QRect bound, const QString &step_text) {
    bound &= QRect(0, 0, columns(), rows());
    if (bound.isEmpty()) return;
    // Counted first, so that a change of most of the box costs no list.
    std::size_t differ = 0;
    for (int c = bound.left(); c <= bound.right(); ++c) {
        const char *x = current.cells.data() + current.index(c, bound.top());
        const char *y = after.cells.data() + after.index(c, bound.top());
        for (int r = 0; r < bound.height(); ++r) differ += x[r] != y[r];
    }
    if (differ == 0) return; // no change, no undo step
    // Six bytes a cell that differs; past a third of the box, the box's two sides are smaller.
    if (differ * 3 >= std::size_t(bound.width()) * std::size_t(bound.height()))
        return change_cells(to_area(bound), after, step_text);
    // In a box of 10 by 10, 33 differing cells are kept as a list, while 34 go the way of the
    // whole box.
    std::vector<std::uint32_t> where;
    std::string was, now;
    where.reserve(differ);
    was.reserve(differ);
    now.reserve(differ);
    for (int c = bound.left(); c <= bound.right(); ++c)
        for (int r = bound.top(); r <= bound.bottom(); ++r) {
            const std::size_t i = current.index(c, r);
            if (current.cells[i] == after.cells[i]) continue;
            where.push_back(std::uint32_t(i));
            // The three grow together: the k-th old and new code belong to the k-th index, as
            // set_cell_list expects.
            was += current.cells[i];
            now += after.cells[i];
        }
    push(new ChangeCellList(this, std::move(where), std::move(was), std::move(now), step_text));
}

int LevelDocument::replace_code(QRect area, char from, char to) {
    Level after = current;
    const int changed = replace_cells(after, to_area(area), from, to);
    change_to(after, area, QCoreApplication::translate("UndoStep", "Replace"));
    return changed;
}

void LevelDocument::transform_range(QRect area, Transform how) {
    Level after = current;
    transform_area(after, to_area(area), how);
    change_cells(to_area(area), after, transform_text(how));
}

void LevelDocument::transform(Transform how) { push(new TransformLevel(this, how)); }

void LevelDocument::replace_keeping(Level after, CellPoint offset, const QString &step_text) {
    if (after.columns == current.columns && after.rows == current.rows && after.cells == current.cells) return;
    // The conflicts follow their cells; the file's own warnings speak of the file as read, and go.
    Findings found = findings();
    found.file_issues.clear();
    std::vector<Conflict> kept;
    for (Conflict conflict : found.conflicts) {
        // Cropping at column 3 gives an offset of -3: a conflict in column 5 moves to column 2,
        // and one in column 1 lands at -2 and is left out.
        conflict.cell.col += offset.col;
        conflict.cell.row += offset.row;
        if (conflict.cell.col >= 0 && conflict.cell.col < after.columns && conflict.cell.row >= 0 &&
            conflict.cell.row < after.rows)
            kept.push_back(conflict);
    }
    found.conflicts = std::move(kept);
    // The file name and the conflicts file shown stay as they were, so a later save may still
    // replace or remove that file.
    push(new ReplaceLevel(this, std::move(after), name, step_text, std::move(found)));
}

void LevelDocument::resize_level(int columns, int rows, Anchor anchor, char fill) {
    // The same size and anchor go into both calls; otherwise the conflicts would move to other
    // cells than those they belong to.
    replace_keeping(resized(current, columns, rows, anchor, fill), resize_offset(current, columns, rows, anchor),
                    QCoreApplication::translate("UndoStep", "Resize level"));
}

void LevelDocument::crop_to(QRect area) {
    area &= QRect(0, 0, columns(), rows());
    if (area.isEmpty()) return;
    replace_keeping(cropped(current, to_area(area)), {-area.left(), -area.top()},
                    QCoreApplication::translate("UndoStep", "Crop to range"));
}

void LevelDocument::new_level(int side) {
    // Nothing to lose in a blank level, until it is edited.
    push(new ReplaceLevel(this, Level{side, side, {}}, {}, QCoreApplication::translate("UndoStep", "New level"), {}),
         true);
}

void LevelDocument::read_in(const QString &path, const QString &step_text) {
    FileIdentity read;
    FileLayout layout;
    const std::string bytes = name_to_bytes(path);
    // A file that cannot be read throws here, before the step is pushed, so the level, its name
    // and the history stay as they were.
    Level level = read_level_file(bytes, &read, &layout);
    // The file's warnings and its conflicts come and go with the level, in one step.
    Findings found = take_beside(conflicts_beside(bytes, level), file_problems(layout));
    push(new ReplaceLevel(this, std::move(level), path, step_text, std::move(found)));
    identity = read;
    // The clean mark must come after the push to fall on the level just read; undoing the step
    // then leaves the clean state.
    undo.setClean();
    emit identityChanged();
}

void LevelDocument::open(const QString &path) { read_in(path, QCoreApplication::translate("UndoStep", "Open")); }

void LevelDocument::reload() { read_in(name, QCoreApplication::translate("UndoStep", "Reload")); }

void LevelDocument::restore(Level level, const QString &file, const FileIdentity &file_was) {
    push(new ReplaceLevel(this, std::move(level), file, QCoreApplication::translate("UndoStep", "Restore"), {}));
    // With the identity from the time of the copy, own_file_changed can tell that the file was
    // written since.
    identity = file_was;
    // No state in the history counts as saved any more, so undoing cannot reach one that does.
    undo.resetClean();
    emit identityChanged();
}

bool LevelDocument::is_own_file(const QString &chosen) const {
    if (name.isEmpty()) return false;
    const QString path = name_from_bytes(level_path(name_to_bytes(chosen)));
    const QFileInfo a(path), b(name);
    if (a.absoluteFilePath() == b.absoluteFilePath()) return true;
    // Two different names can lead to one file through a link; device and inode show it where the
    // paths do not.
    const FileIdentity x = ::file_identity(name_to_bytes(path)),
                       y = ::file_identity(name_to_bytes(name));
    // A file that does not exist has a negative size, and its device and inode say nothing.
    return x.size >= 0 && x.device == y.device && x.inode == y.inode;
}

bool LevelDocument::own_file_changed() const {
    if (name.isEmpty()) return false;
    const FileIdentity now = ::file_identity(name_to_bytes(name));
    return now.size >= 0 && now != identity;
}

void LevelDocument::save(const QString &chosen) {
    const std::string path = level_path(name_to_bytes(chosen));
    const std::string companion = conflicts_path(path);
    // Only a conflicts file this level showed, or none, is replaced or
    // removed: one another program wrote since, or one never offered (stale,
    // unreadable), is left as it is, and a conflict is never lost unseen.
    const FileIdentity beside = ::file_identity(companion);
    // A conflicts file may be written when none exists, or when the one there is still exactly the
    // one shown.
    const bool ours = beside.size < 0 || (companion == shown_file.path && beside == shown_file.identity);
    FileIdentity written, kept;
    {
        // Both files are prepared before either is committed, so a failure in preparing the
        // conflicts comes before the level's file is replaced.
        PreparedFile level_file(path, write_level(current));
        std::optional<PreparedFile> conflicts_file;
        if (ours && !conflict_list.empty()) conflicts_file.emplace(companion, write_conflicts(conflict_list, current));
        level_file.commit(&written);
        if (conflicts_file) {
            conflicts_file->commit(&kept);
            shown_file = {companion, kept};
        } else if (ours && beside.size >= 0 && std::remove(companion.c_str()) == 0) {
            // Forgotten only once the removal worked; no conflict is left, so the file had nothing
            // more to keep.
            shown_file = {};
        }
    }
    // Taken from the disk after the writing, so that look_at_conflicts does not take this save's
    // own work for another program's.
    looked_at = {companion, ::file_identity(companion)};
    set_file_issues({}); // the file now holds the level as the editor writes it
    // The document's name, identity and clean mark change only after the files are written; a save
    // that throws leaves all three.
    identity = written;
    set_file_name(name_from_bytes(path));
    undo.setClean();
    emit identityChanged();
}
