// The tools, registered.
#include "tools/tool_set.h"

#include "document/editor_state.h"
#include "tools/paint.h"
#include "tools/pencil.h"
#include "tools/select.h"
#include "tools/shape.h"
#include "tools/stamp.h"

// Makes the tools with one shared context, owns them as its QObject children and passes their
// signals on, so a listener needs only this object. Progress and label changes go on for the
// current tool alone, messages and overlay changes for all. When the state names another tool,
// follow() ends the old one's gesture, switches, and reports the new tool and its extent.
template <class T, class... Arguments> T *ToolSet::add(Arguments &&...arguments) {
    T *tool = new T(std::forward<Arguments>(arguments)..., context, this);
    all.push_back(tool);
    connect(tool, &Tool::progressed, this, [this, tool] {
        if (tool == current) emit progressed(tool->extent());
    });
    connect(tool, &Tool::said, this, &ToolSet::said);
    connect(tool, &Tool::overlayChanged, this, &ToolSet::overlayChanged);
    connect(tool, &Tool::overlayShifted, this, &ToolSet::overlayShifted);
    connect(tool, &Tool::labelChanged, this, [this, tool] {
        if (tool == current) emit labelChanged(tool->label());
    });
    return tool;
}

ToolSet::ToolSet(const ToolContext &context, QObject *parent) : QObject(parent), context(context) {
    // One line a tool, in the tool bar's order.
    painter = add<PaintTool>();
    add<SelectTool>();
    add<PencilTool>();
    add<ShapeTool>(Shape::line);
    add<ShapeTool>(Shape::rectangle);
    add<ShapeTool>(Shape::filled_rectangle);
    add<ShapeTool>(Shape::ellipse);
    add<ShapeTool>(Shape::filled_ellipse);
    add<StampTool>();

    // This comes after the tools are added, since find() searches them. With the fallback on the
    // next line current is not null from here on, which follow() relies on.
    current = find(context.state->tool());
    if (!current) current = painter;
    connect(context.state, &EditorState::toolChanged, this, &ToolSet::follow);
}

Tool *ToolSet::find(const QString &id) const {
    for (Tool *tool : all)
        if (id == QLatin1String(tool->info().id)) return tool;
    return nullptr;
}

void ToolSet::follow(const QString &id) {
    Tool *next = find(id);
    if (!next) next = painter; // a name from an older or newer editor's settings
    // Naming the current tool again must not cancel its gesture.
    if (next == current) return;
    // Cancelled while it is still current, so the progressed() it emits passes the check made in
    // add().
    if (current->busy()) current->cancel();
    current = next;
    emit activeChanged(current);
    // Replaces the extent last reported for the old tool.
    emit progressed(current->extent());
}
