// A gesture's picture over the level, and what changed between two.
#include "tools/overlay.h"

#include <algorithm>
#include <limits>

// Keeps a gesture's picture as one byte per cell, column after column, and works out which cells
// differ between two pictures. Writing cells widens a bounding box, and clearing, reading and
// comparing look only inside that box, so it has to enclose every covered cell. A comparison feeds
// runs of differing cells, column by column, to a collector that joins them into rectangles,
// coarsens them when there are too many and turns them into a region. A reset to the same size
// only clears; another size allocates afresh.
void Overlay::reset(int c, int r) {
    if (c == columns && r == rows) return clear();
    columns = c;
    rows = r;
    cells.assign(std::size_t(c) * std::size_t(r), 0);
    box = {};
}

// Rows are inclusive at both ends and nothing is clipped: the caller keeps the run inside the size
// given to reset(). An empty run (bottom above top) leaves the box alone.
void Overlay::set_run(int col, int top, int bottom, char code, bool mark) {
    if (bottom < top) return;
    uchar *const column = cells.data() + std::size_t(col) * std::size_t(rows);
    std::fill(column + top, column + bottom + 1, uchar(uchar(code) | (mark ? 0x80 : 0)));
    box |= QRect(col, top, 1, bottom - top + 1);
}

void Overlay::clear() {
    for (int c = box.left(); c <= box.right(); ++c) {
        uchar *const column = cells.data() + std::size_t(c) * std::size_t(rows);
        std::fill(column + box.top(), column + box.bottom() + 1, uchar(0));
    }
    box = {};
}

// Moves on one column. What is still in open was not extended by the column just finished, so it
// is done; the rectangles that reached that column become the new candidates for extension.
void ChangedCells::column(int col) {
    if (col == current) return;
    close_open(); // those the column before did not carry on
    open.swap(now);
    now.clear();
    // A rectangle goes on only into the very next column.
    if (col != current + 1) close_open();
    current = col;
}

void ChangedCells::close_open() {
    rects.insert(rects.end(), open.begin(), open.end());
    open.clear();
}

// Extends a rectangle ending in the column before if its rows match exactly: rows 3 to 5 in column
// 7 turn a rectangle over columns 4 to 6 into one over 4 to 7. Otherwise the run starts its own
// rectangle.
void ChangedCells::add(int top, int bottom) {
    top = std::max(top, area.top());
    bottom = std::min(bottom, area.bottom());
    if (top > bottom || current < area.left() || current > area.right()) return;
    // Widened before the run limit is tested, because this box is the whole answer once the
    // collector is coarse.
    all |= QRect(current, top, 1, bottom - top + 1);
    // Changes everywhere (a whole level moved): only the box round them is kept.
    if (++runs > max_runs) return;
    const auto same = std::find_if(open.begin(), open.end(), [&](const QRect &o) { return o.top() == top && o.bottom() == bottom; });
    if (same != open.end()) {
        now.push_back(same->adjusted(0, 0, 1, 0));
        open.erase(same);
    } else {
        now.push_back(QRect(current, top, 1, bottom - top + 1));
    }
}

QRegion ChangedCells::region() {
    if (coarse()) return QRegion(all);
    // Skipping a column closes both lists: open first, then the rectangles just swapped out of
    // now.
    column(current + 2); // every rectangle closed
    // Scattered changes (an ellipse's rim): blocks round them, so the view
    // gets a few rectangles to paint rather than hundreds.
    for (int block = 2; rects.size() > max_rects && block < 512; block *= 2) {
        std::vector<QRect> coarse;
        for (const QRect &r : rects) {
            // Grows outward to whole blocks: with block 4, columns 5 to 6 become 4 to 7.
            const QRect grown(QPoint(r.left() / block * block, r.top() / block * block),
                              QPoint(r.right() / block * block + block - 1, r.bottom() / block * block + block - 1));
            if (coarse.empty() || !coarse.back().contains(grown)) coarse.push_back(grown & area);
        }
        // Sorting brings equal blocks together, as unique() drops only neighbours.
        std::sort(coarse.begin(), coarse.end(), [](const QRect &p, const QRect &q) {
            return p.top() != q.top() ? p.top() < q.top() : p.left() < q.left();
        });
        coarse.erase(std::unique(coarse.begin(), coarse.end()), coarse.end());
        rects = std::move(coarse);
    }
    if (rects.size() > max_rects) return QRegion(all);
    return region_of(std::move(rects));
}

