// Moving a range: its cells lifted, carried with the pointer over the level,
// dropped as one step ("Move", or "Copy" with Ctrl held at the drop).
#pragma once

#include "level/level.h"
#include "tools/overlay.h"

#include <QPoint>
#include <QRect>
#include <string>

class LevelDocument;

class MoveGesture {
public:
    // Lifts the range's cells where the pointer took hold of them.
    void lift(const Level &level, QRect range, QPoint grabbed);
    bool lifted() const { return !source.isEmpty(); }
    // The pointer over a cell; whether the cells moved with it.
    bool carry(QPoint cell) {
        const QPoint was = offset;
        offset = cell - grabbed;
        return offset != was;
    }
    QPoint moved_by() const { return offset; }
    QRect range() const { return source; }
    // What the level would show now: the cells left behind as empty floor
    // (kept when copying), the lifted ones marked where they would land.
    void draw(Overlay &overlay, int columns, int rows, bool copy) const;
    // Puts them down as one undo step; the area they landed in, and whether some were cut at the edge.
    struct Dropped {
        QRect target;
        bool cut = false;
    };
    Dropped drop(LevelDocument &document, bool copy);
    void put_back() { source = {}; }

private:
    QRect source;
    QPoint grabbed, offset;
    std::string cells; // the source's, column after column
};
