// The shape tools (line, rectangle, ellipse, outlined or filled): press on a
// cell, drag, release; the shape from the pressed cell to the released one is
// previewed as it goes and drawn with the chosen element as one undo step.
// Shift makes a square, a circle, or a line at a multiple of 45°; Ctrl
// draws a rectangle or an ellipse from the pressed cell as its centre. From the
// keyboard: Space starts at the current cell, the keys move the other end,
// Enter draws, Escape cancels.
#pragma once

#include "level/shapes.h"
#include "tools/tool.h"

class ShapeTool : public Tool {
    Q_OBJECT

public:
    ShapeTool(Shape shape, const ToolContext &context, QObject *parent = nullptr);

    void press(QPoint cell, Qt::KeyboardModifiers mods) override;
    void drag(QPoint cell, Qt::KeyboardModifiers mods) override;
    void release(QPoint cell, Qt::KeyboardModifiers mods) override;
    void navigate(QPoint from, QPoint to, bool extend, bool repeat) override;
    bool wants_key(const QKeyEvent *event) const override;
    void key(QKeyEvent *event) override;
    bool busy() const override { return drawing; }
    void cancel() override;
    QSize extent() const override;
    // The undo step's name: the shape's.
    QString step_text() const;

private:
    void begin(QPoint cell);
    // The far end moved, or Shift or Ctrl came or went.
    void reach(QPoint cell, bool constrained, bool from_centre = false);
    void finish();
    CellPoint far_end() const;
    // The shape's first corner: the pressed cell, or with Ctrl its mirror
    // through the far end, so the pressed cell is the centre.
    CellPoint near_end() const;

    Shape shape;
    bool drawing = false;
    bool by_keys = false; // begun with Space, ended with Enter
    QPoint start, end;
    bool square = false; // Shift held
    bool centred = false; // Ctrl held: the pressed cell is the centre
};
