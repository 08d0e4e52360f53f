// The status line under the grid.
#include "view/status_line.h"
#include "document/change_marks.h"

#include "document/level_document.h"
#include "view/glyphs.h"
#include "view/level_grid.h"
#include "view/accessible_grid.h"
#include "view/level_render.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

// A readout's text is repainted after the window's next frame: the cell a
// click or a drag changed reaches the screen without waiting for the text
// that describes it (a text costs more to draw than a cell).
class AfterFrame {
public:
    explicit AfterFrame(QWidget *owner) : owner(owner) {
        timer.setSingleShot(true);
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, owner, [this] { this->owner->update(std::exchange(waiting, {})); });
    }
    void update(const QRect &part) {
        waiting += part;
        if (!timer.isActive()) timer.start();
    }

private:
    QWidget *owner;
    QTimer timer;
    QRegion waiting;
};

} // namespace


// One short text at a width fixed by the widest it will hold: setting it
// repaints the text alone, where a label would lay the whole line out again
// on every move of the current cell.
class StatusLine::Readout : public QWidget {
public:
    Readout(QWidget *parent, const QString &widest) : QWidget(parent), widest(widest) {
        // It fills its own background: the status line under it is not
        // painted again, its frames and all, for every change of the text.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumWidth(1);
        hear_as(this, Heard::readout); // read as text by assistive technology
    }
    void set_text(const QString &now) {
        if (now == shown) return;
        shown = now;
        setAccessibleName(now);
        later.update(rect());
    }
    const QString &text() const { return shown; }
    void set_widest(const QString &text) {
        if (text == widest) return;
        widest = text;
        updateGeometry();
    }
    QSize sizeHint() const override {
        return QSize(fontMetrics().horizontalAdvance(widest) + 8, fontMetrics().height());
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().brush(backgroundRole()));
        painter.drawText(rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    QString widest, shown;
    AfterFrame later{this};
};

// The five elements' counts, each behind its glyph, then the other bytes'
// when there are any. It paints itself at a fixed width, so a count that
// changes repaints its own few pixels and lays nothing out again.
class StatusLine::Counts : public QWidget {
public:
    explicit Counts(QWidget *parent) : QWidget(parent) {
        draw_pictures();
        setAttribute(Qt::WA_OpaquePaintEvent); // as a readout: its own background
        setMinimumWidth(1);
        hear_as(this, Heard::readout);
    }
    void show(const CodeCounts &all, int cells) {
        std::array<int, 6> now{};
        int in_elements = 0;
        for (std::size_t i = 0; i < elements.size(); ++i) in_elements += now[i] = all[uchar(elements[i].code)];
        now[5] = cells - in_elements;
        // Every slot is as wide as the level's cell count: a count that gains
        // a digit moves nothing beside it.
        int widest = 0;
        for (int n = cells; n != 0 || widest == 0; n /= 10) ++widest;
        const bool relayout = widest != digits || (now[5] > 0) != (values[5] > 0) ||
                              (now[5] > 0 && label_of(now[5]).size() != label_of(values[5]).size());
        digits = widest;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (!relayout && now[i] != values[i]) later.update(slot(int(i)));
        values = now;
        setAccessibleName(spoken());
        if (relayout) {
            // A count gained or lost a digit: the slots move, rarely.
            place_slots();
            updateGeometry();
            update();
        }
    }
    // The counts as a screen reader says them: each element by its name.
    QString spoken() const {
        QStringList parts;
        for (std::size_t i = 0; i < elements.size(); ++i)
            parts << QCoreApplication::translate("Element", elements[i].name) + ' ' + QString::number(values[i]);
        if (values[5] > 0) parts << label(5);
        return parts.join(QStringLiteral(", "));
    }
    QString text() const {
        QStringList parts;
        for (std::size_t i = 0; i < elements.size(); ++i) parts << QString(QChar(elements[i].code)) + ' ' + QString::number(values[i]);
        if (values[5] > 0) parts << label(5);
        return parts.join(' ');
    }
    QSize sizeHint() const override { return QSize(slot(5).right() + 1, fontMetrics().height()); }
    void changeEvent(QEvent *event) override {
        if (event->type() == QEvent::FontChange) place_slots();
        if (event->type() == QEvent::PaletteChange) draw_pictures(); // a dark desktop's inks
        QWidget::changeEvent(event);
    }
    void draw_pictures() {
        for (std::size_t i = 0; i < elements.size(); ++i)
            pictures[i] = glyph_icon(elements[i].glyph).pixmap(QSize(12, 12), devicePixelRatioF());
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().brush(backgroundRole()));
        for (int i = 0; i < 6; ++i) {
            const QRect box = slot(i);
            if (!event->region().intersects(box) || (i == 5 && values[5] <= 0)) continue;
            int x = box.left();
            if (i < 5) {
                painter.drawPixmap(x, (height() - 12) / 2, pictures[std::size_t(i)]);
                x += 14;
            }
            painter.drawText(QRect(x, 0, box.right() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, label(i));
        }
    }

private:
    static QString label_of(int other) { return QCoreApplication::translate("StatusLine", "other %1").arg(other); }
    QString label(int i) const { return i < 5 ? QString::number(values[std::size_t(i)]) : label_of(values[5]); }
    QRect slot(int i) const { return boxes[std::size_t(i)]; }
    // Each count's glyph and number, as wide as the number's digits: worked
    // out only when a count gains or loses a digit.
    void place_slots() {
        int x = 0;
        for (std::size_t j = 0; j < boxes.size(); ++j) {
            const int width = j == 5 ? (values[5] > 0 ? fontMetrics().horizontalAdvance(label(5)) + 4 : 0)
                                     : 14 + fontMetrics().horizontalAdvance(QString(digits, '0')) + 8;
            boxes[j] = QRect(x, 0, width, height());
            x += width;
        }
    }
    void resizeEvent(QResizeEvent *) override { place_slots(); }

