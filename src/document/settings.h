// What the editor remembers between runs, in its own INI file under
// XDG_CONFIG_HOME. A value missing, garbled or out of range is the designed
// default; reading never fails. Links no widget.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QSettings;

struct EditorSettings {
    static constexpr int recent_count = 10;

    QSize window_size;        // empty: the designed size
    bool maximized = false;
    bool pictures = false;
    int cell_size = 20;
    QString open_folder, save_folder, export_folder; // empty: the working folder
    QSize dialog_size;        // the file dialogs'; empty: their own
    int new_side = 10;        // the new-level dialog's side
    QString tool;             // the active tool's key; empty or unknown: Paint
    int brush_size = 1;       // the Pencil's, 1 to 9
    bool brush_round = false;
    int symmetry = 0;         // none, left-right, top-bottom, both, four-fold
    bool show_reach = false;
    QStringList recent;       // newest first
    QString game_command;     // as typed; empty: not set
    QString filter_command;   // the last filter run, as typed
    int filter_seconds = 10;  // how long a filter may run, 1 to 3600

    bool operator==(const EditorSettings &) const = default;
};

// The program's settings file: nibblor-editor/nibblor-editor.ini in XDG_CONFIG_HOME.
QString settings_file();
EditorSettings read_settings(QSettings &settings);
EditorSettings read_settings();
void write_settings(QSettings &settings, const EditorSettings &values);
void write_settings(const EditorSettings &values);
// A window's place and outer size moved the least, and shrunk where it must,
// so that the whole of it lies in room (the screen's free area).
QRect fitted_on_screen(QRect window, const QRect &room);
// path put first in the recent list, no name twice, at most recent_count.
QStringList with_recent(QStringList recent, const QString &path);
