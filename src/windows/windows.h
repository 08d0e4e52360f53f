// The editor's windows: each level's window and each folder's level set,
// opened, found and brought forward here; the designed globals FormMain and
// current_element follow the active window from here alone; and the start's
// recovery question and files, and the files other starts hand over.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class LevelDocument;
class LevelSetWindow;
class QWidget;
class TFormMain;

// Opens path in the window that has it, brought to the front, or else in a
// new window; an empty path: a new window with an untitled level. The window,
// or none when the file cannot be opened (that is shown).
TFormMain *open_in_window(const QString &path);
// A folder's level set, or a level file in a window, as open_in_window does.
void open_in_window_or_set(const QString &path);
// Shows the level set of folder: the window that shows it already, brought
// to the front, or a new one.
LevelSetWindow *show_level_set(const QString &folder);
// A window shown, raised and given the keyboard: one that already holds what was asked for.
void bring_forward(QWidget *window);
// The editor's windows.
QList<TFormMain *> editor_windows();
// The window that shows document; none when no window does.
TFormMain *window_of(const LevelDocument *document);
// Whether path is open in a window other than asking: that one comes to the
// front and looks at its file again, and asking says where the level is.
bool shown_elsewhere(TFormMain *asking, const QString &path);

// A new window: while it is the active one, current_element follows its element.
void window_made(TFormMain *window);
// The window became the active one: the designed globals speak of it now.
void window_activated(TFormMain *window);
// The window is going: the globals speak of another, or of none.
void window_gone(TFormMain *window);
// Closes every window, each with changes asking as closing does; a Cancel
// stops there and leaves the rest open.
void quit_all();
// The number an untitled window goes by: the lowest no other untitled one holds.
int free_untitled_number(const TFormMain *asking);
// The new-level dialog over window, its OK acting on it.
void ask_new_level(TFormMain *window);

// Before the first window's first paint: the first file named at start,
// opened in it, so that the first paint shows it and no empty level comes
// before. Only a plain file, and only where no recovered copies wait (their
// question comes first); whether it was opened. An error is left to
// start_with(), to be said once the window is up.
bool open_before_first_paint(TFormMain *first, const QStringList &paths);
// Once the first window is up: the recovery question, then the files named
// at start: the first in this window (asking as Open does when a level was
// restored into it) unless it is open already, each other in a window of its
// own, a folder as its set.
void start_with(TFormMain *first, const QStringList &paths, bool first_open = false);
// Offers the levels that editors which no longer run left unsaved, in one
// question; one of them can be restored into window.
void offer_recovered(TFormMain *window);