    std::array<QPixmap, 5> pictures;
    std::array<int, 6> values{-1, -1, -1, -1, -1, -1};
    int digits = 0; // of the level's cell count
    std::array<QRect, 6> boxes{};
    AfterFrame later{this};
};

StatusLine::StatusLine(QWidget *parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    // No part is ever cut: a narrow window hides the least important parts
    // whole rather than the line widening the window (see fit()).
    position = new Readout(this, QStringLiteral("254, 254  99 × 99"));
    tool = new Readout(this, QString());
    tool->hide(); // until a state is followed
    level_size = new Readout(this, QStringLiteral("255 × 255"));
    cell_size = new Readout(this, tr("%1 px").arg(48));
    changed = new Readout(this, tr("%n changed", nullptr, 65025));
    changed->hide(); // until marks are followed and shown
    addWidget(position);
    addWidget(tool);
    addWidget(level_size);
    counts = new Counts(this);
    addWidget(changed);
    addWidget(counts);
    view_button = new QToolButton(this);
    view_button->setAutoRaise(true);
    view_button->setIconSize(QSize(14, 14));
    view_button->setFixedSize(20, 18); // a slim line
    view_button->setFocusPolicy(Qt::NoFocus);
    problems_button = new QToolButton(this);
    problems_button->setObjectName(QStringLiteral("problems"));
    problems_button->setAutoRaise(true);
    problems_button->setFixedHeight(18);
    problems_button->setFocusPolicy(Qt::NoFocus);
    addPermanentWidget(problems_button);
    addPermanentWidget(cell_size);
    addPermanentWidget(view_button);
    // The note gone: the readouts back, as many as fit.
    connect(this, &QStatusBar::messageChanged, this, [this](const QString &note) {
        if (note.isEmpty()) fit();
    });
}

QSize StatusLine::minimumSizeHint() const { return QSize(view_button->width(), QStatusBar::minimumSizeHint().height()); }

void StatusLine::resizeEvent(QResizeEvent *event) {
    fit();
    QStatusBar::resizeEvent(event);
}

QList<QWidget *> StatusLine::shown_readouts() const {
    QList<QWidget *> shown;
    for (QWidget *part : {static_cast<QWidget *>(position), static_cast<QWidget *>(level_size),
                          static_cast<QWidget *>(problems_button), static_cast<QWidget *>(changed),
                          static_cast<QWidget *>(counts), static_cast<QWidget *>(tool), static_cast<QWidget *>(cell_size)})
        if (!part->isHidden()) shown << part;
    return shown;
}

void StatusLine::fit() {
    // In order of importance: where the pointer is, the level's size, its
    // problems, the counts, the tool, the cell size. The view switch always stays.
    std::vector<QWidget *> parts{position, level_size, problems_button, changed, counts, tool, cell_size};
    // While a note stands in their place the readouts stay hidden: shown
    // through it, they would leave pieces of it between them.
    const bool noted = !currentMessage().isEmpty();
    if (!tool_shown) std::erase(parts, tool);
    if (!changes || !changes->shown()) {
        std::erase(parts, changed);
        changed->hide();
    }
    const int gap = 6; // the line's own spacing between parts
    int room = width() - view_button->width() - 2 * gap;
    bool all = true;
    for (QWidget *part : parts) {
        // The problems' button is as wide as its widest count, whatever it says now.
        const int need = part == problems_button && part->maximumWidth() < QWIDGETSIZE_MAX ? part->maximumWidth()
                                                                                 : part->sizeHint().width();
        const bool fits = need + gap <= room;
        if (fits) room -= need + gap;
        all = all && fits;
        part->setMinimumWidth(need); // shown, it is shown whole
        const bool permanent = part == problems_button || part == cell_size;
        part->setHidden(!fits || (noted && !permanent));
    }
    all_shown = all;
    counts_width = counts->sizeHint().width();
    refresh_tip();
}

void StatusLine::refresh_tip() {
    // A note's own tool tip (set by the window) is left alone.
    const QString text = all_shown ? QString() : everything();
    if (toolTip().isEmpty() || toolTip() == fitted_tip) {
        setToolTip(text);
        setAccessibleDescription(text);
    }
    fitted_tip = text;
}

QString StatusLine::everything() const {
    QStringList parts{position->text(), level_size->text(), problems_button->text()};
    if (changes && changes->shown()) parts << changed->text();
    parts << counts->spoken();
    if (tool_shown) parts << tool->text();
    parts << cell_size->text();
    return parts.join(QStringLiteral(" · "));
}

void StatusLine::size_problems_button() {
    // As wide as its widest count for a level this large, so it does not
    // move the parts beside it as problems come and go.
    const std::size_t cells = std::size_t(document->columns()) * std::size_t(document->rows());
    const QString now = problems_button->text();
    int widest = 0;
    problems_button->setMinimumWidth(0);
    problems_button->setMaximumWidth(QWIDGETSIZE_MAX);
    // Every plural form, also at the most digits a count can have.
    std::size_t most = 1;
    while (most * 10 <= cells) most *= 10;
    for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(21), most + 1,
                          most + 2, most + 5, most + 11, cells}) {
        if (n > cells) continue;
        problems_button->setText(problems_count_text(n));
        widest = std::max(widest, problems_button->sizeHint().width());
    }
    problems_button->setText(now);
    problems_button->setFixedWidth(widest);
}

