// The Select tool: a click makes a cell current, a drag or Shift+click makes
// a range, the keys move; nothing is painted and the wheel scrolls the view.
// A drag that starts inside a range moves its cells (Ctrl at the drop copies).
#pragma once

#include "tools/move.h"
#include "tools/tool.h"

class SelectTool : public Tool {
    Q_OBJECT

public:
    static const ToolInfo about;
    explicit SelectTool(const ToolContext &context, QObject *parent = nullptr);

    void press(QPoint cell, Qt::KeyboardModifiers mods) override;
    void drag(QPoint cell, Qt::KeyboardModifiers mods) override;
    void release(QPoint cell, Qt::KeyboardModifiers mods) override;
    bool busy() const override { return moving.lifted(); }
    void cancel() override;
    QSize extent() const override;

private:
    void show_moved(bool copy);

    MoveGesture moving;
    QPoint shown_by; // where the lifted cells were last shown, from where they were lifted
    bool shown = false;
    bool copying = false;
    bool carried = false; // the pointer left the cell it lifted the range at
};
