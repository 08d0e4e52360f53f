// What a gesture in progress shows over the level, and the cells whose
// look changed from one such picture to the next: a tool draws them, views
// paint them. Links no widget.
#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

// The union of the rectangles, built in one sweep down them: adding
// hundreds to a QRegion one by one merges the whole region each time.
QRegion region_of(std::vector<QRect> rects);

// Changed cells gathered column after column, each column's top to bottom,
// into a few rectangles: exact for strips and spots, in small blocks for
// scattered changes, at most max_rects.
class ChangedCells {
public:
    explicit ChangedCells(QRect area) : area(area) {}
    // The column the next runs are in; columns come left to right.
    void column(int col);
    void add(int top, int bottom);
    // So many changes that only the box round them is kept: a column's first
    // and last change are all it needs.
    bool coarse() const { return runs > max_runs; }
    QRegion region();
    // An ellipse's rim at the fit size changes about as many runs; a view
    // paints each in a few hundred instructions.
    static constexpr std::size_t max_rects = 1024;

private:
    void close_open();
    QRect area;
    int current = -2;
    std::vector<QRect> rects, open, now; // done; reaching the column before; reaching this one
    static constexpr int max_runs = 2048;
    int runs = 0;
    QRect all; // round every change
};

// What a gesture in progress shows over the level (a shape, a lifted range):
// for each cell it covers, the code shown and whether it is marked as a preview.
class Overlay {
public:
    // Covers nothing, sized for a level.
    void reset(int columns, int rows);
    bool sized(int c, int r) const { return c == columns && r == rows; }
    bool empty() const { return box.isEmpty(); }
    // The cells covered lie within it.
    QRect bound() const { return box; }
    // 0 for a cell not covered; else the code, with the top bit for a marked one.
    unsigned char at(int col, int row) const {
        return box.contains(col, row) ? cells[std::size_t(col) * std::size_t(rows) + std::size_t(row)] : 0;
    }
    static char code_of(unsigned char shown) { return char(shown & 0x7f); }
    static bool marked(unsigned char shown) { return shown & 0x80; }
    // A column's rows top to bottom.
    void set_run(int col, int top, int bottom, char code, bool marked);
    // Part of a column from codes, top down.
    void set_column(int col, int top, const char *codes, int count, bool marked);
    // Uncovers a column's rows; the bound stays as it was.
    void clear_run(int col, int top, int bottom);
    void set_bound(QRect cells) { box = cells; }
    // Covers nothing again; costs the cells covered, not the level.
    void clear();
    // The cells within area whose look differs between the two, as ChangedCells gathers them.
    static QRegion changed(const Overlay &a, const Overlay &b, QRect area);

private:
    int columns = 0, rows = 0;
    std::vector<unsigned char> cells;
    QRect box;
};