// Sweeps down the rows between neighbouring edges. Rows 0 to 4 and 2 to 6 give the edges 0, 2, 5
// and 7, hence the bands 0 to 1, 2 to 4 and 5 to 6; within a band the same rectangles apply to
// every row.
QRegion region_of(std::vector<QRect> rects) {
    std::erase_if(rects, [](const QRect &r) { return r.isEmpty(); });
    if (rects.size() <= 1) return rects.empty() ? QRegion() : QRegion(rects.front());
    // The region's own form: bands of rows, each a row of rectangles left to
    // right that neither touch nor overlap, a band going on as long as the
    // rectangles across it stay the same.
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const QRect &r : rects) {
        edges.push_back(r.top());
        edges.push_back(r.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(rects.begin(), rects.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    std::vector<QRect> out, across;
    std::vector<std::pair<int, int>> band, last; // left and one past the right
    std::size_t next = 0, last_start = 0;
    int last_end = std::numeric_limits<int>::min();
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const int top = edges[k], end = edges[k + 1];
        // Each bottom + 1 is an edge, so a rectangle that reaches this band's top spans all of it.
        std::erase_if(across, [top](const QRect &r) { return r.bottom() < top; });
        while (next < rects.size() && rects[next].top() <= top) across.push_back(rects[next++]);
        band.clear();
        for (const QRect &r : across) band.emplace_back(r.left(), r.right() + 1);
        std::sort(band.begin(), band.end());
        std::size_t merged = 0;
        for (std::size_t i = 1; i < band.size(); ++i) {
            // The right ends are exclusive, so <= joins touching spans too: 2 to 5 and 5 to 8
            // become 2 to 8.
            if (band[i].first <= band[merged].second) band[merged].second = std::max(band[merged].second, band[i].second);
            else band[++merged] = band[i];
        }
        // For an empty band merged + 1 would be 1 and make up a span that no rectangle has.
        if (!band.empty()) band.resize(merged + 1);
        if (!band.empty() && band == last && last_end == top) {
            // The same spans directly below: the rectangles of the band above are lengthened
            // instead of new ones added.
            for (std::size_t i = last_start; i < out.size(); ++i) out[i].setBottom(end - 1);
        } else if (!band.empty()) {
            last_start = out.size();
            for (auto [left, right] : band) out.emplace_back(left, top, right - left, end - top);
        }
        last.swap(band);
        last_end = end;
    }
    QRegion region;
    region.setRects(out.data(), int(out.size()));
    return region;
}

QRegion Overlay::changed(const Overlay &a, const Overlay &b, QRect area) {
    area &= a.box | b.box;
    // Pictures with different row counts lay their cells out differently and cannot be compared
    // byte by byte, so the whole area counts as changed.
    if (area.isEmpty() || a.rows != b.rows) return QRegion(area);
    ChangedCells cells(area);
    for (int c = area.left(); c <= area.right(); ++c) {
        cells.column(c);
        const uchar *x = a.cells.data() + std::size_t(c) * std::size_t(a.rows);
        const uchar *y = b.cells.data() + std::size_t(c) * std::size_t(b.rows);
        if (cells.coarse()) {
            int top = area.top(), bottom = area.bottom();
            while (top <= bottom && x[top] == y[top]) ++top;
            while (bottom >= top && x[bottom] == y[bottom]) --bottom;
            if (top <= bottom) cells.add(top, bottom);
            continue;
        }
        for (int r = area.top(); r <= area.bottom(); ++r) {
            if (x[r] == y[r]) continue;
            int end = r;
            while (end + 1 <= area.bottom() && x[end + 1] != y[end + 1]) ++end;
            cells.add(r, end);
            r = end;
        }
    }
    return cells.region();
}

void Overlay::set_column(int col, int top, const char *codes, int count, bool mark) {
    if (count <= 0) return;
    uchar *const column = cells.data() + std::size_t(col) * std::size_t(rows) + std::size_t(top);
    const uchar bit = mark ? 0x80 : 0;
    for (int i = 0; i < count; ++i) column[i] = uchar(codes[i]) | bit;
    box |= QRect(col, top, 1, count);
}

// The box may now reach past the covered cells; that is harmless to readers, as at() gives 0 for
// them.
void Overlay::clear_run(int col, int top, int bottom) {
    if (bottom < top) return;
    uchar *const column = cells.data() + std::size_t(col) * std::size_t(rows);
    std::fill(column + top, column + bottom + 1, uchar(0));
}
