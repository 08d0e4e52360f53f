// The problems list, a view of the document's problems.
#include "view/problems_list.h"

#include "document/level_document.h"
#include "check/level_text.h"

#include <QAbstractListModel>
#include <QPainter>
#include <algorithm>
#include <utility>

// The document's list as rows, read only when a row is shown: a level with
// thousands of problems costs nothing while the list is hidden.
class ProblemsList::Model : public QAbstractListModel {
public:
    Model(LevelDocument *document, QObject *parent)
        : QAbstractListModel(parent), document(document), rows(int(document->problem_count())) {}
    void refresh() {
        beginResetModel();
        rows = int(document->problem_count());
        endResetModel();
    }
    int count() const { return rows; }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : rows; }
    QVariant data(const QModelIndex &index, int role) const override {
        const std::vector<Problem> &problems = document->problems();
        if (!index.isValid() || std::size_t(index.row()) >= problems.size()) return {};
        const Problem &problem = problems[std::size_t(index.row())];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return problem_line(problem);
        if (role == Qt::UserRole) return QPoint(problem.cell.col, problem.cell.row);
        return {};
    }

private:
    LevelDocument *document;
    int rows; // as last refreshed: the view is told of every change to it
};

ProblemsList::ProblemsList(LevelDocument *document, QWidget *parent)
    : QListView(parent), problems(new Model(document, this)) {
    setObjectName(QStringLiteral("ProblemsList"));
    setModel(problems);
    setUniformItemSizes(true); // a long list is laid out without measuring each row
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Refreshed only while shown: a hidden list neither costs a paint anything
    // nor tells a screen reader of every change.
    connect(document, &LevelDocument::problemsChanged, this, [this] {
        if (isVisible()) problems->refresh();
        else stale = true;
    });
    const auto choose = [this](const QModelIndex &index) { emit chosen(index.data(Qt::UserRole).toPoint()); };
    connect(this, &QListView::clicked, this, choose);
    connect(this, &QListView::activated, this, choose);
}

QSize ProblemsList::sizeHint() const {
    const int rows = std::clamp(problems->rowCount({}), 1, rows_shown);
    const int row = std::max(sizeHintForRow(0), fontMetrics().height() + 2);
    return {QListView::sizeHint().width(), rows * row + 2 * frameWidth() + 4};
}

void ProblemsList::showEvent(QShowEvent *event) {
    if (std::exchange(stale, false)) problems->refresh();
    QListView::showEvent(event);
}

void ProblemsList::paintEvent(QPaintEvent *event) {
    QListView::paintEvent(event);
    if (problems->rowCount({}) > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     tr("The level has no problems."));
}
