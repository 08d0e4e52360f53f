// The editor as assistive technology sees it: the grid as a table of cells
// named by their elements, the element buttons as radio buttons, the window
// as a frame, the status line's readouts as text. Cells are made only when a
// reader asks for them, so a 255 level costs nothing without one.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class LevelGrid;

// Installs the interfaces above; once per program, before the window shows.
void install_accessibility();

// How a widget is heard, said where it is made (before it is first shown or
// named): a frame named by its title, a tool bar, a radio button named by
// what it chooses, or text that changes. The grid is known by its type.
enum class Heard { frame, tool_bar, radio_button, readout };
void hear_as(class QWidget *widget, Heard how);

// Tells assistive technology what happens on the grid: the current cell's
// moves, and the cells a paint, fill, paste, transform, undo or redo changed.
class GridAnnouncer : public QObject {
    Q_OBJECT

public:
    // A change of more cells than this is told as one change of the table.
    static constexpr int cells_told_one_by_one = 64;
    explicit GridAnnouncer(LevelGrid *grid);

private:
    void current_moved(QPoint cell);
    void cells_changed(QRect cells);
    void level_replaced();

    LevelGrid *grid;
};
