// The commands that make cells by rule.
#include "commands/generate_commands.h"

#include "commands/command_registry.h"
#include "commands/dialogs.h"
#include "commands/generate_dialog.h"
#include "document/level_document.h"
#include "document/level_filter.h"
#include "document/selection.h"
#include "document/settings.h"
#include "level/generate.h"
#include "view/status_line.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

// Generates, scatters or filters cells within the range, or within the whole level when there is
// none. Each command asks in its dialog first, then works on a copy of the level and hands it to
// the document's change_to with the rectangle it touched and the text of the undo step. Until that
// call the document is unchanged, so Cancel or a failure needs nothing undone. This helper turns
// Qt's rectangle into the one the level functions take.
CellArea cell_area(QRect area) { return {area.left(), area.top(), area.width(), area.height()}; }

// Indexed by the kind in the dialog's settings, so the order must be that of the enum, and a new
// kind needs its entry here. The macro only marks the texts for translation; generate() translates
// the one it uses.
const char *const step_names[] = {QT_TRANSLATE_NOOP("UndoStep", "Generate maze"),
                                  QT_TRANSLATE_NOOP("UndoStep", "Generate caves"),
                                  QT_TRANSLATE_NOOP("UndoStep", "Generate rooms")};

} // namespace

GenerateCommands::GenerateCommands(const CommandContext &context, QObject *parent) : QObject(parent), context(context) {
    CommandRegistry &commands = *context.registry;
    connect(commands.add("level.generate", tr("Generate…")), &QAction::triggered, this, &GenerateCommands::generate);
    connect(commands.add("range.scatter", tr("Scatter…")), &QAction::triggered, this, &GenerateCommands::scatter);
    connect(commands.add("range.filter", tr("Filter through a command…")), &QAction::triggered, this,
            &GenerateCommands::filter);
    commands.offer("level", {"level.generate", "range.scatter", "range.filter"});
}

// Without a range the whole level counts, not the current cell alone.
QRect GenerateCommands::area() const {
    return context.selection->has_range() ? context.selection->range()
                                          : QRect(0, 0, context.document->columns(), context.document->rows());
}

void GenerateCommands::generate() {
    LevelDocument *document = context.document;
    const QRect into = area();
    // Either side too short is enough to refuse, and that happens before a dialog opens. The same
    // test holds for a whole level with no range.
    if (into.width() < smallest_generated_side || into.height() < smallest_generated_side) {
        context.status->say(tr("A range to generate into needs at least %1 × %1 cells.").arg(smallest_generated_side));
        return;
    }
    // A range gets a hero only where the level has none outside it.
    const Level &level = document->level();
    // A hero inside the area does not count, as its cell is about to be replaced. With a range
    // over columns 5 to 10, a hero at column 2 makes this true and the dialog is told to place
    // none. With the whole level as the area nothing lies outside, so a hero is allowed. Both
    // loops stop at the first one found.
    bool hero_outside = false;
    for (int c = 0; c < level.columns && !hero_outside; ++c)
        for (int r = 0; r < level.rows && !hero_outside; ++r)
            hero_outside = level.at(c, r) == 'p' && !into.contains(c, r);
    GenerateDialog dialog(into.width(), into.height(), !hero_outside, context.window);
    const int answer = dialog.exec();
    if (context.take_focus_back) context.take_focus_back();
    if (answer != QDialog::Accepted) return;
    const GenerateSettings settings = dialog.settings();
    Level after = level;
    // Taken from the dialog rather than made again. It was asked for in the area's width and
    // height, so it is put in whole at the area's top left and the cells around it stay.
    const Level &made = dialog.made(); // what the preview showed
    put_cells(after, cell_area(into), cells_in(made, made.area()));
    document->change_to(after, into, QCoreApplication::translate("UndoStep", step_names[int(settings.kind)]));
    context.status->say(tr("Generated with seed %1.").arg(settings.seed));
}

