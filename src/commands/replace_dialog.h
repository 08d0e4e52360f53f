// The Replace dialog: "Replace [element] with [element]", acting in the
// range or the whole level. It reports the choice; the window replaces.
#pragma once

#include <QDialog>

class QComboBox;

class ReplaceDialog : public QDialog {
    Q_OBJECT

public:
    // from is first offered (a byte that is no element is offered as itself), to second.
    ReplaceDialog(char from, char to, QWidget *parent = nullptr);
    char from() const;
    char to() const;
    QComboBox *from_box, *to_box;
};
