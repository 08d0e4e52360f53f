// The Stamp: the cells last copied are the brush. They follow the pointer as
// a preview, top left on the pointer's cell; a click stamps them, a drag
// stamps them along without overlap, all in one undo step; Z turns and X
// mirrors them. From the keyboard Space stamps at the current cell. Under a
// symmetry the stamps' images are stamped too.
#pragma once

#include "tools/tool.h"

class StampTool : public Tool {
    Q_OBJECT

public:
    static const ToolInfo about;
    explicit StampTool(const ToolContext &context, QObject *parent = nullptr);

    void press(QPoint cell, Qt::KeyboardModifiers mods) override;
    void drag(QPoint cell, Qt::KeyboardModifiers mods) override;
    void release(QPoint cell, Qt::KeyboardModifiers mods) override;
    void hover(QPoint cell) override;
    bool wants_key(const QKeyEvent *event) const override;
    void key(QKeyEvent *event) override;
    bool busy() const override { return stamping; }
    void cancel() override;
    QSize extent() const override;
    static QString step_text();

private:
    // The stamp laid into after with its top left at cell, and remembered as written.
    void put(QPoint cell);
    void finish();
    // What the overlay shows: the stamps so far, or the stamp at the pointer.
    void show_preview();
    bool has_stamp() const;

    bool stamping = false;
    Level after;                    // the level with the stamps so far
    std::vector<ColumnRun> written; // their cells
    QRect last;                     // the last stamp's cells, which the next may not overlap
    QPoint hovering{-1, -1};
};
