// The edits.
#include "commands/edit_commands.h"

#include "commands/command_registry.h"
#include "commands/dialogs.h"
#include "commands/replace_dialog.h"
#include "document/editor_state.h"
#include "document/level_document.h"
#include "document/range_edits.h"
#include "document/selection.h"
#include "level/shapes.h"
#include "view/glyphs.h"
#include "view/level_render.h"
#include "view/status_line.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QUndoStack>

namespace {

// Makes the editing commands and ties each to its key, its menu place and its work. The changes to
// cells go through RangeEdits, which shares the document, the selection and the editor's state
// with this class; the handlers here supply the element, the step's name or the clipboard text,
// and turn the outcome into a status message. Edits that can fail run inside run_guarded, so an
// error ends in the box. Result variables are set beforehand to a value that prints nothing, so a
// failed edit is not reported twice.
QString step(const char *text) { return QCoreApplication::translate("UndoStep", text); }

} // namespace

EditCommands::EditCommands(const CommandContext &context, QObject *parent)
    : QObject(parent), context(context), edits(context.document, context.selection, context.state) {
    CommandRegistry &commands = *context.registry;
    LevelDocument *document = context.document;
    // Undo and Redo name the step they would take back or do again.
    QUndoStack *history = document->undo_stack();
    // The undo stack makes these two itself and keeps their text and enabled state up to date, so
    // they are adopted and not added. Icon and keys are set afterwards, since adopt leaves both
    // alone.
    QAction *undo = commands.adopt("edit.undo", history->createUndoAction(context.window, tr("Undo")));
    QAction *redo = commands.adopt("edit.redo", history->createRedoAction(context.window, tr("Redo")));
    undo->setIcon(glyph_icon("undo"));
    // A standard key stands for the platform's whole list of shortcuts, not for one combination.
    undo->setShortcuts(QKeySequence::Undo);
    redo->setIcon(glyph_icon("redo"));
    redo->setShortcuts(QKeySequence::Redo);

    // Return and Enter are two keys to Qt, the second being the keypad's. Inside the lambda,
    // this->context means the member; a plain context would name the constructor's parameter,
    // which is not captured.
    connect(commands.add("range.fill", tr("Fill"), {Qt::Key_Return, Qt::Key_Enter}), &QAction::triggered, this,
            [this] { fill_range(this->context.state->element(), step(QT_TRANSLATE_NOOP("UndoStep", "Fill"))); });
    // The step a Ctrl+click makes, from the keyboard: the current cell's whole region.
    connect(commands.add("range.flood", tr("Fill region"), {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}),
            &QAction::triggered, this, [this] {
                run_guarded(this->context.window, [&] { edits.flood(this->context.state->element()); });
            });
    // Clearing is a fill with the code '.', under a step name of its own, so Undo can say "Clear"
    // and not "Fill".
    connect(commands.add("range.clear", tr("Clear"), {Qt::Key_Delete, Qt::Key_Backspace}, glyph_icon("eraser")),
            &QAction::triggered, this, [this] { fill_range('.', step(QT_TRANSLATE_NOOP("UndoStep", "Clear"))); });
    connect(commands.add("range.cut", tr("Cut"), QKeySequence::keyBindings(QKeySequence::Cut)), &QAction::triggered, this,
            [this] {
                // The copy must come first: after the fill the range holds only '.', and that is
                // what the clipboard would get.
                copy_range();
                fill_range('.', step(QT_TRANSLATE_NOOP("UndoStep", "Cut")));
            });
    connect(commands.add("range.copy", tr("Copy"), QKeySequence::keyBindings(QKeySequence::Copy)), &QAction::triggered,
            this, &EditCommands::copy_range);
    connect(commands.add("range.paste", tr("Paste"), QKeySequence::keyBindings(QKeySequence::Paste)), &QAction::triggered,
            this, &EditCommands::paste_text);
    connect(commands.add("range.select_all", tr("Select all"), QKeySequence::keyBindings(QKeySequence::SelectAll)),
            &QAction::triggered, this, [this] { edits.select_all(); });
    // The outer lambda may hold commands by reference because it runs only within this
    // constructor. The inner one outlives it, so it copies how.
    const auto transform_action = [this, &commands](const char *id, const QString &text, QKeyCombination key, Transform how) {
        connect(commands.add(id, text, {key}), &QAction::triggered, this, [this, how] { transform_command(how); });
    };
    transform_action("range.transpose", tr("Transpose"), Qt::CTRL | Qt::SHIFT | Qt::Key_T, Transform::transpose);
    transform_action("range.mirror_left_right", tr("Mirror left to right"), Qt::CTRL | Qt::SHIFT | Qt::Key_H,
                     Transform::mirror_left_right);
    transform_action("range.mirror_top_bottom", tr("Mirror top to bottom"), Qt::CTRL | Qt::SHIFT | Qt::Key_V,
                     Transform::mirror_top_bottom);
    transform_action("range.rotate", tr("Rotate clockwise"), Qt::CTRL | Qt::SHIFT | Qt::Key_R, Transform::rotate_clockwise);
    connect(commands.add("range.replace", tr("Replace…"), {Qt::CTRL | Qt::Key_H}), &QAction::triggered, this,
            &EditCommands::replace_command);
    connect(commands.add("range.pick", tr("Pick the element"), {Qt::Key_I}), &QAction::triggered, this,
            [this] { pick_at(this->context.selection->current()); });
    // Stands at the end because offer looks the ids up at once and leaves out those not yet added.
    commands.offer("history", {"edit.undo", "edit.redo"});
    commands.offer("range", {"range.fill", "range.flood", "range.clear", "range.cut", "range.copy", "range.paste"});
    commands.offer("transform", {"range.transpose", "range.mirror_left_right", "range.mirror_top_bottom", "range.rotate"});
    commands.offer("pick", {"range.pick"});
}

