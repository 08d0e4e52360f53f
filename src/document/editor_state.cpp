// The editor's shared state.
#include "document/editor_state.h"

#include <algorithm>

// Holds the editor's shared choices and signals when one changes. Apart from set_stamp, the
// setters return early on an equal value, so a listener that writes the same value back starts no
// loop.
EditorState::EditorState(QObject *parent) : QObject(parent) {}

void EditorState::set_tool(const QString &id) {
    if (id == active) return;
    active = id;
    emit toolChanged(id);
}

void EditorState::set_element(char chosen) {
    if (chosen == code) return;
    code = chosen;
    emit elementChanged(chosen);
}

void EditorState::set_brush(Brush brush) {
    // Clamped before it is compared: asking for 12 when the brush already has the largest size
    // emits nothing.
    brush.size = std::clamp(brush.size, 1, max_brush_size);
    if (brush == tip) return;
    tip = brush;
    emit brushChanged();
}

void EditorState::set_symmetry(Symmetry symmetry) {
    if (symmetry == mode) return;
    mode = symmetry;
    emit symmetryChanged();
}

void EditorState::set_axes_cell(std::optional<CellPoint> cell) {
    if (cell == axes) return;
    axes = cell;
    emit symmetryChanged();
}

// The stored axes are not cleared here. Axes at column 12 give way to the centre on a level of 10
// columns and hold again on one of 20.
Mirror EditorState::mirror(CellArea level) const {
    // Axes left past the edge of a smaller level come back to its centre.
    if (axes && axes->col < level.columns && axes->row < level.rows) return Mirror::through(mode, *axes);
    return Mirror::centred(mode, level);
}

// Signals even when the same cells are copied again.
void EditorState::set_stamp(Level cells) {
    stamped = std::move(cells);
    emit stampChanged();
}

void EditorState::set_reach_shown(bool shown) {
    if (shown == reach) return;
    reach = shown;
    emit reachShownChanged(shown);
}
