// The changes' and the conflicts' commands.
#include "commands/change_commands.h"

#include "commands/command_registry.h"
#include "commands/dialogs.h"
#include "document/change_marks.h"
#include "document/level_document.h"
#include "document/selection.h"
#include "document/settings.h"
#include "view/status_line.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

// Puts the commands for changes and merge conflicts into the registry and carries them out. The
// change commands work through ChangeMarks, the conflict commands through the document; both start
// from the current cell or the selected range, and report on the status line. The constructor
// connects the actions first and offers them to the menu last, because the registry skips ids it
// doesn't know yet. The context is copied, but the objects it points to are shared and must
// outlive this one.
ChangeCommands::ChangeCommands(const CommandContext &context, ChangeMarks *changes, QObject *parent)
    : QObject(parent), context(context), changes(changes) {
    CommandRegistry &commands = *context.registry;
    QAction *shown = commands.add("changes.show", tr("Changes since the file"), {Qt::CTRL | Qt::Key_D});
    // The check mark is the switch for the marks. It is connected by toggled, which also fires
    // when code calls setChecked; compare_with and go_to_change rely on that to turn the marks on.
    shown->setCheckable(true);
    connect(shown, &QAction::toggled, changes, &ChangeMarks::set_shown);
    connect(commands.add("changes.compare", tr("Compare with…")), &QAction::triggered, this, &ChangeCommands::compare_with);
    connect(commands.add("changes.next", tr("Next change"), {Qt::Key_F8}), &QAction::triggered, this,
            [this] { go_to_change(true); });
    connect(commands.add("changes.previous", tr("Previous change"), {Qt::SHIFT | Qt::Key_F8}), &QAction::triggered, this,
            [this] { go_to_change(false); });

    QAction *theirs = commands.add("conflicts.take_theirs", tr("Take theirs"), {Qt::CTRL | Qt::SHIFT | Qt::Key_G});
    QAction *ours = commands.add("conflicts.keep_ours", tr("Keep ours"), {Qt::CTRL | Qt::SHIFT | Qt::Key_K});
    QAction *next = commands.add("conflicts.next", tr("Next conflict"), {Qt::Key_F7});
    QAction *previous = commands.add("conflicts.previous", tr("Previous conflict"), {Qt::SHIFT | Qt::Key_F7});
    connect(next, &QAction::triggered, this, [this] { go_to_conflict(true); });
    connect(previous, &QAction::triggered, this, [this] { go_to_conflict(false); });
    connect(theirs, &QAction::triggered, this, [this] { resolve_conflicts(true); });
    connect(ours, &QAction::triggered, this, [this] { resolve_conflicts(false); });
    // Offered while the level has conflicts.
    const auto offer = [theirs, ours, next, previous, document = context.document] {
        // The document's pointer is copied into the lambda, because the constructor's context
        // parameter may be gone when the signal comes.
        const bool any = !document->conflicts().empty();
        for (QAction *action : {next, previous, theirs, ours}) action->setVisible(any);
    };
    // The signal reports only later changes, so the state at the start is set by hand.
    offer();
    connect(context.document, &LevelDocument::problemsChanged, this, offer);
    commands.offer("changes", {"changes.show", "changes.compare", "changes.next", "changes.previous"});
    commands.offer("conflicts", {"conflicts.next", "conflicts.previous", "conflicts.take_theirs", "conflicts.keep_ours"});
}

// Acts on the conflicts inside the selected range only. After a failure run_guarded has already
// shown the error, so the status line stays as it was.
void ChangeCommands::resolve_conflicts(bool theirs) {
    int resolved = 0;
    if (!run_guarded(context.window,
                     [&] { resolved = context.document->resolve_conflicts(context.selection->range(), theirs); }))
        return;
    // conflicts_left runs after the resolving and so counts what remains.
    context.status->say((resolved ? tr("%n conflicts resolved.", nullptr, resolved)
                                  : tr("No conflict here: the range holds none.")) +
                        conflicts_left());
}

// The leading space belongs to the result, so that callers can append it directly, also when it is
// empty.
QString ChangeCommands::conflicts_left() const {
    const int left = int(context.document->conflicts().size());
    return left ? QStringLiteral(" ") + tr("%n conflict(s) left.", nullptr, left) : QString();
}

// Relies on the list being sorted by column, then row. With conflicts at (2,7), (4,2) and (4,5)
// and the cursor on (4,2), forward goes to (4,5) and then round to (2,7); backward from (2,7) goes
// round to (4,5).
void ChangeCommands::go_to_conflict(bool forward) {
    const std::vector<Conflict> &all = context.document->conflicts();
    // Must come first: with an empty list, size() - 1 below would wrap to a huge index.
    if (all.empty()) return context.status->say(tr("No conflict is left."));
    // In the file's order, column after column, round from the end to the start.
    const QPoint at = context.selection->current();
    // Both tests are strict, so the conflict under the cursor doesn't match and a repeated key
    // press moves on.
    const auto after = [at](const Conflict &c) { return c.cell.col > at.x() || (c.cell.col == at.x() && c.cell.row > at.y()); };
    const auto before = [at](const Conflict &c) { return c.cell.col < at.x() || (c.cell.col == at.x() && c.cell.row < at.y()); };
    std::size_t k = forward ? 0 : all.size() - 1;
    if (forward) {
        while (k < all.size() && !after(all[k])) ++k;
        if (k == all.size()) k = 0;
    } else {
        while (k > 0 && !before(all[k])) --k;
        // The loop stops at 0 without testing that entry, so it is tested here before going round
        // to the last one.
        if (!before(all[k])) k = all.size() - 1;
    }
    const QPoint cell(all[k].cell.col, all[k].cell.row);
    context.selection->set(cell, cell); // looked at, not painted
    context.status->say(tr("Conflict %1 of %2.").arg(k + 1).arg(all.size()));
}

void ChangeCommands::compare_with() {
    // The dialog is kept between uses, so the level's own folder is set only the first time and
    // the user's later choice of folder stays.
    if (!CompareDialog1) {
        CompareDialog1 = make_file_dialog(context.window, false, level_files_filter());
        CompareDialog1->setWindowTitle(tr("Compare with"));
        const QString &own = context.document->file_name();
        if (!own.isEmpty()) CompareDialog1->setDirectory(QFileInfo(own).absolutePath());
    }
    const auto chosen = run_file_dialog(CompareDialog1, &context.settings->dialog_size);
    // Done before the return below, so the grid gets the keyboard back after Cancel too.
    context.take_focus_back();
    if (!chosen || !run_guarded(context.window, [&] { changes->compare_with(*chosen); })) return;
    // Comes only after a successful comparison; a file that failed to load doesn't switch the
    // marks on.
    context.registry->action("changes.show")->setChecked(true);
    if (changes->sizes_differ())
        context.status->say(tr("«%1» is of another size: only the cells both levels have are compared, and the "
                               "others are marked as new.")
                                .arg(QFileInfo(*chosen).fileName()));
}

void ChangeCommands::go_to_change(bool forward) {
    context.registry->action("changes.show")->setChecked(true); // the walk shows what it walks
    // A negative x is how next says that there is nothing to go to.
    const QPoint at = changes->next(context.selection->current(), forward);
    if (at.x() < 0) return context.status->say(tr("No cell differs from the file."));
    context.selection->set(at, at); // looked at, not painted
}
