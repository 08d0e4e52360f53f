// Levels as the tests write them: rows of codes separated by '|'.
#pragma once

#include "level/level.h"

#include <QByteArray>
#include <QList>

inline Level level_from(const QByteArray &text) {
    const QList<QByteArray> rows = text.split('|');
    Level level = empty_level(int(rows[0].size()), int(rows.size()));
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.columns; ++c) level.at(c, r) = rows[r][c];
    return level;
}

inline QByteArray rows_of(const Level &level) {
    QByteArray text;
    for (int r = 0; r < level.rows; ++r) {
        if (r) text += '|';
        for (int c = 0; c < level.columns; ++c) text += level.at(c, r);
    }
    return text;
}

// A square level of one code.
inline QByteArray all(int side, char code) {
    QByteArray rows;
    for (int r = 0; r < side; ++r) rows += (r ? "|" : "") + QByteArray(side, code);
    return rows;
}

// Walls on every other cell, each floor cell a region of its own.
inline QByteArray checkerboard(int side) {
    QByteArray rows;
    for (int r = 0; r < side; ++r) {
        if (r) rows += '|';
        for (int c = 0; c < side; ++c) rows += (c + r) % 2 ? 'w' : '.';
    }
    return rows;
}
