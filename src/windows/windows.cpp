// The editor's windows.
#include "windows/windows.h"

#include "commands/dialogs.h"
#include "commands/file_commands.h"
#include "document/editor_state.h"
#include "document/file_watch.h"
#include "document/level_document.h"
#include "document/open_levels.h"
#include "document/recovery.h"
#include "document/selection.h"
#include "view/status_line.h"
#include "windows/Unit1.h"
#include "windows/level_set_window.h"
#include "windows/new_level.h"
#include "windows/recovery_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

QList<TFormMain *> editor_windows() {
    QList<TFormMain *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TFormMain *>(widget)) windows << window;
    return windows;
}

void bring_forward(QWidget *window) {
    window->showNormal();
    window->raise();
    window->activateWindow();
}

TFormMain *window_of(const LevelDocument *document) {
    for (TFormMain *window : editor_windows())
        if (window->document() == document) return window;
    return nullptr;
}

void window_made(TFormMain *window) {
    QObject::connect(window->state(), &EditorState::elementChanged, window, [window](char code) {
        if (FormMain == window) current_element = code;
    });
}

void window_activated(TFormMain *window) {
    FormMain = window;
    current_element = window->state()->element();
    window->levels()->set_current(window->document());
}

void window_gone(TFormMain *window) {
    if (w_h_new_level && w_h_new_level->acting_for() == window) w_h_new_level->act_for(nullptr);
    if (FormMain != window) return;
    FormMain = nullptr;
    for (TFormMain *other : editor_windows())
        if (other != window) FormMain = other;
}

void quit_all() {
    // The active window first, so its question comes where the user looks.
    QList<TFormMain *> windows = editor_windows();
    if (FormMain && windows.removeOne(FormMain)) windows.prepend(FormMain);
    for (TFormMain *window : windows) {
        if (!window->isVisible()) continue;
        if (!window->close()) return; // cancelled: the rest stay as they are
    }
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<LevelSetWindow *>(widget)) widget->close();
}

int free_untitled_number(const TFormMain *asking) {
    QList<int> taken;
    for (TFormMain *window : editor_windows())
        if (window != asking && window->untitled_number()) taken << window->untitled_number();
    int n = 1;
    while (taken.contains(n)) ++n;
    return n;
}

void ask_new_level(TFormMain *window) {
    if (!w_h_new_level) { // made when first needed, kept after
        w_h_new_level = new Tw_h_new_level;
        w_h_new_level->SpinEdit1->setValue(window->settings.new_side);
    }
    // Over the window it acts for, which is the one the designed global speaks of.
    window_activated(window);
    w_h_new_level->act_for(window);
    w_h_new_level->exec();
}

bool shown_elsewhere(TFormMain *asking, const QString &path) {
    TFormMain *other = window_of(asking->levels()->find(path));
    if (!other || other == asking) return false;
    asking->StatusLine1->say(QCoreApplication::translate("Windows", "«%1» is open in another window, brought to the front.")
                                 .arg(QFileInfo(path).fileName()));
    bring_forward(other);
    other->watch()->look_now(); // asked for again: a merge may have changed it or its conflicts
    return true;
}

TFormMain *open_in_window(const QString &path) {
    OpenLevels &levels = FormMain ? *FormMain->levels() : OpenLevels::program();
    if (!path.isEmpty())
        if (TFormMain *window = window_of(levels.find(path))) {
            bring_forward(window);
            window->watch()->look_now(); // asked for again: a merge may have changed it or its conflicts
            return window;
        }
    TFormMain *from = FormMain;
    TFormMain *window = nullptr;
    // The first window, kept unshown while only level sets were asked for at
    // start, takes the first level wanted.
    if (from && !from->isVisible() && from->document()->file_name().isEmpty() && !from->document()->is_modified()) {
        window = from;
    } else {
        window = new TFormMain(nullptr, &levels);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A step down and to the right of the window it was asked from, so both are seen.
        if (from && from->isVisible()) window->place_beside(from);
    }
    window->show();
    window->activateWindow();
    if (path.isEmpty()) return window;
    if (run_guarded(window, [&] { window->files()->open_level(path); })) return window;
    window->close(); // nothing to show: the error was said
    return nullptr;
}

LevelSetWindow *show_level_set(const QString &folder) {
    const QString wanted = QFileInfo(folder).absoluteFilePath();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<LevelSetWindow *>(widget); window && window->folder() == wanted) {
            bring_forward(window);
            return window;
        }
    auto *window = new LevelSetWindow(wanted);
    QObject::connect(window, &LevelSetWindow::openRequested, window, [](const QString &path) { open_in_window(path); });
    window->show();
    window->activateWindow();
    return window;
}

void open_in_window_or_set(const QString &path) {
    if (QFileInfo(path).isDir()) show_level_set(path);
    else open_in_window(path);
}

