// The painter's commands.
#include "commands/painting_commands.h"

#include "commands/command_registry.h"
#include "commands/resize_dialog.h"
#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/selection.h"
#include "view/status_line.h"

#include <QAction>
#include <QActionGroup>

namespace {

// One row of the table below: the command's id in the registry and its text, marked there for
// translation.
struct SymmetryCommand {
    const char *id;
    const char *text;
};
// The index is the mode, cast to Symmetry and back, so the rows must stand in the enum's order. A
// row too many doesn't compile, but one too few would leave null pointers at the end.
constexpr SymmetryCommand symmetry_commands[symmetry_count] = {
    {"symmetry.off", QT_TRANSLATE_NOOP("PaintingCommands", "No symmetry")},
    {"symmetry.left_right", QT_TRANSLATE_NOOP("PaintingCommands", "Left and right")},
    {"symmetry.top_bottom", QT_TRANSLATE_NOOP("PaintingCommands", "Top and bottom")},
    {"symmetry.both", QT_TRANSLATE_NOOP("PaintingCommands", "Left, right, top and bottom")},
    {"symmetry.four_fold", QT_TRANSLATE_NOOP("PaintingCommands", "Four-fold turn")},
};

} // namespace

// mode indexes the table, so it must be from 0 to symmetry_count - 1.
QString PaintingCommands::symmetry_id(int mode) { return QString::fromLatin1(symmetry_commands[mode].id); }

