// The level set's commands.
#include "commands/level_set_commands.h"

#include "commands/command_registry.h"
#include "commands/dialogs.h"
#include "document/level_set_edits.h"
#include "level/level_file.h"
#include "check/file_name.h"
#include "check/level_text.h"
#include "view/level_picture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// New level here: its name (the next free number offered) and its side, asked as New asks it.
class NewInSetDialog : public QDialog {
public:
    // The class has no Q_OBJECT, so a plain tr() would look the texts up under QDialog; they are
    // taken from LevelSetCommands instead.
    NewInSetDialog(const QString &name, QWidget *parent) : QDialog(parent) {
        setWindowTitle(LevelSetCommands::tr("New level here"));
        name_edit = new QLineEdit(name, this);
        // The offered name is selected whole, so typing replaces it at once.
        name_edit->selectAll();
        side = new QSpinBox(this);
        // new_level() passes this side on as it stands; the box is what holds it between 10 and
        // max_level_side.
        side->setRange(10, max_level_side);
        side->setValue(10);
        auto *form = new QFormLayout;
        form->addRow(LevelSetCommands::tr("&Name:"), name_edit);
        // Looked up under another context, with a Russian source text. Both must match the
        // translation's entry exactly, or the source text itself is shown.
        form->addRow(QCoreApplication::translate("Tw_h_new_level", "Ширина и высота уровня"), side);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }
    // Left public because new_level() reads both fields once exec() has returned.
    QLineEdit *name_edit;
    QSpinBox *side;
};

// A file that can't be read leaves here as an exception. export_sheet() catches LevelFileError
// level by level, while export_pictures() lets it end the whole run.
Level read_or_throw(const QString &path) { return read_level_file(name_to_bytes(path)); }

} // namespace

// The parameter hides the member of the same name in this body. The lambdas run long after the
// constructor has returned, so they reach the member through this->context and not the caller's
// object.
LevelSetCommands::LevelSetCommands(const LevelSetContext &context, QObject *parent) : QObject(parent), context(context) {
    CommandRegistry &commands = *context.registry;
    connect(commands.add("set.open", tr("Open")), &QAction::triggered, this, [this] {
        // The list is fetched once, before the first level opens, so a selection that changes
        // meanwhile doesn't alter the loop.
        for (const QString &path : this->context.chosen()) this->context.open(path);
    });
    connect(commands.add("set.new", tr("New level here…"), QKeySequence::keyBindings(QKeySequence::New)),
            &QAction::triggered, this, &LevelSetCommands::new_level);
    connect(commands.add("set.duplicate", tr("Duplicate"), {Qt::CTRL | Qt::Key_D}), &QAction::triggered, this,
            &LevelSetCommands::duplicate);
    // Only starts the editing of the name in the set's window, so there is no edit to guard at
    // this point.
    connect(commands.add("set.rename", tr("Rename"), {Qt::Key_F2}), &QAction::triggered, this, [this] {
        if (!this->context.current().isEmpty()) this->context.rename_in_place(this->context.current());
    });
    // Del alone: the desktop's Delete also means Ctrl+D on X11, which is Duplicate here.
    connect(commands.add("set.delete", tr("Delete…"), {Qt::Key_Delete}),
            &QAction::triggered, this, &LevelSetCommands::remove);
    // Up is -1 and down is +1; move() hands the number on to the edits.
    connect(commands.add("set.move_up", tr("Move up"), {Qt::CTRL | Qt::Key_Up}), &QAction::triggered, this,
            [this] { move(-1); });
    connect(commands.add("set.move_down", tr("Move down"), {Qt::CTRL | Qt::Key_Down}), &QAction::triggered, this,
            [this] { move(+1); });
    connect(commands.add("set.export_pictures", tr("Export pictures…"), {Qt::CTRL | Qt::Key_E}), &QAction::triggered,
            this, &LevelSetCommands::export_pictures);
    connect(commands.add("set.export_sheet", tr("Export sheet…"), {Qt::CTRL | Qt::SHIFT | Qt::Key_E}),
            &QAction::triggered, this, &LevelSetCommands::export_sheet);
    // The set's own history, apart from any level's.
    QUndoStack *steps = context.edits->undo_stack();
    QAction *undo = commands.add("set.undo", tr("Undo"), QKeySequence::keyBindings(QKeySequence::Undo));
    QAction *redo = commands.add("set.redo", tr("Redo"), QKeySequence::keyBindings(QKeySequence::Redo));
    // A step back works on files as the first edit did and can be refused too, so undo and redo
    // also go through guarded().
    connect(undo, &QAction::triggered, this, [this, steps] { guarded([steps] { steps->undo(); }); });
    connect(redo, &QAction::triggered, this, [this, steps] { guarded([steps] { steps->redo(); }); });
    // Keeps both actions true to the stack: enabled only when there is a step to take, and named
    // after it when there is one.
    const auto follow = [undo, redo, steps] {
        undo->setEnabled(steps->canUndo());
        redo->setEnabled(steps->canRedo());
        undo->setText(steps->canUndo() ? tr("Undo %1").arg(steps->undoText()) : tr("Undo"));
        redo->setText(steps->canRedo() ? tr("Redo %1").arg(steps->redoText()) : tr("Redo"));
    };
    // The index moves on a new step, an undo and a redo alike, so one signal covers all three.
    connect(steps, &QUndoStack::indexChanged, this, follow);
    follow();
}

