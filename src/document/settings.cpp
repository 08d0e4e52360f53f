// The settings file.
#include "document/settings.h"

#include <algorithm>

#include <QFileInfo>
#include <QSettings>

namespace {

// The format and scope are named outright, so the platform's native store is not used. The first
// name becomes the folder, the second the file in it.
QSettings program_settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("nibblor-editor"),
                     QStringLiteral("nibblor-editor"));
}

// A size within what a screen can hold, or nothing.
QSize size_of(const QVariant &value, int smallest) {
    // A missing or garbled value converts to an invalid size of -1 by -1, which the lower bound
    // turns away. One bad side rejects the whole size: 99 by 800 with smallest 100 gives an empty
    // QSize.
    const QSize size = value.toSize();
    return size.width() >= smallest && size.height() >= smallest && size.width() <= 20000 && size.height() <= 20000
               ? size
               : QSize();
}

int number_in(const QVariant &value, int low, int high, int fallback) {
    bool ok = false;
    const int n = value.toInt(&ok);
    // ok must be tested because a failed conversion returns 0, which is a valid symmetry. Out of
    // range means the fallback, not the nearest bound: a cell size of 60 reads as 20, not 48.
    return ok && n >= low && n <= high ? n : fallback;
}

bool flag_of(const QVariant &value, bool fallback) {
    // Compared as text because QVariant's toBool() takes nearly any non-empty string for true.
    // Here "yes" or "1" gives the fallback.
    const QString text = value.toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return fallback;
}

QString folder_of(const QVariant &value) {
    const QString folder = value.toString();
    // A relative path would change meaning with the working folder, so it is dropped. Whether the
    // folder exists is not checked.
    return !folder.isEmpty() && QFileInfo(folder).isAbsolute() ? folder : QString();
}

} // namespace

QString settings_file() { return program_settings().fileName(); }

EditorSettings read_settings(QSettings &settings) {
    EditorSettings values;
    // The fallbacks come from the struct's own initialisers, so a default is changed there alone.
    const EditorSettings defaults;
    values.window_size = size_of(settings.value("window/size"), 100);
    values.maximized = flag_of(settings.value("window/maximized"), defaults.maximized);
    values.pictures = flag_of(settings.value("view/pictures"), defaults.pictures);
    values.cell_size = number_in(settings.value("view/cell_size"), 1, 48, defaults.cell_size);
    values.tool = settings.value("editor/tool").toString();
    values.brush_size = number_in(settings.value("editor/brush_size"), 1, 9, defaults.brush_size);
    values.brush_round = flag_of(settings.value("editor/brush_round"), defaults.brush_round);
    values.symmetry = number_in(settings.value("editor/symmetry"), 0, 4, defaults.symmetry);
    values.show_reach = flag_of(settings.value("view/reach"), defaults.show_reach);
    values.game_command = settings.value("game/command").toString();
    values.filter_command = settings.value("filter/command").toString();
    values.filter_seconds = number_in(settings.value("filter/seconds"), 1, 3600, defaults.filter_seconds);
    values.open_folder = folder_of(settings.value("dialogs/open_folder"));
    values.save_folder = folder_of(settings.value("dialogs/save_folder"));
    values.export_folder = folder_of(settings.value("dialogs/export_folder"));
    values.dialog_size = size_of(settings.value("dialogs/size"), 200);
    values.new_side = number_in(settings.value("new_level/side"), 1, 255, defaults.new_side);
    // Entries keep their order, and a relative or repeated one takes up no place: twelve entries
    // with one of each still give ten.
    for (const QString &path : settings.value("recent/files").toStringList())
        if (QFileInfo(path).isAbsolute() && values.recent.size() < EditorSettings::recent_count &&
            !values.recent.contains(path))
            values.recent << path;
    return values;
}

EditorSettings read_settings() {
    QSettings settings = program_settings();
    return read_settings(settings);
}

void write_settings(QSettings &settings, const EditorSettings &values) {
    // An invalid size is skipped, so the size stored earlier stays. Empty strings below are
    // written, so a cleared command stays cleared.
    if (values.window_size.isValid()) settings.setValue("window/size", values.window_size);
    settings.setValue("window/maximized", values.maximized);
    settings.setValue("view/pictures", values.pictures);
    settings.setValue("view/cell_size", values.cell_size);
    settings.setValue("editor/tool", values.tool);
    settings.setValue("editor/brush_size", values.brush_size);
    settings.setValue("editor/brush_round", values.brush_round);
    settings.setValue("editor/symmetry", values.symmetry);
    settings.setValue("view/reach", values.show_reach);
    settings.setValue("game/command", values.game_command);
    settings.setValue("filter/command", values.filter_command);
    settings.setValue("filter/seconds", values.filter_seconds);
    settings.setValue("dialogs/open_folder", values.open_folder);
    settings.setValue("dialogs/save_folder", values.save_folder);
    settings.setValue("dialogs/export_folder", values.export_folder);
    if (values.dialog_size.isValid()) settings.setValue("dialogs/size", values.dialog_size);
    settings.setValue("new_level/side", values.new_side);
    settings.setValue("recent/files", values.recent);
    settings.sync(); // a settings file that cannot be written is no error: the defaults next time
}

void write_settings(const EditorSettings &values) {
    QSettings settings = program_settings();
    write_settings(settings, values);
}

QStringList with_recent(QStringList recent, const QString &path) {
    // Removing before prepending moves a known path to the front: a, b, c with c becomes c, a, b.
    // Paths match by exact text, so two spellings of one file count as two.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > EditorSettings::recent_count) recent.removeLast();
    return recent;
}

QRect fitted_on_screen(QRect window, const QRect &room) {
    // With an empty room the clamps below could get an upper bound under the lower one, which
    // std::clamp does not allow.
    if (room.isEmpty()) return window;
    // Shrinking comes first, so that the window fits and both clamps have ordered bounds.
    window.setSize(window.size().boundedTo(room.size()));
    // QRect's right() is left + width - 1, hence the + 1: in a room from 0 to 1919, a window 800
    // wide can start at 1120 at most. moveLeft() keeps the width, where setLeft() would change it.
    window.moveLeft(std::clamp(window.left(), room.left(), room.right() - window.width() + 1));
    window.moveTop(std::clamp(window.top(), room.top(), room.bottom() - window.height() + 1));
    return window;
}
