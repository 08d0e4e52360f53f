// The status line under the grid: where the pointer is, the level's size, how
// many cells hold each element, the cell size and the view switch. It learns
// what changed from the grid's and the document's signals.
#pragma once

#include <QPoint>
#include <QStatusBar>

class LevelDocument;
class LevelGrid;
class QAction;
class QToolButton;

class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);
    // Starts following the grid; the button at the right end shows view_switch,
    // the problems' count shows the list through show_problems.
    void watch(LevelGrid *grid, LevelDocument *document, QAction *view_switch, QAction *show_problems);

    // What it shows, for whoever reads it back.
    QString position_text() const;
    QString size_text() const;
    QString cell_size_text() const;
    QString counts_text() const; // "w 3 p 1 b 0 c 2 . 94", then "other 1" when there are any
    QString problems_text() const; // "no problems", "1 problem", "3 problems"
    static QString problems_count_text(std::size_t count);
    QToolButton *problems_button;

private:
    void show_position();
    void show_level();

    LevelGrid *grid = nullptr;
    LevelDocument *document = nullptr;
    QPoint hover{-1, -1};
    class Readout;
    Readout *position, *level_size, *cell_size;
    class Counts;
    Counts *counts;
    QToolButton *view_button;
};