void GenerateCommands::scatter() {
    LevelDocument *document = context.document;
    const QRect into = area();
    // The number of cells that can take something, passed to the dialog. With none there is
    // nothing to ask, so the status line says so instead.
    const int room = scatter_room(document->level(), cell_area(into));
    if (room == 0) {
        context.status->say(tr("No free cell a hero reaches is left here."));
        return;
    }
    ScatterDialog dialog(room, context.window);
    const int answer = dialog.exec();
    if (context.take_focus_back) context.take_focus_back();
    if (answer != QDialog::Accepted) return;
    Level after = document->level();
    // The leading :: is needed, since inside this class the plain name means the command itself.
    // The message below gives the number the function returns, not the number asked for.
    const int put = ::scatter(after, cell_area(into), dialog.code(), dialog.count(), dialog.seed_value());
    document->change_to(after, into,
                        dialog.code() == 'c' ? QCoreApplication::translate("UndoStep", "Scatter coins")
                                             : QCoreApplication::translate("UndoStep", "Scatter enemies"));
    context.status->say(tr("%n cell(s) scattered.", nullptr, put));
}

void GenerateCommands::filter() {
    LevelDocument *document = context.document;
    EditorSettings &settings = *context.settings;
    FilterDialog dialog(settings.filter_command, settings.filter_seconds, context.window);
    const int answer = dialog.exec();
    if (answer != QDialog::Accepted) {
        if (context.take_focus_back) context.take_focus_back();
        return;
    }
    // Kept as soon as the dialog is accepted, so a command that then fails is there to be
    // corrected next time.
    settings.filter_command = dialog.command();
    settings.filter_seconds = dialog.seconds();
    const QRect into = area();
    const QString path = document->file_name();
    const GameLaunch launch = filter_launch(dialog.command(), path);
    // A copy, because the event loop runs while the filter works and the document may change under
    // it. It gives the filter its input, is compared with the level at the end and is the base for
    // the result.
    const Level before = document->level();
    LevelFilter runner;
    // A minimum and maximum of 0 make Qt show a busy bar, as there is no progress to measure.
    QProgressDialog waiting(tr("Running «%1»…").arg(launch.program), tr("&Stop"), 0, 0, context.window);
    waiting.setWindowTitle(window_caption());
    waiting.setWindowModality(Qt::WindowModal);
    waiting.setMinimumDuration(300);
    connect(&waiting, &QProgressDialog::canceled, &runner, &LevelFilter::stop);
    // Both connections are made before the start, so an early end is not missed. The reset closes
    // the waiting dialog and lets its exec return.
    connect(&runner, &LevelFilter::finished, &waiting, &QProgressDialog::reset);
    // The runner gets the size the output should have along with the text. The time goes over in
    // thousandths, so 10 seconds become 10000. An untitled level has no folder to run in and
    // passes an empty one.
    runner.start(launch, range_text(before, cell_area(into)), into.width(), into.height(), dialog.seconds() * 1000,
                 path.isEmpty() ? QString() : QFileInfo(path).absolutePath());
    // A filter that has already ended, or never started, must not be waited for: its finished
    // signal would be past, and nothing but the user would close the dialog.
    if (runner.running()) waiting.exec();
    if (runner.running()) runner.stop(); // closed some other way
    if (context.take_focus_back) context.take_focus_back();
    const FilterResult &result = runner.result();
    if (!result.ok()) {
        QMessageBox box(QMessageBox::Critical, window_caption(), LevelFilter::describe(result), QMessageBox::Ok,
                        context.window);
        // The command's own error text goes into the box's details, which stay folded until asked
        // for, so long output does not swell the message.
        if (!result.error_output.isEmpty()) {
            box.setInformativeText(tr("What it said on its error output:"));
            box.setDetailedText(result.error_output);
        }
        box.exec();
        return;
    }
    // The level may have changed meanwhile: only a level still as it was takes the output.
    if (document->level().cells != before.cells) return;
    // The rows go in at the area's top left. Since before still matches the document here,
    // everything outside the area comes through as it is.
    Level after = before;
    paste(after, {into.left(), into.top()}, result.rows);
    document->change_to(after, into, QCoreApplication::translate("UndoStep", "Filter: %1").arg(QFileInfo(launch.program).fileName()));
}
