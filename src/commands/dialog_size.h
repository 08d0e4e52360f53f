// A dialog's opening size: as wide as asked (or as its parts need), and as
// tall as its wrapped texts need at that width, so every line shows.
#pragma once

class QWidget;

void size_for_text(QWidget *dialog, int width);
