// The Pencil: a stroke paints every cell the pointer passes under the brush,
// the cells between two samples filled by the line between them, as one undo
// step. Before the press the brush's footprint is outlined under the pointer;
// Shift+click strokes straight from the cell last painted. From the
// keyboard: Space starts a stroke at the current cell, the arrows draw it,
// Space or Enter ends it.
#pragma once

#include "tools/tool.h"

#include <optional>

class PencilTool : public Tool {
    Q_OBJECT

public:
    static const ToolInfo about;
    explicit PencilTool(const ToolContext &context, QObject *parent = nullptr);

    void press(QPoint cell, Qt::KeyboardModifiers mods) override;
    void drag(QPoint cell, Qt::KeyboardModifiers mods) override;
    void release(QPoint cell, Qt::KeyboardModifiers mods) override;
    void hover(QPoint cell) override;
    void navigate(QPoint from, QPoint to, bool extend, bool repeat) override;
    bool wants_key(const QKeyEvent *event) const override;
    void key(QKeyEvent *event) override;
    bool busy() const override { return drawing; }
    void cancel() override;
    QString label() const override;
    static QString step_text();

private:
    void begin(QPoint from, QPoint to);
    void extend(QPoint to);
    void finish();
    void show_footprint();

    bool drawing = false;
    bool by_keys = false;
    QPoint last;                       // the stroke's last cell
    std::optional<QPoint> last_painted; // where the stroke before ended
    std::vector<ColumnRun> stroke;      // every cell so far, its images left out
    QPoint hovering{-1, -1};
};
