// What every tool shares: its overlay, shown by repainting what changed.
#include "tools/tool.h"

#include "level_document.h"
#include "level_grid.h"

Tool::Tool(const ToolContext &context, QObject *parent) : QObject(parent), context(context) {
    // Another level, perhaps of another size: a gesture on the old one ends.
    connect(context.document, &LevelDocument::levelReplaced, this, [this] {
        if (busy()) cancel();
    });
}

Overlay &Tool::next_overlay() {
    const int columns = context.document->columns(), rows = context.document->rows();
    if (!shown.sized(columns, rows)) shown.reset(columns, rows); // what it showed went with the old level
    next.reset(columns, rows);
    return next;
}

void Tool::show_overlay() {
    const QRegion changed = Overlay::changed(shown, next, context.grid->shown_cells());
    std::swap(shown, next);
    next.clear();
    context.grid->update_cells(changed);
}

void Tool::clear_overlay() {
    next_overlay();
    show_overlay();
}