QString StatusLine::problems_count_text(std::size_t count) {
    if (count == 0) return tr("no problems");
    return tr("%n problems", nullptr, int(count));
}

void StatusLine::watch(LevelGrid *watched, LevelDocument *shown, QAction *view_switch, QAction *show_problems) {
    grid = watched;
    document = shown;
    view_button->setDefaultAction(view_switch);
    problems_button->setToolTip(show_problems->toolTip());
    connect(problems_button, &QToolButton::clicked, show_problems, [show_problems] { show_problems->setChecked(true); });
    const auto show_problems_count = [this] {
        problems_button->setText(problems_count_text(document->problem_count()));
        problems_button->setAccessibleName(problems_button->text());
        refresh_tip();
    };
    connect(document, &LevelDocument::problemsChanged, this, show_problems_count);
    show_problems_count();
    connect(grid, &LevelGrid::hovered, this, [this](QPoint cell) {
        hover = cell;
        show_position();
    });
    connect(grid, &LevelGrid::currentChanged, this, &StatusLine::show_position);
    connect(grid, &LevelGrid::rangeChanged, this, &StatusLine::show_position);
    connect(document, &LevelDocument::cellsChanged, this,
            [this] {
                counts->show(document->counts(), document->columns() * document->rows());
                if (counts->sizeHint().width() != counts_width) fit(); // the other bytes' count came or went
                else refresh_tip();
            });
    connect(document, &LevelDocument::levelReplaced, this, &StatusLine::show_level);
    connect(grid, &LevelGrid::cellSizeChanged, this,
            [this](int pixels) {
                cell_size->set_text(tr("%1 px").arg(pixels));
                refresh_tip();
            });
    cell_size->set_text(tr("%1 px").arg(grid->cell_size()));
    show_position();
    show_level();
}

