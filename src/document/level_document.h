// One open level: the level, its counts, its undo stack and its file. Links no
// widget; views learn what changed from its signals.
#pragma once

#include "level/brush.h"
#include "level/conflicts_file.h"
#include "level/level.h"
#include "check/level_check.h"
#include "level/level_diff.h"
#include "level/level_file.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QUndoStack>
#include <set>
#include <unordered_map>

inline QRect to_rect(CellArea a) { return QRect(a.left, a.top, a.columns, a.rows); }
inline CellArea to_area(QRect r) { return {r.left(), r.top(), r.width(), r.height()}; }
inline CellPoint to_cell(QPoint p) { return {p.x(), p.y()}; }
inline QPoint to_point(CellPoint p) { return QPoint(p.col, p.row); }

class LevelDocument : public QObject {
    Q_OBJECT

public:
    explicit LevelDocument(QObject *parent = nullptr);
    ~LevelDocument() override;

    const Level &level() const { return current; }
    int columns() const { return current.columns; }
    int rows() const { return current.rows; }
    char cell(int col, int row) const { return current.at(col, row); }
    // How many cells hold each byte, kept as cells change.
    const CodeCounts &counts() const { return code_counts; }
    QUndoStack *undo_stack() { return &undo; }
    // The file the level was last opened from or saved to; empty when untitled.
    const QString &file_name() const { return name; }
    // The file as last read or written.
    const FileIdentity &file_identity() const { return identity; }
    // Whether closing would lose work: not at the state last saved or read,
    // nor at a blank level a New made, until it is edited.
    bool is_modified() const { return !undo.isClean() && !blank_states.contains(undo.index()); }
    // The level's problems, kept up to date after every change: those the
    // opened file has first (until the level is saved), then the level's own.
    const std::vector<Problem> &problems() const;
    std::size_t problem_count() const {
        return tracker.count() + file_issues.size() + conflict_list.size() + beside_issues.size();
    }
    // In constant time, however many conflicts and file warnings the level has.
    bool has_problem(int col, int row) const;
    // The cells a hero reaches, and the pockets holding a coin none reaches, a column of bits each.
    const std::vector<ColumnBits> &reached() const { return tracker.reached_cells(); }
    std::vector<ColumnBits> coin_pockets() const { return ::coin_pockets(current, tracker.reached_cells(), tracker.unreached_coins()); }
    // A merge's conflicts, kept beside the level's file until resolved; each is a problem too.
    const std::vector<Conflict> &conflicts() const { return conflict_list; }
    const Conflict *conflict_at(int col, int row) const;
    // What the file's own problems and its conflicts are at a moment: an
    // Open's step takes them back with the level.
    struct Findings {
        std::vector<Problem> file_issues; // of the file as opened, until it is saved
        std::vector<Conflict> conflicts;
        std::vector<Problem> beside; // the conflicts file stale or unreadable
        // The conflicts file the conflicts came from, which a save may replace or remove.
        struct Seen {
            std::string path;
            FileIdentity identity;
            bool operator==(const Seen &) const = default;
        } shown_file;
    };
    Findings findings() const { return {file_issues, conflict_list, beside_issues, shown_file}; }
    void set_findings(Findings findings);
    // Reads the conflicts file beside the level's own file again when it is
    // another than the one last looked at (a merge wrote it, or it went);
    // whether it was.
    bool look_at_conflicts();
    // The conflicts within area resolved as one step: their cells take their
    // side's value (theirs), or keep ours. How many were resolved.
    int resolve_conflicts(QRect area, bool theirs);
    // Whether path names the level's own file (after ".xml" is added), links followed.
    bool is_own_file(const QString &chosen) const;
    // Whether the level's own file is now another file than the one last read
    // or written here; a file that is gone counts as unchanged (nothing to lose).
    bool own_file_changed() const;