// The groups come in the menu's order, with a separator action between them, not a null pointer.
// The list owns nothing: the commands come from the registry and the separators belong to the
// window.
QList<QAction *> LevelSetCommands::menu() const {
    const CommandRegistry &commands = *context.registry;
    QList<QAction *> menu;
    for (const auto &group : {commands.actions({"set.open"}),
                              commands.actions({"set.new", "set.duplicate", "set.rename", "set.delete"}),
                              commands.actions({"set.move_up", "set.move_down"}),
                              commands.actions({"set.export_pictures", "set.export_sheet"}),
                              commands.actions({"set.undo", "set.redo"})}) {
        // The line goes before a group and only when something already stands above it, so the
        // menu neither begins nor ends with one: five groups get four lines.
        if (!menu.isEmpty()) {
            auto *line = new QAction(context.window);
            line->setSeparator(true);
            menu << line;
        }
        menu << group;
    }
    return menu;
}

// Returns true only when the edit ran to its end. Callers fill their result inside the lambda,
// through a reference, and use it only after true. Exceptions other than SetEditError pass
// through.
bool LevelSetCommands::guarded(const std::function<void()> &edit) {
    try {
        edit();
        return true;
    } catch (const SetEditError &error) {
        // The full stop is added here, so the error's own text should come without one.
        QMessageBox::warning(context.window, window_caption(), QString::fromStdString(error.what()) + QLatin1Char('.'));
        return false;
    }
}

// Begins with a space because it is appended to a finished sentence; outside a git work tree it is
// empty and adds nothing.
QString LevelSetCommands::git_note() const {
    return context.edits->in_git() ? QLatin1Char(' ') + tr("git's index follows.") : QString();
}

void LevelSetCommands::new_level() {
    // With no current level the name passed on is empty, so this command, unlike Duplicate, goes
    // on without one.
    NewInSetDialog dialog(context.edits->next_free_name(QFileInfo(context.current()).fileName()), context.window);
    if (dialog.exec() != QDialog::Accepted) return;
    QString made;
    // The new level is made current only if the edit succeeded; after a refusal made is still
    // empty and the set stays as it was.
    if (guarded([&] { made = context.edits->new_level(dialog.name_edit->text(), dialog.side->value()); }))
        context.choose(made);
}

void LevelSetCommands::duplicate() {
    const QString file = context.current();
    if (file.isEmpty()) return;
    QString copy;
    // As in new_level(), the path of the copy counts only after success. The line under the set
    // names the copy, not the source.
    if (guarded([&] { copy = context.edits->duplicate(file); })) {
        context.choose(copy);
        context.say(tr("«%1» made.").arg(QFileInfo(copy).fileName()));
    }
}

void LevelSetCommands::remove() {
    // Taken once, so the levels the question counts are the very ones removed, whatever happens to
    // the selection while the box is open.
    const QStringList chosen = context.chosen();
    if (chosen.isEmpty()) return;
    const QString question = chosen.size() == 1
                                 ? tr("Move «%1» to the trash?").arg(QFileInfo(chosen.front()).fileName())
                                 : tr("Move %n levels to the trash?", nullptr, int(chosen.size()));
    QMessageBox box(QMessageBox::Question, window_caption(), question, QMessageBox::Cancel, context.window);
    QAbstractButton *trash = box.addButton(tr("Move to &trash"), QMessageBox::AcceptRole);
    // Cancel is the default, so a hasty Enter removes nothing.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // The trash button is a custom one, so the answer is told by comparing the clicked button and
    // not by exec()'s result. Escape counts as Cancel.
    if (box.clickedButton() != trash) return;
    // The whole list goes in one call, so a refusal gives one warning and the success line is left
    // out.
    if (guarded([&] { context.edits->remove(chosen); }))
        context.say(tr("%n levels moved to the trash; Undo brings them back.", nullptr, int(chosen.size())) + git_note());
}

