// The view's commands.
#include "commands/view_commands.h"

#include "commands/command_registry.h"
#include "view/glyphs.h"
#include "view/level_grid.h"
#include "view/level_render.h"

#include <QAction>

ViewCommands::ViewCommands(const CommandContext &context, QObject *parent) : QObject(parent) {
    CommandRegistry &commands = *context.registry;
    LevelGrid *grid = context.grid;
    // Its own glyph: the hero's would read as the hero's button.
    QAction *pictures = commands.add("view.pictures", tr("Pictures"), {Qt::CTRL | Qt::Key_P}, glyph_icon("pictures"));
    pictures->setCheckable(true);
    connect(pictures, &QAction::toggled, grid, &LevelGrid::set_pictures);
    auto keys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    keys << QKeySequence(Qt::CTRL | Qt::Key_Equal); // where + needs Shift
    connect(commands.add("view.zoom_in", tr("Zoom in"), keys), &QAction::triggered, grid, [grid] { grid->zoom_by(1); });
    connect(commands.add("view.zoom_out", tr("Zoom out"), QKeySequence::keyBindings(QKeySequence::ZoomOut)),
            &QAction::triggered, grid, [grid] { grid->zoom_by(-1); });
    connect(commands.add("view.actual_size", tr("Actual size"), {Qt::CTRL | Qt::Key_0}), &QAction::triggered, grid,
            [grid] { grid->zoom_to(LevelGrid::designed_cell_size); });
    connect(commands.add("view.fit", tr("Fit"), {Qt::CTRL | Qt::Key_9}), &QAction::triggered, grid,
            [grid] { grid->zoom_to(grid->fit_cell_size()); });
    // The problems list under the grid: the window shows and hides it as this is checked.
    commands.add("view.problems", tr("Problems"), {Qt::CTRL | Qt::SHIFT | Qt::Key_P})->setCheckable(true);
    // The undo steps by name, beside the grid: the window makes it when first shown.
    commands.add("view.history", tr("History"), {Qt::CTRL | Qt::SHIFT | Qt::Key_Y})->setCheckable(true);
    commands.offer("view", {"view.pictures"});
    commands.offer("zoom", {"view.zoom_in", "view.zoom_out", "view.actual_size", "view.fit"});
    commands.offer("panels", {"view.problems", "view.history"});
}
