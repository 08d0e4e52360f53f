// Every tool, each registered in one line, and the one the state says is
// active: the grid's gestures go to it, the command sets make a radio action
// of each. Links no window.
#pragma once

#include "tools/tool.h"

#include <QObject>
#include <QRegion>
#include <vector>

class PaintTool;

class ToolSet : public QObject {
    Q_OBJECT

public:
    ToolSet(const ToolContext &context, QObject *parent = nullptr);

    // In the order of the tool bar.
    const std::vector<Tool *> &tools() const { return all; }
    Tool *find(const QString &id) const;
    // The state's tool; Paint when the state names none there is.
    Tool *active() const { return current; }
    // The designed select-cell handler paints through it.
    PaintTool *paint() const { return painter; }

signals:
    // Another tool is active; a gesture of the one before ended, changing nothing.
    void activeChanged(Tool *tool);
    // The active tool's gesture began, moved or ended: its extent is what it would make.
    void progressed(QSize extent);
    void said(const QString &text);
    // The active tool's label changed (its brush).
    void labelChanged(const QString &label);
    void overlayChanged(const QRegion &cells);
    void overlayShifted(const QRect &kept, QPoint by);

private:
    template <class T, class... Arguments> T *add(Arguments &&...arguments);
    void follow(const QString &id);

    ToolContext context;
    std::vector<Tool *> all;
    Tool *current = nullptr;
    PaintTool *painter = nullptr;
};
