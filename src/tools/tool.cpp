// What every tool shares: its overlay, shown by repainting what changed.
#include "tools/tool.h"

#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/selection.h"

#include <QCoreApplication>

// Keeps two overlays for a tool, the one shown and the one being drawn, and reports the cells that
// differ so that views repaint little. A tool either draws into next_overlay() and calls
// show_overlay() or show_overlay_boxed(), which swap the two, or hands column runs to show_runs()
// or add_runs(). show_runs() remembers its last runs and code, which lets it edit the shown
// overlay in place. When the document's level is replaced, a running gesture is cancelled, or else
// a leftover overlay is cleared.
Tool::Tool(const ToolInfo &info, const ToolContext &context, QObject *parent)
    : QObject(parent), context(context), about(info) {
    // Another level, perhaps of another size: a gesture on the old one ends.
    connect(context.document, &LevelDocument::levelReplaced, this, [this] {
        if (busy()) cancel();
        else if (overlay()) clear_overlay(); // a footprint or a stamp left over the old level
    });
}

QString Tool::name() const { return QCoreApplication::translate("Tool", about.name); }
QString Tool::hint() const { return QCoreApplication::translate("Tool", about.hint); }

QRect Tool::shown_cells() const {
    const QRect level(0, 0, context.document->columns(), context.document->rows());
    // A view may show more than the level, so its cells are cut to it; with no view to ask, the
    // whole level counts as shown.
    return context.shown_cells ? context.shown_cells() & level : level;
}

void Tool::navigate(QPoint, QPoint to, bool extend, bool) {
    if (extend) context.selection->extend_to(to);
    else context.selection->move_to(to);
}

Overlay &Tool::next_overlay() {
    const int columns = context.document->columns(), rows = context.document->rows();
    if (!shown.sized(columns, rows)) shown.reset(columns, rows); // what it showed went with the old level
    next.reset(columns, rows);
    return next;
}

void Tool::show_overlay() {
    // The comparison needs the old picture still in shown, so it comes before the swap. After it
    // next holds the old picture and is emptied.
    const QRegion changed = Overlay::changed(shown, next, shown_cells());
    std::swap(shown, next);
    next.clear();
    emit overlayChanged(changed);
}

void Tool::show_overlay_boxed() {
    // The box round both pictures covers the cells left as well as those entered: from columns 2
    // to 4 to columns 3 to 5, columns 2 to 5 are repainted.
    const QRegion changed((shown.bound() | next.bound()) & shown_cells());
    std::swap(shown, next);
    next.clear();
    emit overlayChanged(changed);
}

namespace {

using Span = std::pair<int, int>; // top and bottom row

// The rows of a that b does not hold, into out; both sorted, each without overlaps.
const std::vector<Span> &minus(const std::vector<Span> &a, const std::vector<Span> &b, std::vector<Span> &out) {
    // The result lies in the caller's buffer, and the reference returned is to that same buffer.
    // With a = {2-9} and b = {4-5, 8-12}, the first span of b gives 2-3 and moves from to 6, the
    // second gives 6-7 and moves it to 13, past the end, so nothing more is added.
    out.clear();
    for (auto [top, bottom] : a) {
        int from = top;
        for (auto [u, v] : b) {
            if (v < from || u > bottom) continue;
            if (u > from) out.push_back({from, u - 1});
            from = std::max(from, v + 1);
            if (from > bottom) break;
        }
        if (from <= bottom) out.push_back({from, bottom});
    }
    return out;
}

} // namespace

void Tool::show_runs(std::vector<ColumnRun> runs, char code) {
    const int columns = context.document->columns(), rows = context.document->rows();
    // The column walk below holds only while shown carries just what shown_runs lists, in the same
    // code. A level of another size, an empty overlay or another code is therefore drawn afresh.
    if (!shown.sized(columns, rows) || shown.empty() || code != runs_code) {
        Overlay &drawn = next_overlay();
        for (const ColumnRun &run : runs) drawn.set_run(run.col, run.top, run.bottom, code, true);
        show_overlay();
    } else {
        ChangedCells changed(shown_cells());
        QRect bound;
        std::size_t i = 0, j = 0;
        std::vector<Span> was, now, gone, come; // reused column after column
        // Both lists must be sorted by column and, within one, by row without overlaps, since each
        // is walked once from front to back.
        while (i < shown_runs.size() || j < runs.size()) {
            // A list at its end offers columns, one past the last column, so the other list
            // decides.
            const int col = std::min(i < shown_runs.size() ? shown_runs[i].col : columns,
                                     j < runs.size() ? runs[j].col : columns);
            was.clear();
            now.clear();
            for (; i < shown_runs.size() && shown_runs[i].col == col; ++i) was.push_back({shown_runs[i].top, shown_runs[i].bottom});
            for (; j < runs.size() && runs[j].col == col; ++j) now.push_back({runs[j].top, runs[j].bottom});
            changed.column(col);
            // Where rows 3 to 8 were shown and 5 to 10 are wanted, 3 and 4 are cleared here, 9 and
            // 10 are set below, and 5 to 8 are not touched.
            for (auto [top, bottom] : minus(was, now, gone)) {
                shown.clear_run(col, top, bottom);
                changed.add(top, bottom);
            }
            for (auto [top, bottom] : minus(now, was, come)) {
                shown.set_run(col, top, bottom, code, true);
                changed.add(top, bottom);
            }
            // The bound is gathered anew from the wanted runs, because one that only grew would
            // keep the cells just cleared.
            for (auto [top, bottom] : now) bound |= QRect(col, top, 1, bottom - top + 1);
        }
        shown.set_bound(bound);
        emit overlayChanged(changed.region());
    }
    // Moved last, as the loop above reads both lists.
    shown_runs = std::move(runs);
    runs_code = code;
}

void Tool::clear_overlay() {
    // This readies a blank overlay; showing it makes the marked cells in view count as changed, so
    // they are repainted.
    next_overlay();
    show_overlay();
}

void Tool::add_runs(const std::vector<ColumnRun> &runs, char code) {
    const int columns = context.document->columns(), rows = context.document->rows();
    if (!shown.sized(columns, rows)) shown.reset(columns, rows);
    // show_runs() works from what it showed last: after this it draws afresh.
    shown_runs.clear();
    runs_code = 0;
    ChangedCells changed(shown_cells());
    for (const ColumnRun &run : runs) {
        changed.column(run.col);
        for (int r = run.top; r <= run.bottom; ++r) {
            // A cell already in this look is skipped, so a brush passing over its own stroke
            // repaints nothing there.
            if (shown.at(run.col, r) == (uchar(code) | 0x80)) continue;
            // end runs on to the last row before one already shown, so each gap is set in one go:
            // for a run of 2 to 9 with 4 and 5 shown, rows 2 to 3 are set, then 6 to 9.
            int end = r;
            while (end < run.bottom && shown.at(run.col, end + 1) != (uchar(code) | 0x80)) ++end;
            shown.set_run(run.col, r, end, code, true);
            changed.add(r, end);
            r = end;
        }
    }
    emit overlayChanged(changed.region());
}

Mirror Tool::mirror() const { return context.state->mirror(context.document->level().area()); }

std::vector<ColumnRun> Tool::mirrored(const std::vector<ColumnRun> &runs) const {
    return with_images(mirror(), runs, context.document->level().area());
}
