// The Resize level dialog: new columns and rows (1 to 255), linked so a
// square stays square, an anchor chosen in a 3x3 grid, and what the new
// cells hold. It reports the choice; the command resizes.
#pragma once

#include "level/brush.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QSpinBox;

class ResizeDialog : public QDialog {
    Q_OBJECT

public:
    ResizeDialog(int columns, int rows, QWidget *parent = nullptr);
    int columns() const;
    int rows() const;
    Anchor anchor() const;
    char fill() const;

    QSpinBox *columns_box, *rows_box;
    QCheckBox *linked;
    QButtonGroup *anchors; // ids 0 to 8, row by row
    QRadioButton *floor, *wall;

private:
    void follow(QSpinBox *changed);
    int old_columns, old_rows;
    bool following = false;
};
