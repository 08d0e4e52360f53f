// Cells as the shape and brush tests compare them: a set, and a picture of
// a box of them ('#' a cell, rows ended by '|').
#pragma once

#include "level/shapes.h"

#include <QByteArray>
#include <set>
#include <utility>
#include <vector>

using Cells = std::set<std::pair<int, int>>;

inline Cells cells_of(const std::vector<ColumnRun> &runs) {
    Cells cells;
    for (const ColumnRun &run : runs)
        for (int r = run.top; r <= run.bottom; ++r) cells.insert({run.col, r});
    return cells;
}

inline QByteArray picture(const Cells &cells, CellArea box) {
    QByteArray text;
    for (int r = box.top; r <= box.bottom(); ++r) {
        for (int c = box.left; c <= box.right(); ++c) text += cells.count({c, r}) ? '#' : '.';
        text += '|';
    }
    return text;
}
