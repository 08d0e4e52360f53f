// The change marks.
#include "document/change_marks.h"

#include "check/file_name.h"
#include "document/level_document.h"
#include "level/level_file.h"

// Keeps one byte for each cell of the level, 1 where it differs from a reference level, and a
// running total of the ones. Cell changes recompare just the cells named, while a replaced level
// or a new reference goes through compare_all, which sizes the bytes afresh. compare() relies on
// that size, so compare_all must run before it after any change of the level's size. While the
// marks are not shown, the document's signals do no work here.
ChangeMarks::ChangeMarks(LevelDocument *document, QObject *parent) : QObject(parent), document(document) {
    connect(document, &LevelDocument::cellsChanged, this, [this](QRect cells) {
        if (on) compare(cells);
    });
    connect(document, &LevelDocument::levelReplaced, this, [this] {
        if (on) compare_all();
    });
    // Read or written anew, or another file (none, after New): the marks are against it now.
    const auto against_own_file = [this] {
        // A save or a rename does not touch a comparison with another file.
        if (!on || !other.isEmpty()) return;
        read_reference();
        compare_all();
    };
    connect(document, &LevelDocument::identityChanged, this, against_own_file);
    connect(document, &LevelDocument::fileNameChanged, this, against_own_file);
}

void ChangeMarks::set_shown(bool shown) {
    if (shown == on) return;
    on = shown;
    if (on) {
        read_reference();
        compare_all();
        return;
    }
    // Cleared before the signal, so a listener that asks again finds no marks.
    bits.clear();
    total = 0;
    emit marksChanged(QRegion(0, 0, document->columns(), document->rows()));
}

void ChangeMarks::compare_with(const QString &path) {
    if (!path.isEmpty()) {
        // Read before any member changes: if this throws, the old comparison stands whole.
        reference = read_level_file(name_to_bytes(path));
        has_reference = true;
    }
    other = path;
    if (!on) return set_shown(true);
    if (path.isEmpty()) read_reference();
    compare_all();
}

void ChangeMarks::read_reference() {
    // Another file was read by compare_with and is kept as it was then, even when the marks are
    // hidden and shown again.
    if (!other.isEmpty()) return;
    has_reference = false;
    if (document->file_name().isEmpty()) return; // untitled: no file to differ from
    try {
        reference = read_level_file(name_to_bytes(document->file_name()));
        has_reference = true;
    } catch (const LevelFileError &) {
        // A file gone or unreadable since: every cell is as good as new.
    }
}

QString ChangeMarks::reference_file() const { return other.isEmpty() ? document->file_name() : other; }

bool ChangeMarks::sizes_differ() const {
    return has_reference && (reference.columns != document->columns() || reference.rows != document->rows());
}

char ChangeMarks::was(int col, int row) const {
    // The 0 differs from any cell byte but 0 itself, which is how cells outside the reference get
    // marked.
    if (!has_reference || col >= reference.columns || row >= reference.rows) return 0;
    return reference.at(col, row);
}

void ChangeMarks::compare_all() {
    columns = document->columns();
    rows = document->rows();
    bits.assign(std::size_t(columns) * std::size_t(rows), 0);
    total = 0;
    if (has_reference) compare(QRect(0, 0, columns, rows));
    else emit marksChanged(QRegion(0, 0, columns, rows));
}

void ChangeMarks::compare(QRect cells) {
    if (!has_reference) return;
    cells &= QRect(0, 0, columns, rows);
    const Level &level = document->level();
    QRegion flipped;
    for (int c = cells.left(); c <= cells.right(); ++c)
        for (int r = cells.top(); r <= cells.bottom(); ++r) {
            const bool differs = level.at(c, r) != was(c, r);
            // Column after column: with 5 rows, column 2, row 3 is at 13. marked() and next() use
            // the same order.
            unsigned char &bit = bits[std::size_t(c) * std::size_t(rows) + std::size_t(r)];
            // Counts a cell only when its mark flips, so comparing the same cells twice leaves the
            // total right.
            if (bit == differs) continue;
            bit = differs;
            total += differs ? 1 : -1;
            // Up to 64 cells, an 8 by 8 square, the flipped ones are named singly; a larger area
            // is reported whole, which spares building a region of many small pieces.
            if (cells.width() * cells.height() <= 64) flipped += QRect(c, r, 1, 1);
        }
    emit marksChanged(cells.width() * cells.height() <= 64 ? flipped : QRegion(cells));
}

QPoint ChangeMarks::next(QPoint from, bool forward) const {
    // Also keeps the remainder below from dividing by zero cells.
    if (!count()) return {-1, -1};
    const long long cells = (long long)bits.size();
    long long at = (long long)from.x() * rows + from.y();
    for (long long step = 1; step <= cells; ++step) {
        // The second remainder brings a negative back into range: with 20 cells, one step back
        // from 0 is -1, then 19. The last step lands on the start itself, so a lone marked cell
        // finds itself.
        const long long i = ((at + (forward ? step : -step)) % cells + cells) % cells;
        if (bits[std::size_t(i)]) return QPoint(int(i / rows), int(i % rows));
    }
    return {-1, -1};
}
