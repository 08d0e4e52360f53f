// The glyphs of buttons, menus and readouts, and the colours the window's own
// parts take, each following the desktop's palette, light or dark.
#pragma once

#include <QColor>

class QIcon;
class QPalette;

// The glyph's icon, made once and shared by every button, action and readout
// that shows it. Its dark inks turn light while the application's palette is
// dark, at once when the palette changes: the same icon draws either way.
const QIcon &glyph_icon(const char *glyph);

// Whether a palette shows light text on a dark window.
bool is_dark(const QPalette &palette);

// The tool bar's own sky blue on a light desktop; a deep blue of the same hue
// on a dark one, where the window's light text and the light inks read on it.
QColor tool_bar_colour(const QPalette &palette);