// There are three outcomes: the edit is refused and guarded() shows why, nothing moves and the
// returned path is empty, or the level has a new path.
void LevelSetCommands::move(int by) {
    const QString file = context.current();
    if (file.isEmpty()) return;
    QString moved;
    if (!guarded([&] { moved = context.edits->move(file, by); })) return;
    if (moved.isEmpty()) {
        // An empty path is no error, so the reason is told in the line under the set: a number
        // below 0 means the file's name has none, otherwise there is no neighbour on that side.
        context.say(set_number(QFileInfo(file).fileName()).number < 0 ? tr("Only a numbered level moves.")
                                                                      : tr("Nothing to swap with there."));
        return;
    }
    context.choose(moved); // the level keeps the keyboard under its new number
    context.say(tr("«%1» is now «%2».").arg(QFileInfo(file).fileName(), QFileInfo(moved).fileName()) + git_note());
}

void LevelSetCommands::export_pictures() {
    const QStringList chosen = context.chosen();
    if (chosen.isEmpty()) return;
    // Starts in the folder of the first chosen level; an empty answer means the user cancelled.
    const QString folder = QFileDialog::getExistingDirectory(context.window, tr("Export pictures to"),
                                                             QFileInfo(chosen.front()).absolutePath());
    if (folder.isEmpty()) return;
    QStringList existing;
    // All the names are checked before anything is written, so one question covers them all and a
    // refusal leaves the folder untouched. completeBaseName() drops only the last suffix: a.b.txt
    // gives a.b.png. The writing loop must build its names the same way, or the question would be
    // about other files.
    for (const QString &path : chosen)
        if (QFileInfo::exists(QDir(folder).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".png"))))
            existing << QFileInfo(path).completeBaseName() + QStringLiteral(".png");
    if (!existing.isEmpty() &&
        !ask_replace(context.window, tr("Replace %n pictures there already?", nullptr, int(existing.size()))))
        return;
    // Declared outside the lambda so that it outlives a failure: if the third of five levels
    // fails, the loop stops there and the message below reports 2.
    int written = 0;
    run_guarded(context.window, [&] {
        for (const QString &path : chosen) {
            const QString picture = QDir(folder).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".png"));
            write_picture(level_picture(read_or_throw(path), 20, false, QGuiApplication::palette()), name_to_bytes(picture));
            // Counted only after the picture is written.
            ++written;
        }
    });
    context.say(tr("%n pictures written.", nullptr, written));
}

void LevelSetCommands::export_sheet() {
    // The sheet takes every level on show, not just the chosen ones.
    const QStringList shown = context.shown();
    if (shown.isEmpty()) return;
    QFileDialog *dialog = make_file_dialog(context.window, true, tr("PNG picture (*.png)"));
    // A name typed without an ending gets one: sheet becomes sheet.png.
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setDirectory(QFileInfo(shown.front()).absolutePath());
    dialog->selectFile(QStringLiteral("sheet.png"));
    const std::optional<QString> chosen = run_file_dialog(dialog, nullptr);
    // The answer is a value of its own, so the dialog can go before the answer is looked at, on
    // both paths.
    delete dialog;
    if (!chosen) return;
    std::vector<SheetLevel> levels;
    for (const QString &path : shown) {
        SheetLevel entry{QFileInfo(path).fileName(), {}, {}};
        // One unreadable file doesn't stop the sheet: its entry keeps the name and carries the
        // error's text in place of a level. export_pictures() stops at the first such file.
        try {
            entry.level = read_or_throw(path);
        } catch (const LevelFileError &error) {
            entry.error = error_text(error);
        }
        levels.push_back(std::move(entry));
    }
    // Only drawing and writing can fail as a whole here. The number reported afterwards includes
    // the entries that carry an error.
    if (run_guarded(context.window, [&] {
            write_picture(level_sheet(levels, 96, QGuiApplication::palette()), name_to_bytes(*chosen));
        }))
        context.say(tr("The sheet of %n levels is written.", nullptr, int(levels.size())));
}
