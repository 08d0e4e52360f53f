// What the grid hands its gestures to, in cells: the active tool. The grid
// knows this much of a tool and no more.
#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

class Overlay;
class QKeyEvent;

class Gestures {
public:
    virtual ~Gestures() = default;
    // The left button pressed on a cell, dragged onto another (the cell held
    // within the level), let go.
    virtual void press(QPoint cell, Qt::KeyboardModifiers mods) = 0;
    virtual void drag(QPoint cell, Qt::KeyboardModifiers mods) = 0;
    virtual void release(QPoint cell, Qt::KeyboardModifiers mods) = 0;
    // The pointer rests over a cell with no button held; (-1, -1) once it left the level.
    virtual void hover(QPoint cell) = 0;
    // A navigation key lands on to; extend with Shift, repeat for a held key.
    virtual void navigate(QPoint from, QPoint to, bool extend, bool repeat) = 0;
    // Whether wheel notches are the tool's; otherwise they scroll the view.
    virtual bool takes_wheel() const = 0;
    // One notch: a row down (1) or up (-1); false once it can go no further.
    virtual bool wheel(int step) = 0;
    // A key taken before anything else does (Space, Enter while a shape is
    // drawn from the keyboard); whether it is wanted, then taken.
    virtual bool wants_key(const QKeyEvent *event) const = 0;
    virtual void key(QKeyEvent *event) = 0;
    // A gesture goes on: Escape and the right button end it through cancel().
    virtual bool busy() const = 0;
    // Ends the gesture, changing nothing.
    virtual void cancel() = 0;
    // The size of what the gesture would make, for the status line; empty when none.
    virtual QSize extent() const = 0;
    // Drawn over the level while a gesture goes on; none when nothing is.
    virtual const Overlay *overlay() const = 0;
};