    // The edits, each one undo step named for what it does; an edit that
    // changes no cell makes no step.
    // A paint that continues a stroke joins the step before it, when that is a paint too.
    // Under a mirror the edits write the images of their cells too, in the same step.
    void paint(QPoint cell, char code, bool continues = false, const Mirror &mirror = {});
    void fill(QRect area, char code, const QString &step_text, const Mirror &mirror = {});
    void flood(QPoint start, char code, const Mirror &mirror = {});
    // The runs' cells take code (a shape, a stroke).
    void draw(const std::vector<ColumnRun> &runs, char code, const QString &step_text, const Mirror &mirror = {});
    // The level becomes after, which differs from it only in the written
    // cells, and the images of those cells take the codes they hold there.
    void change_mirrored(Level after, const std::vector<ColumnRun> &written, const QString &step_text,
                         const Mirror &mirror);
    // The level becomes after, which differs from it only within bound, as
    // one step that keeps just the cells that differ (a shape, a move, a replace).
    void change_to(const Level &after, QRect bound, const QString &step_text);
    // Every cell of the area holding from takes to, as one step; how many changed.
    int replace_code(QRect area, char from, char to);
    // The range mirrored, or (square) transposed or turned, as one step.
    void transform_range(QRect area, Transform how);
    // Throws LevelFileError for a character that is no element code, changing
    // nothing. Whether some of the text fell past the level's edge.
    // pasted, when given, is where the pasted cells landed.
    bool paste(QPoint at, const QString &text, QRect *pasted = nullptr);
    void transform(Transform how);
    // The level made columns by rows, its cells kept where the anchor puts
    // them, the new ones fill; its conflicts follow their cells. One step.
    void resize_level(int columns, int rows, Anchor anchor, char fill);
    // The area's cells alone.
    void crop_to(QRect area);
    // An empty square level, the file name cleared.
    void new_level(int side);
    // Read and checked in whole before the level changes: a bad file costs
    // nothing. Throws LevelFileError.
    void open(const QString &path);
    // Writes under the chosen name, ".xml" added when it lacks it, and goes by
    // that name from then on. Throws LevelFileError.
    void save(const QString &chosen);
    // Reads the level's own file again as one undo step, so Ctrl+Z shows what
    // was there before; the level is then unchanged. Throws LevelFileError.
    void reload();
    // The undo history is kept under this many bytes by dropping its oldest
    // steps; the newest step always stays.
    static constexpr std::size_t default_history_budget = std::size_t(64) << 20;
    void set_history_budget(std::size_t bytes) { history_budget = bytes; }
    // About what the steps hold now.
    std::size_t history_bytes() const { return held; }
    // Set while the history is rebuilt: the steps then change nothing.
    bool replaying() const { return rebuilding; }

    // Set during a new step's first doing: the conflicts whose cells it
    // changes are resolved by it, and come back with its undo.
    const class LevelStep *resolving_step() const { return resolving; }
    // The conflicts each step resolved by its edit.
    const std::vector<Conflict> *resolved_by(const class LevelStep *step) const {
        if (resolved.empty()) return nullptr;
        const auto found = resolved.find(step);
        return found == resolved.end() ? nullptr : &found->second;
    }
    void add_resolved(const class LevelStep *step, const std::vector<Conflict> &conflicts) {
        std::vector<Conflict> &list = resolved[step];
        list.insert(list.end(), conflicts.begin(), conflicts.end());
    }
    void forget_resolved(const class LevelStep *step) {
        if (!resolved.empty()) resolved.erase(step);
    }

    // The level no longer matches any file on disk (its file was removed):
    // closing must ask.
    void mark_changed() {
        blank_states.erase(undo.index());
        undo.resetClean();
        follow_modified();
    }
    // A recovered level: shown under its own file name, marked changed, its
    // file known as it was when the copy was made.
    void restore(Level level, const QString &file, const FileIdentity &file_was);

