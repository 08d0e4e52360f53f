// The status line under the grid: where the pointer is, the level's size, how
// many cells hold each element, the cell size and the view switch. It learns
// what changed from the grid's and the document's signals.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QList>
#include <QStatusBar>

class ChangeMarks;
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
    // The active tool, by its name; and the size of what its gesture would make (empty: none).
    void show_tool(const QString &name);
    void show_extent(QSize extent);
    // Counts the cells that differ from the file while their marks are shown.
    void follow(const ChangeMarks *marks);
    // A note in place of the readouts, for a while; the readouts come back whole after it.
    void say(const QString &text) { showMessage(text, note_ms); }
    // How long a note stays, for tests that cannot wait seconds.
    void set_note_ms(int ms) { note_ms = ms; }

    // What it shows, for whoever reads it back.
    QString position_text() const;
    QString size_text() const;
    QString cell_size_text() const;
    QString tool_text() const;
    QString counts_text() const; // "w 3 p 1 b 0 c 2 . 94", then "other 1" when there are any
    QString problems_text() const; // "no problems", "1 problem", "3 problems"
    QString changes_text() const;  // "3 changed"; empty while the marks are not shown
    static QString problems_count_text(std::size_t count);
    QToolButton *problems_button;
    // The line never widens the window: what does not fit gives way.
    QSize minimumSizeHint() const override;
    // The readouts shown whole now, in their order of importance.
    QList<QWidget *> shown_readouts() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void show_position();
    void show_level();
    // Shows the readouts whole, as many as fit, the most important first;
    // the line's tool tip and accessible text then carry all of them.
    void fit();
    QString everything() const;
    void refresh_tip();
    void size_problems_button();

    QPointer<LevelGrid> grid;
    QPointer<LevelDocument> document;
    bool tool_shown = false;
    QSize extent;
    QPoint hover{-1, -1};
    class Readout;
    Readout *position, *tool, *level_size, *cell_size, *changed;
    QPointer<const ChangeMarks> changes;
    void show_changes();
    class Counts;
    Counts *counts;
    QToolButton *view_button;
    QString fitted_tip;   // the tool tip fit() last gave
    int counts_width = 0; // the counts' width when fit() last ran
    bool all_shown = true;
    int note_ms = 15000;
};