void StatusLine::show_level() {
    // As wide as the widest they can say for a level this large: the far
    // corner, and a range of the whole level.
    const int columns = document->columns(), rows = document->rows();
    position->set_widest(QStringLiteral("%1, %2  %3 × %4").arg(columns - 1).arg(rows - 1).arg(columns).arg(rows));
    level_size->set_widest(QStringLiteral("%1 × %2").arg(columns).arg(rows));
    level_size->set_text(QStringLiteral("%1 × %2").arg(document->columns()).arg(document->rows()));
    counts->show(document->counts(), document->columns() * document->rows());
    size_problems_button();
    fit(); // a level of another size: the counts' and the problems' widths changed
}

void StatusLine::show_tool(const QString &name) {
    // As wide as the tool's name: the line is fitted again when the tool changes, rarely.
    tool_shown = true;
    tool->set_widest(name);
    tool->set_text(name);
    show_position();
    fit();
}

void StatusLine::show_extent(QSize made) {
    extent = made;
    show_position();
}

void StatusLine::follow(const ChangeMarks *marks) {
    changes = marks;
    connect(marks, &ChangeMarks::marksChanged, this, &StatusLine::show_changes);
    show_changes();
}

QString StatusLine::changes_text() const { return changes && changes->shown() ? changed->text() : QString(); }

void StatusLine::show_changes() {
    const bool was = !changed->text().isEmpty();
    // Named by what the marks are against, the level's own file or the one compared with.
    const QString against = QFileInfo(changes->reference_file()).fileName();
    const auto said = [&](int count) {
        return against.isEmpty() ? tr("%n changed", nullptr, count) : tr("%n changed from «%1»", nullptr, count).arg(against);
    };
    const int width = changed->sizeHint().width();
    changed->set_widest(said(65025));
    changed->set_text(changes->shown() ? said(changes->count()) : QString());
    if (changes->shown() && changed->sizeHint().width() != width) return fit(); // another file: another width
    // Fitted again only as the readout comes or goes: it is as wide as its widest count.
    if (was != changes->shown()) fit();
    refresh_tip();
}

void StatusLine::show_position() {
    if (!grid) return;
    const QPoint cell = hover.x() >= 0 ? hover : grid->current_cell();
    QString text = QStringLiteral("%1, %2").arg(cell.x()).arg(cell.y());
    // While a shape is drawn or cells are moved, their size; while a range
    // is dragged or extended, its size.
    if (!extent.isEmpty())
        text += QStringLiteral("  %1 × %2").arg(extent.width()).arg(extent.height());
    else if (const QRect range = grid->selection(); range.width() * range.height() > 1)
        text += QStringLiteral("  %1 × %2").arg(range.width()).arg(range.height());
    position->set_text(text);
    if (!all_shown) refresh_tip();
}

QString StatusLine::position_text() const { return position->text(); }
QString StatusLine::size_text() const { return level_size->text(); }
QString StatusLine::cell_size_text() const { return cell_size->text(); }
QString StatusLine::tool_text() const { return tool->text(); }

QString StatusLine::counts_text() const { return counts->text(); }
QString StatusLine::problems_text() const { return problems_button->text(); }
