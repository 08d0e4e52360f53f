// The Paint tool: every cell that becomes the current cell takes the chosen
// element. A click, the first cell of a drag, a wheel notch and a navigation
// key raise the select-cell event, whose handler paints through
// select_cell(); Ctrl+click floods, Shift+click and drags extend the range.
#pragma once

#include "tools/tool.h"

class PaintTool : public Tool {
    Q_OBJECT

public:
    static const ToolInfo about;
    explicit PaintTool(const ToolContext &context, QObject *parent = nullptr);

    void press(QPoint cell, Qt::KeyboardModifiers mods) override;
    void drag(QPoint cell, Qt::KeyboardModifiers mods) override;
    void navigate(QPoint from, QPoint to, bool extend, bool repeat) override;
    bool takes_wheel() const override { return true; }
    bool wheel(int step) override;

    // The select-cell event's work: the cell painted with the chosen element,
    // or its whole region for a Ctrl+click, or joined to the stroke a held key paints.
    void select_cell(int col, int row);

private:
    bool flooding = false;  // the event comes from a Ctrl+click
    bool repeating = false; // from a held key's repeat
};