// The actions change the EditorState, and its signals bring the change back to the actions. A
// change made elsewhere therefore shows in the menus as well.
PaintingCommands::PaintingCommands(const CommandContext &context, QObject *parent) : QObject(parent), context(context) {
    CommandRegistry &commands = *context.registry;
    EditorState *state = context.state;

    // The brush: [ and ] as in paint programs.
    const auto resize_brush = [state](int by) {
        // The brush is copied, changed and set whole, so its other settings stay. The size isn't
        // checked here; follow_brush disables the command at each limit.
        Brush brush = state->brush();
        brush.size += by;
        state->set_brush(brush);
    };
    connect(commands.add("brush.smaller", tr("Smaller brush"), {QKeySequence(Qt::Key_BracketLeft)}), &QAction::triggered,
            state, [resize_brush] { resize_brush(-1); });
    connect(commands.add("brush.larger", tr("Larger brush"), {QKeySequence(Qt::Key_BracketRight)}), &QAction::triggered,
            state, [resize_brush] { resize_brush(1); });
    QAction *round = commands.add("brush.round", tr("Round brush"));
    round->setCheckable(true);
    // toggled also comes when follow_brush sets the check mark. That doesn't go round for ever,
    // because setChecked() with the value it already has sends nothing.
    connect(round, &QAction::toggled, state, [state](bool on) {
        Brush brush = state->brush();
        brush.round = on;
        state->set_brush(brush);
    });
    const auto follow_brush = [state, registry = context.registry] {
        registry->action("brush.round")->setChecked(state->brush().round);
        // At size 1 the smaller command is off and at max_brush_size the larger one is, and a
        // disabled action's key does nothing either.
        registry->action("brush.smaller")->setEnabled(state->brush().size > 1);
        registry->action("brush.larger")->setEnabled(state->brush().size < max_brush_size);
    };
    connect(state, &EditorState::brushChanged, this, follow_brush);
    // Sets the first check mark and enabled states, as no change has been signalled yet.
    follow_brush();
    commands.offer("brush", {"brush.smaller", "brush.larger", "brush.round"});

    // The symmetry: one of five, Y steps through them.
    symmetries = new QActionGroup(this);
    for (int mode = 0; mode < symmetry_count; ++mode) {
        QAction *action = commands.add(symmetry_id(mode), tr(symmetry_commands[mode].text));
        action->setCheckable(true);
        action->setChecked(Symmetry(mode) == state->symmetry());
        symmetries->addAction(action);
        // triggered, not toggled: it comes from the user's choice and not from setChecked(), so
        // follow_symmetry can move the mark without setting the symmetry again.
        connect(action, &QAction::triggered, state, [state, mode] { state->set_symmetry(Symmetry(mode)); });
    }
    // The remainder leads from the last mode back to the first: with five, mode 4 gives 5 % 5 = 0,
    // which is off.
    connect(commands.add("symmetry.next", tr("Next symmetry"), {QKeySequence(Qt::Key_Y)}), &QAction::triggered, state,
            [state] { state->set_symmetry(Symmetry((int(state->symmetry()) + 1) % symmetry_count)); });
    QAction *here = commands.add("symmetry.axes_here", tr("Axes through the current cell"));
    // The current cell is read at the moment of the command; the axes don't follow it when it
    // moves later.
    connect(here, &QAction::triggered, state, [state, selection = context.selection] {
        state->set_axes_cell(to_cell(selection->current()));
    });
    QAction *centre = commands.add("symmetry.axes_centre", tr("Axes through the level's centre"));
    // No cell stands for the level's centre, which is also why this command is enabled only while
    // a cell is set.
    connect(centre, &QAction::triggered, state, [state] { state->set_axes_cell(std::nullopt); });
    const auto follow_symmetry = [this, state, centre, registry = context.registry] {
        // The group is exclusive, so checking one mode clears the mark of the one before.
        registry->action(symmetry_id(int(state->symmetry())))->setChecked(true);
        centre->setEnabled(state->axes_cell().has_value());
        // The status line may be absent, and turning symmetry off is not announced.
        if (this->context.status && state->symmetry() != Symmetry::off)
            this->context.status->say(tr("Symmetry: %1").arg(registry->action(symmetry_id(int(state->symmetry())))->text()));
    };
    // Not called at once like follow_brush: the loop has set the marks already, and a call could
    // put a message in the status line at the start.
    connect(state, &EditorState::symmetryChanged, this, follow_symmetry);
    centre->setEnabled(false);
    QList<QAction *> symmetry_menu = symmetries->actions();
    commands.offer("symmetry", symmetry_menu);
    commands.offer("symmetry", {"symmetry.next", "symmetry.axes_here", "symmetry.axes_centre"});

    // The level's size.
    connect(commands.add("level.resize", tr("Resize level…")), &QAction::triggered, this, &PaintingCommands::resize_command);
    QAction *crop = commands.add("level.crop", tr("Crop to range"));
    connect(crop, &QAction::triggered, this, [this] {
        // Without a range there is nothing to crop to; the enabled state below follows the same
        // test.
        if (!this->context.selection->has_range()) return;
        this->context.document->crop_to(this->context.selection->range());
    });
    // Off until the selection first reports a range.
    crop->setEnabled(false);
    connect(context.selection, &Selection::rangeChanged, crop,
            [crop, selection = context.selection] { crop->setEnabled(selection->has_range()); });
    commands.offer("range", {"level.crop"});
    commands.offer("level", {"level.resize"});

    QAction *reach = commands.add("view.reach", tr("Show reach"), {Qt::CTRL | Qt::Key_R});
    reach->setCheckable(true);
    // The two connections keep the action and the state equal in both directions. The circle ends
    // at the action, which sends toggled only when its mark really changes.
    connect(reach, &QAction::toggled, state, &EditorState::set_reach_shown);
    connect(state, &EditorState::reachShownChanged, reach, &QAction::setChecked);
    commands.offer("view", {"view.reach"});
}

void PaintingCommands::resize_command() {
    LevelDocument *document = context.document;
    ResizeDialog dialog(document->columns(), document->rows(), context.window);
    const int answer = dialog.exec();
    // The focus goes back before the answer is looked at, so Cancel returns it too. The callback
    // is optional, hence the test.
    if (context.take_focus_back) context.take_focus_back();
    if (answer != QDialog::Accepted) return;
    // The dialog is only closed by now, not destroyed, so its choices can still be read.
    document->resize_level(dialog.columns(), dialog.rows(), dialog.anchor(), dialog.fill());
}
