// The cells that differ from a level file: the level's own file as last read
// or written, or another chosen to compare with. Kept up as the level changes,
// by the cells each change names. Links no widget.
#pragma once

#include "level/level.h"

#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <vector>

class LevelDocument;

class ChangeMarks : public QObject {
    Q_OBJECT

public:
    explicit ChangeMarks(LevelDocument *document, QObject *parent = nullptr);

    // Marks are kept only while shown.
    void set_shown(bool on);
    bool shown() const { return on; }
    // Compares with the level file at path from now on; empty: the level's own
    // file again. Throws LevelFileError, changing nothing.
    void compare_with(const QString &path);
    const QString &compared_file() const { return other; }
    // The file the marks are against: the one compared with, or the level's
    // own; empty for an untitled level.
    QString reference_file() const;
    // Whether that file's level is of another size: only the part both have
    // is compared, and the level's other cells are marked as new.
    bool sizes_differ() const;

    bool marked(int col, int row) const {
        return on && std::size_t(col) * std::size_t(rows) + std::size_t(row) < bits.size() &&
               bits[std::size_t(col) * std::size_t(rows) + std::size_t(row)];
    }
    int count() const { return on ? total : 0; }
    // What the file holds at the cell; 0 where it has no such cell.
    char was(int col, int row) const;
    // The next marked cell after from (before it, backward) in the file's
    // order, column after column, round the level's end; (-1, -1) when none.
    QPoint next(QPoint from, bool forward) const;

signals:
    // The cells whose mark came or went (all of them when much changed).
    void marksChanged(const QRegion &cells);

private:
    void read_reference();
    void compare_all();
    void compare(QRect cells);

    LevelDocument *document;
    bool on = false;
    QString other;
    Level reference;
    bool has_reference = false;
    int columns = 0, rows = 0;
    std::vector<unsigned char> bits;
    int total = 0;
};
