// The range commands.
#include "document/range_edits.h"

#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/selection.h"
#include "level/level.h"

namespace {

Mirror mirror_of(const EditorState *state, const LevelDocument *document) {
    // Asked anew at each command, because a transform may have changed the level's area since the
    // last one.
    return state ? state->mirror(document->level().area()) : Mirror{};
}

} // namespace

void RangeEdits::fill(char code, const QString &step_text) const {
    document->fill(selection->range(), code, step_text, mirror_of(state, document));
}

// Only the current cell goes along, so a selected range does not bound the region.
void RangeEdits::flood(char code) const { document->flood(selection->current(), code, mirror_of(state, document)); }

QString RangeEdits::copy() const {
    if (state) state->set_stamp(cropped(document->level(), to_area(selection->range())));
    const std::string text = range_text(document->level(), to_area(selection->range()));
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

RangeEdits::Pasted RangeEdits::paste(const QString &text) const {
    if (text.isEmpty()) return Pasted::nothing;
    QRect area;
    const bool cut = document->paste(selection->current(), text, &area);
    // Where the cells landed, corners included: three columns pasted at column 2 select 2 to 4.
    // With nothing landed the selection stays.
    if (!area.isEmpty()) selection->set(area.topLeft(), area.bottomRight());
    if (area.isEmpty()) return Pasted::nothing;
    return cut ? Pasted::cut_at_edge : Pasted::whole;
}

RangeEdits::Turned RangeEdits::transform(Transform how) const {
    const QRect range = selection->range();
    // A range over the whole level counts as none, so a level 10 by 6 can be transposed to 6 by 10
    // instead of being refused as not square.
    if (!selection->has_range() || range == QRect(0, 0, document->columns(), document->rows())) {
        document->transform(how);
        return {true, {}};
    }
    const bool square_only = how == Transform::transpose || how == Transform::rotate_clockwise;
    // Refused before the document is touched: a range 4 wide and 3 high comes back as {false,
    // 4x3}.
    if (square_only && range.width() != range.height()) return {false, range.size()};
    document->transform_range(range, how);
    return {true, {}};
}

int RangeEdits::replace(char from, char to) const { return document->replace_code(selection->range_or_level(), from, to); }

// The last corner is inclusive, hence the minus one: 10 columns and 6 rows end at (9, 5).
void RangeEdits::select_all() const { selection->set(QPoint(0, 0), QPoint(document->columns() - 1, document->rows() - 1)); }