    // What the undo steps change, raising the signals.
    void set_cell(int col, int row, char code);
    void set_cells(QRect area, std::string_view cells_by_column);
    // Cells here and there, by their index in the level.
    void set_cell_list(const std::vector<std::uint32_t> &where, std::string_view codes);
    void replace(Level level);
    void set_file_name(const QString &file);
    void set_conflicts(std::vector<Conflict> conflicts);
    // Conflicts a step resolved by its edit, and brings back when undone.
    void drop_conflicts(const std::vector<Conflict> &gone);
    void restore_conflicts(const std::vector<Conflict> &back);
    // An undone or redone paint: views may bring the cell into view.
    void show_step(QPoint cell) { emit stepShown(cell); }
    // Told by a transform before the level is replaced, so that views can
    // carry their marks along with the cells.
    void announce_transform(Transform how, bool inverse) { emit levelTransformed(how, inverse, columns(), rows()); }

signals:
    void cellsChanged(QRect cells);
    // A whole new level, perhaps of another size.
    void levelReplaced();
    void levelTransformed(Transform how, bool inverse, int old_columns, int old_rows);
    void fileNameChanged(const QString &name);
    void modifiedChanged(bool modified);
    void stepShown(QPoint cell);
    // The level's file was read or written: what it is on disk is known anew.
    void identityChanged();
    // The problems changed; cells holds those whose problem came or went
    // (empty when only the list changed).
    void problemsChanged(const QRegion &cells);
    // The history reached its budget and lost its oldest steps; said once.
    void historyTrimmed();
    // The conflicts file beside the level belongs to a level its file no
    // longer holds: not offered, and left as it is. Said once for each such file.
    void conflictsStale(const QString &conflicts_file);

private:
    // Every step goes on the stack through here, so that the budget holds.
    void push(class LevelStep *step, bool blank = false);
    // The level becomes after, of any size, as one step; offset is where the old top left cell went.
    void replace_keeping(Level after, CellPoint offset, const QString &step_text);
    void trim_history();
    // Says modifiedChanged when is_modified() changed.
    void follow_modified();
    void change_cells(CellArea area, const Level &after, const QString &step_text);
    void set_file_issues(std::vector<Problem> issues);
    // Open's and reload's work: the file read whole, then one undo step.
    void read_in(const QString &path, const QString &step_text);
    // What stands beside the file just read, as findings; said when stale.
    Findings take_beside(const ConflictsBeside &beside, std::vector<Problem> issues);
    void recheck();
    // The conflicts and file warnings by cell, made again when they or the level's size change.
    void index_findings();
    // Cells the step being done writes: their conflicts are resolved by it.
    void resolve_by_edit(const std::vector<std::size_t> &cells);

    Level current = empty_level(10, 10);
    CodeCounts code_counts{};
    QUndoStack undo;
    QString name;
    FileIdentity identity;
    ProblemTracker tracker;
    // The cells whose problem came or went at the last check.
    QRegion problem_region() const;
    std::vector<Problem> file_issues; // of the file as opened, until it is saved
    std::vector<Conflict> conflict_list;
    std::vector<Problem> beside_issues;
    std::vector<std::int32_t> conflict_cells; // by cell: the conflict's index, or -1; empty when none
    std::vector<unsigned char> issue_cells;   // by cell: a file warning; empty when none
    // The conflicts file last shown or written here, which a save may replace
    // or remove (any other one is never touched); and the one last looked
    // at, whatever it held.
    Findings::Seen shown_file, looked_at;
    FileIdentity stale_said;
    class LevelStep *resolving = nullptr;
    std::unordered_map<const class LevelStep *, std::vector<Conflict>> resolved;
    mutable std::vector<Problem> all_problems;
    mutable bool problems_listed = false;
    std::size_t history_budget = default_history_budget;
    std::size_t held = 0; // bytes the stack's steps hold
    bool rebuilding = false;
    bool trimmed_said = false;
    std::set<int> blank_states; // stack indices that are a New's blank level
    bool was_modified = false;
};