bool open_before_first_paint(TFormMain *first, const QStringList &paths) {
    if (paths.isEmpty() || !QFileInfo(paths.front()).isFile() || any_recovered(first->recovery()->folder_path()))
        return false;
    try {
        first->files()->open_level(paths.front());
        return true;
    } catch (const std::exception &) {
        return false; // opened again once the window is up, and the error said then
    }
}

void start_with(TFormMain *first, const QStringList &paths, bool first_open) {
    offer_recovered(first);
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (i == 0 && first_open) continue;
        else if (i == 0 && !QFileInfo(paths[i]).isDir()) first->files()->open_named(paths[i]);
        else open_in_window_or_set(paths[i]);
}

void offer_recovered(TFormMain *window) {
    RecoveryScan scan = scan_recovered(window->recovery()->folder_path());
    const auto name_of = [](const QString &file) { return file.isEmpty() ? QCoreApplication::translate("Windows", "untitled level") : QFileInfo(file).fileName(); };
    const auto say_set_aside = [&] {
        if (scan.set_aside.empty()) return;
        const QString folder = QDir::toNativeSeparators(scan.set_aside_folder);
        const QString text =
            scan.set_aside.size() == 1
                ? QCoreApplication::translate("Windows", "The recovery copy of «%1» cannot be used (%2) and was set aside in %3.")
                      .arg(name_of(scan.set_aside.front().file_name), scan.set_aside.front().reason, folder)
                : QCoreApplication::translate("Windows", "%n recovery copies cannot be used and were set aside in %1.", nullptr, int(scan.set_aside.size())).arg(folder);
        window->StatusLine1->say(text);
        window->StatusLine1->setToolTip(text);
    };
    std::vector<RecoveredLevel> &found = scan.found;
    // Each copy as it can be told apart from the others, however many are
    // untitled: its size, what is painted, and when it was last changed.
    const auto details = [](const RecoveredLevel &copy) {
        // To the second: two copies left in one minute are told apart too.
        const QLocale locale;
        QString time = locale.timeFormat(QLocale::ShortFormat);
        if (!time.contains(QLatin1String("ss"))) time.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
        const QString when = locale.toString(copy.edited, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + time);
        if (copy.looks.painted < 0) return QCoreApplication::translate("Windows", "last changed %1").arg(when);
        return QCoreApplication::translate("Windows", "%1 × %2, %3, last changed %4")
            .arg(copy.looks.columns)
            .arg(copy.looks.rows)
            .arg(QCoreApplication::translate("Windows", "%n cells painted", nullptr, copy.looks.painted), when);
    };
    QList<int> chosen;
    bool discard_rest = false;
    if (found.size() == 1) {
        QMessageBox box(QMessageBox::Question, window_caption(),
                        QCoreApplication::translate("Windows", "Unsaved changes to «%1» (%2) were recovered. Restore them?")
                            .arg(name_of(found[0].file_name), details(found[0])),
                        QMessageBox::NoButton, window);
        QPushButton *restore = box.addButton(QCoreApplication::translate("Windows", "&Restore"), QMessageBox::AcceptRole);
        QAbstractButton *discard = box.addButton(QMessageBox::Discard);
        discard->setText(QCoreApplication::translate("Windows", "&Discard the copy"));
        QPushButton *later = box.addButton(QCoreApplication::translate("Windows", "&Later"), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        box.setEscapeButton(later); // the copy waits for the next start
        box.exec();
        if (box.clickedButton() == restore) chosen = {0};
        else if (box.clickedButton() == discard) discard_rest = true;
    } else if (found.size() > 1) {
        QStringList entries;
        for (const RecoveredLevel &copy : found) entries << QCoreApplication::translate("Windows", "«%1», %2").arg(name_of(copy.file_name), details(copy));
        RecoveredDialog dialog(entries, window);
        dialog.exec();
        if (dialog.answer() == RecoveredDialog::restore) chosen = dialog.chosen();
        discard_rest = dialog.answer() == RecoveredDialog::discard_all;
    }
    // Each into a window of its own: this one first, while it holds nothing.
    bool here = !window->document()->is_modified() && window->document()->file_name().isEmpty();
    for (const int row : std::as_const(chosen)) {
        RecoveredLevel &copy = found[std::size_t(row)];
        QString why;
        std::optional<Level> level = copy.load(why);
        if (!level) {
            scan.set_aside_folder = set_aside(copy);
            scan.set_aside.push_back({copy.file_name, why});
            continue;
        }
        TFormMain *into = here ? window : open_in_window({});
        here = false;
        // The copy stays on disk as that editor window's own until its next copy replaces it.
        into->recovery()->adopt(copy);
        into->document()->restore(std::move(*level), copy.file_name, copy.identity);
        into->selection()->reset();
        if (!into->isVisible()) { // the first window, unshown while only level sets were asked for
            into->show();
            into->activateWindow();
        }
    }
    if (discard_rest)
        for (const RecoveredLevel &copy : found) copy.remove();
    say_set_aside();
    window->take_focus_back();
}
