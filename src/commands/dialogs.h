// The questions, file dialogs and error box the commands share: each asks
// and returns, and the caller acts. A failure is shown here, and only here.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

class QFileDialog;
class QFont;
class QSize;
class QWidget;

// The window's caption, in the language shown: every question's title.
QString window_caption();
// The window's and the dialogs' font: the designed one where it is installed, looked up once.
QFont designed_font();

// The one place that shows a failed command to the user.
void show_error(QWidget *parent, const std::exception &error);
// Runs one command's work; any failure is shown through show_error and never
// leaves into Qt's event loop. Whether the work finished.
bool run_guarded(QWidget *parent, const std::function<void()> &work);

// Save, Discard or Cancel about a changed level named name (empty: untitled).
enum class SaveAnswer { save, discard, cancel };
SaveAnswer ask_to_save(QWidget *parent, const QString &name);
// A Replace or Cancel question (Cancel the default); whether to replace.
bool ask_replace(QWidget *parent, const QString &text);

// The filter of the level files, as the dialogs offer it.
QString level_files_filter();
// Qt's own file dialog, the same on every desktop.
QFileDialog *make_file_dialog(QWidget *parent, bool saving, const QString &filter);
// Shows it at size (kept after, when given; empty: large enough for its
// columns); the file chosen, or nothing on Cancel.
std::optional<QString> run_file_dialog(QFileDialog *dialog, QSize *size);
// The dialog shown again after Cancel in a question about what was chosen:
// in the same folder, the name still in it.
void offer_again(QFileDialog *dialog, const QString &chosen);
// Whether a name holds a regular file, links followed. A folder, a pipe or a
// device throws LevelFileError with its reason: nothing is asked about what
// cannot be replaced.
bool holds_regular_file(const QString &path);
