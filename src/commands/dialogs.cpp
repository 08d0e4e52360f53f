// The shared questions, file dialogs and error box.
#include "commands/dialogs.h"

#include "check/file_name.h"
#include "check/level_text.h"
#include "level/level.h"
#include "view/fonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <new>

#include <sys/stat.h>

namespace {

// A completion list of the dialog's name field can outlive the dialog and
// keep the keyboard: nothing of a closed dialog may stay on screen.
void close_popups(QFileDialog *dialog) {
    for (QCompleter *completer : dialog->findChildren<QCompleter *>()) completer->popup()->hide();
    // Closing one popup can uncover another, hence the loop; the bound of 8 keeps a popup that
    // refuses to close from holding the program here.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
}

// Wide enough for a size, a type and a date whole; the name takes the rest.
void widen_columns(QFileDialog *dialog) {
    // The view is found by the object name it has inside Qt's own dialog. Where there is none, the
    // columns keep their widths.
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view) return;
    QHeaderView *header = view->header();
    // Sections 1 to 3 are resized below, so they have to exist.
    if (header->count() < 4) return;
    // Otherwise the last column would also take spare width, which is meant for the name in column
    // 0.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics metrics(view->font());
    // Sample texts are measured in the view's own font, so the widths follow the font size; 24
    // pixels are added around each.
    header->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("000.0 KiB")) + 24);
    header->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("Изображение PNG")) + 24);
    header->resizeSection(3, metrics.horizontalAdvance(QStringLiteral("22 Dec 2026 22:22:22")) + 24);
}

} // namespace

QString window_caption() {
    return QCoreApplication::translate("TFormMain", QT_TRANSLATE_NOOP("TFormMain", "Редактор уровней для Nibblor"));
}

QFont designed_font() {
    static const QFont font = first_installed({"MS Sans Serif", "DejaVu Sans", "Sans Serif"}, 11);
    return font;
}

// The work must throw types derived from std::exception, as only those are caught. A caller that
// gets false stops without a message of its own, since the box has been shown.
bool run_guarded(QWidget *parent, const std::function<void()> &work) {
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        show_error(parent, error);
    }
    return false;
}

void show_error(QWidget *parent, const std::exception &error) {
    // The pointer form of dynamic_cast gives null for another type instead of throwing, so the
    // kinds can be tried in turn.
    const auto *file_error = dynamic_cast<const LevelFileError *>(&error);
    const QString text = file_error ? error_text(*file_error)
                         : dynamic_cast<const std::bad_alloc *>(&error) ? QCoreApplication::translate("Dialogs", "Out of memory")
                                                                        : QString::fromUtf8(error.what());
    QMessageBox box(QMessageBox::Critical, window_caption(), text + QLatin1Char('.'), QMessageBox::Ok, parent);
    if (file_error) {
        QStringList detail;
        // The small text holds the reason and then the file, each on its own line: for a read-only
        // disk, "The disk is read-only." above the name. Either can be absent.
        if (const QString reason = error_reason(*file_error); !reason.isEmpty()) detail << reason + '.';
        if (!file_error->file.empty()) detail << name_from_bytes(file_error->file);
        box.setInformativeText(detail.join('\n'));
    }
    box.exec();
}

SaveAnswer ask_to_save(QWidget *parent, const QString &name) {
    // Named, so that with several windows open the question says which level it is about.
    const QString question = name.isEmpty() ? QCoreApplication::translate("Dialogs", "Сохранить изменения уровня без имени?")
                                            : QCoreApplication::translate("Dialogs", "Сохранить изменения уровня «%1»?").arg(name);
    QMessageBox box(QMessageBox::Question, window_caption(), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // The standard buttons would carry Qt's own texts; these go through the program's translations
    // like the question does.
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("Dialogs", "&Save"));
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("Dialogs", "&Discard"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("Dialogs", "&Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    // Escape and closing the box count as Cancel, so neither loses the changes.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::save;
    case QMessageBox::Discard: return SaveAnswer::discard;
    default: return SaveAnswer::cancel;
    }
}

// Cancel is both the default and the escape button, so a hasty Return or Escape overwrites
// nothing.
bool ask_replace(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Warning, window_caption(), text, QMessageBox::Cancel, parent);
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("Dialogs", "&Cancel"));
    QPushButton *replace = box.addButton(QCoreApplication::translate("Dialogs", "&Replace"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // Replace is not a standard button, so the answer is read from the button clicked and not from
    // the result of exec.
    return box.clickedButton() == replace;
}

QString level_files_filter() { return QCoreApplication::translate("Dialogs", "Игровой уровень (*.xml)"); }

// The parent owns the dialog, so a caller can keep the pointer and show it again while the parent
// lives.
QFileDialog *make_file_dialog(QWidget *parent, bool saving, const QString &filter) {
    auto *dialog = new QFileDialog(parent);
    // Qt's own dialog on every desktop, so the commands behave the same everywhere.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open takes any name too; a missing file is reported by the command.
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog accepts an existing name without asking; ask_replace is the question for that.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setNameFilter(filter);
    return dialog;
}

std::optional<QString> run_file_dialog(QFileDialog *dialog, QSize *size) {
    widen_columns(dialog);
    // Large enough for the columns whole, unless the user chose a size.
    if (size && size->isValid()) dialog->resize(*size);
    else dialog->resize(std::max(dialog->width(), 860), std::max(dialog->height(), 480));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    close_popups(dialog);
    // The size is stored after Cancel too, so the user's resizing is kept either way.
    if (size) *size = dialog->size();
    // constFirst needs a list that is not empty.
    if (!accepted || dialog->selectedFiles().isEmpty()) return {};
    return dialog->selectedFiles().constFirst();
}

// The folder comes first, because the bare name is then looked up in it: "/levels/a.xml" sets
// "/levels" and selects "a.xml".
void offer_again(QFileDialog *dialog, const QString &chosen) {
    dialog->setDirectory(QFileInfo(chosen).absolutePath());
    dialog->selectFile(QFileInfo(chosen).fileName());
}

// False means only that stat failed, be it for a missing file or for a folder that may not be
// searched. True is kept for a regular file; anything else that exists throws.
bool holds_regular_file(const QString &path) {
    struct stat st {};
    // Kept in a variable, because c_str() points into it during the call and both errors below
    // carry it.
    const std::string bytes = name_to_bytes(path);
    if (::stat(bytes.c_str(), &st) != 0) return false;
    // As kind io with EISDIR, this gets the headline "Is a folder" from error_text.
    if (S_ISDIR(st.st_mode)) throw LevelFileError(LevelFileError::Kind::io, EISDIR, bytes);
    if (!S_ISREG(st.st_mode)) throw LevelFileError(LevelFileError::Kind::not_regular, EACCES, bytes);
    return true;
}
