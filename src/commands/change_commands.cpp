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

ChangeCommands::ChangeCommands(const CommandContext &context, ChangeMarks *changes, QObject *parent)
    : QObject(parent), context(context), changes(changes) {
    CommandRegistry &commands = *context.registry;
    QAction *shown = commands.add("changes.show", tr("Changes since the file"), {Qt::CTRL | Qt::Key_D});
    shown->setCheckable(true);
    connect(shown, &QAction::toggled, changes, &ChangeMarks::set_shown);
    connect(commands.add("changes.compare", tr("Compare with…")), &QAction::triggered, this, &ChangeCommands::compare_with);
    connect(commands.add("changes.next", tr("Next change"), {Qt::Key_F8}), &QAction::triggered, this,
            [this] { go_to_change(true); });
    connect(commands.add("changes.previous", tr("Previous change"), {Qt::SHIFT | Qt::Key_F8}), &QAction::triggered, this,
            [this] { go_to_change(false); });

    QAction *theirs = commands.add("conflicts.take_theirs", tr("Take theirs"));
    QAction *ours = commands.add("conflicts.keep_ours", tr("Keep ours"));
    connect(theirs, &QAction::triggered, this, [this] { resolve_conflicts(true); });
    connect(ours, &QAction::triggered, this, [this] { resolve_conflicts(false); });
    // Offered while the level has conflicts.
    const auto offer = [theirs, ours, document = context.document] {
        const bool any = !document->conflicts().empty();
        theirs->setVisible(any);
        ours->setVisible(any);
    };
    offer();
    connect(context.document, &LevelDocument::problemsChanged, this, offer);
    commands.offer("changes", {"changes.show", "changes.compare", "changes.next", "changes.previous"});
    commands.offer("conflicts", {"conflicts.take_theirs", "conflicts.keep_ours"});
}

void ChangeCommands::resolve_conflicts(bool theirs) {
    int resolved = 0;
    if (!run_guarded(context.window,
                     [&] { resolved = context.document->resolve_conflicts(context.selection->range(), theirs); }))
        return;
    context.status->say(resolved ? tr("%n conflicts resolved.", nullptr, resolved)
                                 : tr("No conflict here: the range holds none."));
}

void ChangeCommands::compare_with() {
    if (!CompareDialog1) {
        CompareDialog1 = make_file_dialog(context.window, false, level_files_filter());
        CompareDialog1->setWindowTitle(tr("Compare with"));
        const QString &own = context.document->file_name();
        if (!own.isEmpty()) CompareDialog1->setDirectory(QFileInfo(own).absolutePath());
    }
    const auto chosen = run_file_dialog(CompareDialog1, &context.settings->dialog_size);
    context.take_focus_back();
    if (!chosen || !run_guarded(context.window, [&] { changes->compare_with(*chosen); })) return;
    context.registry->action("changes.show")->setChecked(true);
    if (changes->sizes_differ())
        context.status->say(tr("«%1» is of another size: only the cells both levels have are compared, and the "
                               "others are marked as new.")
                                .arg(QFileInfo(*chosen).fileName()));
}

void ChangeCommands::go_to_change(bool forward) {
    context.registry->action("changes.show")->setChecked(true); // the walk shows what it walks
    const QPoint at = changes->next(context.selection->current(), forward);
    if (at.x() < 0) return context.status->say(tr("No cell differs from the file."));
    context.selection->set(at, at); // looked at, not painted
}
