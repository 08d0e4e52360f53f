// The problems list: each of the level's problems with its cell, under the
// grid, hidden until asked for. Choosing one moves the grid's current cell
// there without painting.
#pragma once

#include <QListView>
#include <QPoint>

class LevelDocument;

class ProblemsList : public QListView {
    Q_OBJECT

public:
    explicit ProblemsList(LevelDocument *document, QWidget *parent = nullptr);
    // As tall as its problems need, up to a few rows: the grid keeps the rest.
    QSize sizeHint() const override;
    static constexpr int rows_shown = 6;

signals:
    // A problem was chosen; cell is (-1, -1) for a problem of no one cell.
    void chosen(QPoint cell);

protected:
    void showEvent(QShowEvent *event) override;
    // An empty list says so, instead of a blank box.
    void paintEvent(QPaintEvent *event) override;

private:
    class Model;
    Model *problems;
    bool stale = false; // the problems changed while the list was hidden
};
