// The editor's state: the active tool, by its id, the chosen element, and
// what the painter's tools share: the brush, the symmetry, the stamp and
// whether the hero's reach is shown. The window, the tool bar, the tools and
// the status line read it and follow its signals. Links no widget.
#pragma once

#include "level/brush.h"

#include <QObject>
#include <QString>
#include <optional>

class EditorState : public QObject {
    Q_OBJECT

public:
    explicit EditorState(QObject *parent = nullptr);

    // The active tool's id, as its own description gives it ("paint", "line", ...).
    const QString &tool() const { return active; }
    void set_tool(const QString &id);
    char element() const { return code; }
    void set_element(char code);

    Brush brush() const { return tip; }
    void set_brush(Brush brush); // its size held to 1 to 9

    Symmetry symmetry() const { return mode; }
    void set_symmetry(Symmetry symmetry);
    // The axes through a cell's centre, or (none) through the level's centre.
    std::optional<CellPoint> axes_cell() const { return axes; }
    void set_axes_cell(std::optional<CellPoint> cell);
    // The symmetry as it stands on a level of that size.
    Mirror mirror(CellArea level) const;

    // The cells last copied: the Stamp tool's brush. Empty (no columns) until a copy.
    const Level &stamp() const { return stamped; }
    void set_stamp(Level cells);

    bool reach_shown() const { return reach; }
    void set_reach_shown(bool shown);

signals:
    void toolChanged(const QString &id);
    void elementChanged(char code);
    void brushChanged();
    void symmetryChanged();
    void stampChanged();
    void reachShownChanged(bool shown);

private:
    QString active = QStringLiteral("paint");
    char code = 'w';
    Brush tip;
    Symmetry mode = Symmetry::off;
    std::optional<CellPoint> axes;
    Level stamped{0, 0, {}};
    bool reach = false;
};
