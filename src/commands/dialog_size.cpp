// A dialog's opening size.
#include "commands/dialog_size.h"

#include <QLayout>
#include <QWidget>
#include <algorithm>

void size_for_text(QWidget *dialog, int width) {
    dialog->ensurePolished();
    if (QLayout *layout = dialog->layout()) layout->activate();
    const int w = std::max(width, dialog->minimumSizeHint().width());
    // A word-wrapped label's height depends on its width: the layout answers for this one.
    const int h = std::max(dialog->sizeHint().height(), dialog->hasHeightForWidth() ? dialog->heightForWidth(w) : 0);
    dialog->resize(w, h);
}
