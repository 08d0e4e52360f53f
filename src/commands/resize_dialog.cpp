// The Resize level dialog.
#include "commands/resize_dialog.h"

#include "commands/dialog_size.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// Asks for a level's new size, the place of the kept cells and what the new cells hold; the caller
// reads the answers through the getters. The two number boxes drive each other through follow()
// while the proportions are linked, and the size passed in stays the measure for that, whatever is
// typed later. Both sides passed in must be at least 1, as follow() divides by them.
ResizeDialog::ResizeDialog(int columns, int rows, QWidget *parent)
    : QDialog(parent), old_columns(columns), old_rows(rows) {
    setWindowTitle(tr("Resize level"));
    const auto side_box = [this](int value) {
        auto *box = new QSpinBox(this);
        // The range goes first: a spin box starts with 0 to 99 and would cut a side of 120 down to
        // 99.
        box->setRange(1, max_level_side);
        box->setValue(value);
        return box;
    };
    columns_box = side_box(columns);
    rows_box = side_box(rows);
    linked = new QCheckBox(tr("&Keep the proportions"), this);
    linked->setChecked(true);
    // Connected after the first values are set and the check box exists, because follow() reads
    // linked.
    connect(columns_box, &QSpinBox::valueChanged, this, [this] { follow(columns_box); });
    connect(rows_box, &QSpinBox::valueChanged, this, [this] { follow(rows_box); });
    auto *sizes = new QFormLayout;
    sizes->addRow(tr("&Columns:"), columns_box);
    sizes->addRow(tr("&Rows:"), rows_box);
    sizes->addRow(linked);

    // Nine buttons, where the kept cells go; the arrows show it as image editors do.
    static const char *const places[9] = {
        QT_TR_NOOP("Top left"),    QT_TR_NOOP("Top"),    QT_TR_NOOP("Top right"),
        QT_TR_NOOP("Left"),        QT_TR_NOOP("Centre"), QT_TR_NOOP("Right"),
        QT_TR_NOOP("Bottom left"), QT_TR_NOOP("Bottom"), QT_TR_NOOP("Bottom right")};
    static const char *const marks[9] = {"↖", "↑", "↗", "←", "●", "→", "↙", "↓", "↘"};
    auto *anchor_box = new QGroupBox(tr("Anchor"), this);
    auto *grid = new QGridLayout(anchor_box);
    anchors = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        auto *button = new QToolButton(anchor_box);
        button->setCheckable(true);
        button->setText(QString::fromUtf8(marks[i]));
        button->setAccessibleName(tr(places[i]));
        button->setToolTip(tr(places[i]));
        button->setFixedSize(28, 28);
        // Lets a click give the button the focus as well as the Tab key.
        button->setFocusPolicy(Qt::StrongFocus);
        // The id is the place in the grid, counted row by row, and anchor() turns it back into a
        // column and a row: the two must keep the same order.
        anchors->addButton(button, i);
        grid->addWidget(button, i / 3, i % 3);
    }
    anchors->button(4)->setChecked(true);

    auto *fill_box = new QGroupBox(tr("New cells"), this);
    auto *fills = new QVBoxLayout(fill_box);
    // The two radio buttons exclude each other because they share the parent fill_box.
    floor = new QRadioButton(tr("Empty &floor"), fill_box);
    wall = new QRadioButton(tr("&Wall"), fill_box);
    floor->setChecked(true);
    fills->addWidget(floor);
    fills->addWidget(wall);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Resize"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(anchor_box);
    row->addWidget(fill_box);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    layout->addLayout(row);
    layout->addWidget(buttons);
    columns_box->setFocus();
    columns_box->selectAll();
    size_for_text(this, 0);
}

// Sets the side that was not edited from the one that was. It works from the old size and not from
// the boxes' last values, so rounding does not add up over several edits. Ticking the link again
// changes nothing until the next edit.
void ResizeDialog::follow(QSpinBox *changed) {
    if (following || !linked->isChecked()) return;
    // setValue emits valueChanged at once, which calls follow() for the other box. Without this
    // flag, a 30 by 20 level set to 31 columns would get 21 rows (20.67 rounded), and those 21
    // rows would push the columns on to 32 (31.5 rounded). The clamp keeps a thin level in range:
    // 100 by 10 set to 1 column gives 0.1, so 1 row.
    following = true;
    // The other side keeps the level's proportions: a square stays square.
    if (changed == columns_box)
        rows_box->setValue(std::clamp(int(std::lround(double(columns_box->value()) * old_rows / old_columns)), 1, max_level_side));
    else
        columns_box->setValue(std::clamp(int(std::lround(double(rows_box->value()) * old_columns / old_rows)), 1, max_level_side));
    following = false;
}

int ResizeDialog::columns() const { return columns_box->value(); }
int ResizeDialog::rows() const { return rows_box->value(); }
Anchor ResizeDialog::anchor() const {
    // checkedId is -1 when no button is checked, which counts as the top left. Id 5 gives column
    // 2, row 1: the right side of the middle row.
    const int id = std::max(0, anchors->checkedId());
    return {id % 3, id / 3};
}
char ResizeDialog::fill() const { return wall->isChecked() ? 'w' : '.'; }