void EditCommands::fill_range(char code, const QString &step_text) {
    run_guarded(context.window, [&] { edits.fill(code, step_text); });
}

void EditCommands::copy_range() {
    QGuiApplication::clipboard()->setText(edits.copy());
}

void EditCommands::paste_text() {
    // A character that is no element: the error box, and no cell changes.
    RangeEdits::Pasted pasted = RangeEdits::Pasted::nothing;
    // If paste throws, pasted is still nothing, so the line about the edge doesn't follow the
    // error box.
    run_guarded(context.window, [&] { pasted = edits.paste(QGuiApplication::clipboard()->text()); });
    if (pasted == RangeEdits::Pasted::cut_at_edge) context.status->say(tr("The paste was cut at the level's edge."));
}

void EditCommands::transform_command(Transform how) {
    // Starts as done for the same reason: after an exception no talk of a square range should
    // follow. Only a refusal by transform itself sets done to false, and refused then holds the
    // range's size, so a range 3 wide and 5 high is reported as 3 × 5.
    RangeEdits::Turned turned{true, {}};
    run_guarded(context.window, [&] { turned = edits.transform(how); });
    if (!turned.done)
        context.status->say(tr("Only a square range can be transposed or turned; this one is %1 × %2.")
                                .arg(turned.refused.width())
                                .arg(turned.refused.height()));
}

void EditCommands::replace_command() {
    LevelDocument *document = context.document;
    const QPoint at = context.selection->current();
    // The dialog opens with the code of the current cell and the element in use, so the likely
    // replacement needs no typing.
    ReplaceDialog dialog(document->cell(at.x(), at.y()), context.state->element(), context.window);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The keyboard goes back to the grid on both answers, and before an error box can open.
    context.take_focus_back();
    if (!accepted) return;
    int changed = 0;
    // The dialog object still exists after it closes, so its choices can be read here. A count of
    // 0 is a success with its own message, unlike a failure, which returns.
    if (!run_guarded(context.window, [&] { changed = edits.replace(dialog.from(), dialog.to()); })) return;
    context.status->say(changed ? tr("%n cells changed.", nullptr, changed) : tr("No cell changed."));
}

// Takes a cell from the caller, so it isn't tied to the selection. A cell without an element
// leaves the current element as it was.
void EditCommands::pick_at(QPoint cell) {
    const Element *element = picked_element(context.document->level(), to_cell(cell));
    if (!element) {
        const char code = context.document->cell(cell.x(), cell.y());
        // Through uchar a byte such as 0xe9 becomes the character U+00E9; as a signed char it
        // would be negative and give another character.
        context.status->say(
            tr("«%1» at %2, %3 is no element: nothing was picked.").arg(QChar(uchar(code))).arg(cell.x()).arg(cell.y()));
        return;
    }
    context.state->set_element(element->code); // the buttons follow
}
