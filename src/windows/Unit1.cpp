// The editor window: the designed layout, its parts wired to the level, the
// command sets and the tools; the designed handlers as thin calls.
#include "windows/Unit1.h"

#include "commands/change_commands.h"
#include "commands/command_registry.h"
#include "commands/dialogs.h"
#include "commands/edit_commands.h"
#include "commands/file_commands.h"
#include "commands/game_commands.h"
#include "commands/generate_commands.h"
#include "commands/painting_commands.h"
#include "commands/palette_commands.h"
#include "commands/view_commands.h"
#include "document/change_marks.h"
#include "document/editor_state.h"
#include "document/file_watch.h"
#include "document/level_document.h"
#include "document/open_levels.h"
#include "document/recovery.h"
#include "document/selection.h"
#include "tools/paint.h"
#include "tools/tool_set.h"
#include "view/accessible_grid.h"
#include "view/game_panel.h"
#include "view/glyphs.h"
#include "view/level_grid.h"
#include "view/level_render.h"
#include "view/problems_list.h"
#include "view/status_line.h"
#include "windows/change_bar.h"
#include "windows/new_level.h"
#include "windows/command_finder.h"
#include "windows/tool_bar.h"
#include "windows/windows.h"
#include "ui_Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QUndoView>
#include <QVBoxLayout>
#include <array>

TFormMain *FormMain = nullptr;
char current_element = 'w';

namespace {

// The designed element buttons and their handlers, in the one element table's order.
struct ElementButton {
    char code;
    QToolButton *TFormMain::*button;
    void (TFormMain::*click)();
};
constexpr std::array<ElementButton, elements.size()> element_buttons{{
    {'w', &TFormMain::ToolButton_WALL, &TFormMain::ToolButton_WALLClick},
    {'p', &TFormMain::ToolButton_Nibblor, &TFormMain::ToolButton_NibblorClick},
    {'b', &TFormMain::ToolButton_bad_man, &TFormMain::ToolButton_bad_manClick},
    {'c', &TFormMain::ToolButton_coin, &TFormMain::ToolButton_coinClick},
    {'.', &TFormMain::ToolButton_clear, &TFormMain::ToolButton_clearClick},
}};

// The one local file a drag brings, or nothing: several files, a folder or
// anything that is not a local file will not drop.
QString dropped_file(const QMimeData *data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile()) return {};
    const QString path = data->urls().constFirst().toLocalFile();
    return QFileInfo(path).isDir() ? QString() : path;
}

// Enter and every move of a drag: the cursor shows whether it will drop.
void answer_drag(QDragMoveEvent *event) {
    if (!dropped_file(event->mimeData()).isEmpty()) event->acceptProposedAction();
    else event->ignore();
}

} // namespace

// Made in this order after the level, and gone in the reverse order before
// it: nothing that acts on the level outlives it.
struct TFormMain::Parts {
    Parts(TFormMain *window, OpenLevels &levels);

    OpenLevels::Lease level;
    Selection selection;
    EditorState state;
    ChangeMarks changes;
    ToolSet tools;
    CommandRegistry registry;
    CommandContext context;
    FileCommands files;
    EditCommands edits;
    ViewCommands view;
    ChangeCommands change;
    GameCommands game;
    PaletteCommands palette;
    PaintingCommands painting;
    GenerateCommands generate;
};

TFormMain::Parts::Parts(TFormMain *window, OpenLevels &levels)
    : level(levels), selection(level.document()), changes(level.document()),
      tools(ToolContext{level.document(), &selection, &state, [window] { return window->StringGrid->shown_cells(); }}),
      registry(window),
      context{window, &registry, level.document(), &selection, &state, &levels.settings, window->StringGrid,
              window->StatusLine1, [window] { window->take_focus_back(); }},
      files(context, level.recovery(),
            FileCommands::Windows{[](const QString &path) { open_in_window(path); }, &show_level_set,
                                  [window](const QString &path) { return shown_elsewhere(window, path); },
                                  [window] { ask_new_level(window); }, &quit_all}),
      edits(context), view(context), change(context, &changes),
      game(context, &files, [window] { return window->make_game_panel(); }), palette(context, &tools),
      painting(context), generate(context) {}

TFormMain::TFormMain(QWidget *parent, OpenLevels *levels)
    : QWidget(parent), settings((levels ? levels : &OpenLevels::program())->settings),
      open_levels(levels ? levels : &OpenLevels::program()), ui(std::make_unique<Ui::TFormMain>()) {
    Q_INIT_RESOURCE(resources);
    install_accessibility();
    hear_as(this, Heard::frame); // named by its title
    ui->setupUi(this);
    ToolBar1 = ui->ToolBar1;
    hear_as(ToolBar1, Heard::tool_bar);
    ToolButton_new = ui->ToolButton_new;
    ToolButton_open = ui->ToolButton_open;
    ToolButton_save = ui->ToolButton_save;
    ToolButton_WALL = ui->ToolButton_WALL;
    ToolButton_Nibblor = ui->ToolButton_Nibblor;
    ToolButton_bad_man = ui->ToolButton_bad_man;
    ToolButton_coin = ui->ToolButton_coin;
    ToolButton_clear = ui->ToolButton_clear;
    for (const ElementButton &element : element_buttons) hear_as(this->*element.button, Heard::radio_button);
    ToolButton_undo = ui->ToolButton_undo;
    ToolButton_redo = ui->ToolButton_redo;
    StringGrid = ui->StringGrid;
    StatusLine1 = ui->StatusLine1;

    parts = std::make_unique<Parts>(this, *open_levels);
    LevelDocument *level = document();
    StringGrid->show_level(level, &parts->selection);
    StringGrid->set_change_marks(&parts->changes);
    // The grid's gestures go to the active tool, whose preview it draws.
    ToolSet &tools = parts->tools;
    StringGrid->set_gestures(tools.active(), tools.active());
    connect(&tools, &ToolSet::activeChanged, StringGrid, [this](Tool *tool) { StringGrid->set_gestures(tool, tool); });
    connect(&tools, &ToolSet::overlayShifted, StringGrid, &LevelGrid::shift_cells);
    connect(&tools, &ToolSet::overlayChanged, StringGrid, &LevelGrid::update_cells);
    connect(StringGrid, &LevelGrid::selectCell, this, &TFormMain::StringGridSelectCell);
    // The symmetry's axes on the grid, where the state puts them on this level.
    const auto show_axes = [this] { StringGrid->set_mirror(state()->mirror(document()->level().area())); };
    connect(&parts->state, &EditorState::symmetryChanged, StringGrid, show_axes);
    connect(level, &LevelDocument::levelReplaced, StringGrid, show_axes);
    connect(level, &LevelDocument::levelTransformed, StringGrid, show_axes);
    connect(&parts->state, &EditorState::reachShownChanged, StringGrid, &LevelGrid::set_reach_shown);
    connect(StringGrid, &LevelGrid::pickRequested, &parts->edits, &EditCommands::pick_at);
    new GridAnnouncer(StringGrid);

    setFont(designed_font());
    move(279, 261); // the layout gives the size; a window's place is set apart
    setBackgroundRole(QPalette::Button);
    show_title();
    connect(level, &LevelDocument::fileNameChanged, this, &TFormMain::show_title);
    connect(level, &LevelDocument::modifiedChanged, this, &QWidget::setWindowModified);
    StatusLine1->setAccessibleName(tr("Status"));
    connect(level, &LevelDocument::historyTrimmed, this, [this] {
        StatusLine1->say(tr("The oldest undo steps were dropped to keep the history under %1 MB.")
                             .arg(LevelDocument::default_history_budget >> 20));
    });

    lay_out_tool_bar();
    lay_out_panels();
    lay_out_menu();
    StatusLine1->watch(StringGrid, level, command("view.pictures"), command("view.problems"));
    StatusLine1->follow(&parts->changes);
    StatusLine1->show_tool(tools.active()->label());
    connect(&tools, &ToolSet::activeChanged, StatusLine1, [this](Tool *tool) { StatusLine1->show_tool(tool->label()); });
    connect(&tools, &ToolSet::labelChanged, StatusLine1, &StatusLine::show_tool);
    connect(&tools, &ToolSet::progressed, StatusLine1, &StatusLine::show_extent);
    connect(&tools, &ToolSet::said, StatusLine1, &StatusLine::say);
    window_made(this);
    watch_file();
    apply_settings();
    fit_on_screen();
    setAcceptDrops(true); // a level file dragged from the file manager
    StringGrid->setFocus();
    FormCreate();
}

TFormMain::~TFormMain() { window_gone(this); }

LevelDocument *TFormMain::document() const { return parts->level.document(); }
Selection *TFormMain::selection() const { return &parts->selection; }
EditorState *TFormMain::state() const { return &parts->state; }
ToolSet *TFormMain::tools() const { return &parts->tools; }
FileWatch *TFormMain::watch() const { return parts->level.watch(); }
RecoveryCopy *TFormMain::recovery() const { return parts->level.recovery(); }
ChangeMarks *TFormMain::changes() const { return &parts->changes; }
FileCommands *TFormMain::files() const { return &parts->files; }
CommandRegistry *TFormMain::commands() const { return &parts->registry; }
QAction *TFormMain::command(const QString &id) const { return parts->registry.action(id); }
GamePanel *TFormMain::game_panel() const { return game; }

void TFormMain::lay_out_tool_bar() {
    ToolBar1->setBackgroundRole(QPalette::Window); // its own colour, not the window's
    colour_tool_bar();
    ToolBar1->setAccessibleName(tr("Tools"));
    // The designed glyphs, by their designed index.
    for (const char *glyph : {"new", "open", "save", "eraser", "coin", "hero", "enemy", "wall", "undo", "redo"})
        ImageList1.append(glyph_icon(glyph));
    QStyle *look = tool_bar_style(this);
    // Push buttons show their command; the element buttons keep their own
    // check state, which release_element_buttons walks: a click triggers the
    // element's command, which calls the designed handler.
    for (auto [button, id] : {std::pair{ToolButton_new, "file.new"}, {ToolButton_open, "file.open"},
                              {ToolButton_save, "file.save"}, {ToolButton_undo, "edit.undo"},
                              {ToolButton_redo, "edit.redo"}}) {
        button->setDefaultAction(command(id));
        reach_by_keyboard(button, command(id));
    }
    for (const ElementButton &element : element_buttons) {
        QToolButton *button = this->*element.button;
        QAction *action = command(PaletteCommands::element_id(element.code));
        button->setIcon(action->icon());
        button->setToolTip(action->toolTip());
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::triggered, this, element.click);
        // Named by its element, as its hint says, not by the hidden caption.
        button->setAccessibleName(action->text());
        reach_by_keyboard(button, action);
    }
    // The element buttons follow the chosen element, however it was chosen.
    connect(&parts->state, &EditorState::elementChanged, this, [this](char code) {
        for (const ElementButton &element : element_buttons)
            if (element.code == code && !(this->*element.button)->isChecked()) choose_element(this->*element.button, code);
    });
    for (QToolButton *button : ToolBar1->findChildren<QToolButton *>()) button->setStyle(look);
    // The tools' radio buttons, after the elements, one for each tool registered.
    tool_column = new ToolColumn(ToolBar1, parts->palette.tool_group()->actions(), look);
    tool_column->setObjectName(QStringLiteral("ToolGroup"));
    tool_column->setAccessibleName(tr("Tool"));
    auto *column = static_cast<QBoxLayout *>(ToolBar1->layout());
    column->insertWidget(column->indexOf(ToolButton_clear) + 1, tool_column);
    // A screen reader meets them where they stand too: before Undo among the bar's children.
    tool_column->stackUnder(ToolButton_undo);
    // Tab reaches them where they stand: after the elements, before Undo.
    QWidget *before = ToolButton_clear;
    QList<QToolButton *> stops = tool_column->buttons();
    stops << tool_column->more();
    for (QToolButton *button : stops) {
        QWidget::setTabOrder(before, button);
        before = button;
    }
    QWidget::setTabOrder(before, ToolButton_undo);
    // The Open button's arrow: other windows and the levels opened last.
    ToolButton_open->setMenu(files()->levels_menu());
    open_menu_by_keys(ToolButton_open);
    ToolButton_open->setPopupMode(QToolButton::MenuButtonPopup);
}

void TFormMain::lay_out_panels() {
    // Above the grid: the bar that says another program changed the file.
    bar = new ChangeBar(this);
    ui->layout_view->insertWidget(0, bar);
    // Under the grid: a heading, then the problems list, hidden until asked for.
    auto *problems_panel = new QWidget(this);
    auto *problems_layout = new QVBoxLayout(problems_panel);
    problems_layout->setContentsMargins(2, 2, 2, 0);
    problems_layout->setSpacing(1);
    auto *problems_heading = new QLabel(tr("Problems of the level"), problems_panel);
    problems = new ProblemsList(document(), problems_panel);
    problems->setAccessibleName(command("view.problems")->text());
    problems_heading->setBuddy(problems);
    problems_layout->addWidget(problems_heading);
    problems_layout->addWidget(problems);
    problems_panel->hide();
    // The grid and the panels under it share the height by a splitter: each
    // panel opens as tall as its content needs, the grid keeps the rest, and
    // the user can move the line between them.
    view_splitter = new QSplitter(Qt::Vertical, this);
    view_splitter->setChildrenCollapsible(false);
    ui->layout_view->replaceWidget(StringGrid, view_splitter);
    view_splitter->addWidget(StringGrid);
    view_splitter->addWidget(problems_panel);
    view_splitter->setStretchFactor(0, 1);
    view_splitter->setStretchFactor(1, 0);
    connect(command("view.problems"), &QAction::toggled, problems_panel, &QWidget::setVisible);
    connect(command("view.history"), &QAction::toggled, this, [this](bool on) {
        if (on || history) history_view()->parentWidget()->setVisible(on);
    });
    connect(problems, &ProblemsList::chosen, this, [this](QPoint cell) {
        // Looked at, not painted: no select-cell event. The keys go on at the cell.
        if (cell.x() >= 0) selection()->set(cell, cell);
        StringGrid->setFocus();
    });
}

QUndoView *TFormMain::history_view() {
    if (!history) { // made when first asked for: most windows never show it
        auto *panel = new QWidget(this);
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(2, 2, 2, 0);
        layout->setSpacing(1);
        auto *heading = new QLabel(tr("Undo history"), panel);
        history = new QUndoView(document()->undo_stack(), panel);
        history->setObjectName(QStringLiteral("HistoryView"));
        history->setEmptyLabel(tr("The level as it began"));
        history->setAccessibleName(command("view.history")->text());
        heading->setBuddy(history);
        layout->addWidget(heading);
        layout->addWidget(history);
        view_splitter->addWidget(panel);
        view_splitter->setStretchFactor(view_splitter->indexOf(panel), 0);
    }
    return history;
}

GamePanel *TFormMain::make_game_panel() {
    if (!game) { // made when first needed: most windows never run the game
        game = new GamePanel(this);
        view_splitter->addWidget(game);
        view_splitter->setStretchFactor(view_splitter->indexOf(game), 0);
        connect(game->hide_button, &QPushButton::clicked, this, &TFormMain::take_focus_back);
    }
    return game;
}

void TFormMain::lay_out_menu() {
    // The grid's menu: a right click on a cell, or the menu key; its submenus by area.
    // Each place holds what the command sets offer there, in their order.
    const CommandRegistry &registry = parts->registry;
    const auto line = [this] {
        auto *separator = new QAction(this);
        separator->setSeparator(true);
        return separator;
    };
    const auto submenu = [this, &registry, &line](const QString &title, std::initializer_list<const char *> places) {
        auto *menu = new QMenu(title, this);
        for (const char *place : places) {
            if (!menu->isEmpty()) menu->addAction(line());
            menu->addActions(registry.offered(place));
        }
        return menu->menuAction();
    };
    // The tools, and what the drawing tools share: their brush and symmetry.
    QAction *tool_menu = submenu(tr("Tool"), {"tools", "pick"});
    tool_menu->menu()->addAction(line());
    tool_menu->menu()->addActions({submenu(tr("Brush"), {"brush"}), submenu(tr("Symmetry"), {"symmetry"})});
    QList<QAction *> menu;
    menu << registry.offered("history") << line() << tool_menu << registry.offered("range")
         << line() << registry.offered("transform") << registry.offered("level") << line() << registry.offered("view") << submenu(tr("Zoom"), {"zoom"})
         << registry.offered("panels") << submenu(tr("Changes"), {"changes"}) << registry.offered("conflicts") << line()
         << registry.offered("output") << submenu(tr("The game"), {"game"}) << files()->levels_menu()->menuAction();
    StringGrid->addActions(menu); // the grid opens them where the click or the current cell is
    connect(parts->registry.add("window.find_command", tr("Find a command…"), {Qt::CTRL | Qt::SHIFT | Qt::Key_A}),
            &QAction::triggered, this, &TFormMain::find_command);
}

QHash<QAction *, QString> TFormMain::command_places() const {
    QHash<QAction *, QString> places;
    const auto add = [&places](QAction *action, const QString &place) {
        QString &at = places[action];
        if (!at.contains(place)) at += (at.isEmpty() ? QString() : QStringLiteral(", ")) + place;
    };
    for (QToolButton *button : ToolBar1->findChildren<QToolButton *>()) {
        if (button->defaultAction()) add(button->defaultAction(), tr("tool bar"));
        if (button->menu() && button == tool_column->more())
            for (QAction *held : button->menu()->actions()) add(held, tr("tool bar"));
    }
    const std::function<void(const QList<QAction *> &, const QString &)> walk = [&](const QList<QAction *> &entries,
                                                                                   const QString &path) {
        for (QAction *entry : entries) {
            if (entry->isSeparator()) continue;
            if (entry->menu()) walk(entry->menu()->actions(), path + QStringLiteral(" › ") + entry->menu()->title().remove('&'));
            else add(entry, path);
        }
    };
    walk(StringGrid->actions(), tr("grid's menu"));
    return places;
}

void TFormMain::find_command() {
    QList<QAction *> all;
    for (const QString &id : parts->registry.ids())
        if (id != QLatin1String("window.find_command")) all << command(id);
    // Made when first asked for, kept: the next opening only orders and filters its items.
    if (!finder) finder = new CommandFinder(all, command_places(), &used_commands, this);
    else finder->reopen();
    finder->exec();
    take_focus_back();
    if (QAction *chosen = finder->chosen()) chosen->trigger();
}

void TFormMain::watch_file() {
    FileWatch *watching = watch();
    LevelDocument *level = document();
    const auto file_name = [level] { return QFileInfo(level->file_name()).fileName(); };
    connect(watching, &FileWatch::reloaded, this, [this, file_name] {
        bar->hide();
        StatusLine1->say(tr("«%1» was changed by another program and has been read again.").arg(file_name()));
    });
    connect(watching, &FileWatch::changed, bar, [this] { bar->say(tr("The file was changed by another program."), true); });
    connect(watching, &FileWatch::emptied, bar, [this] {
        bar->say(tr("Another program emptied the file or cut it short. Reload it, or keep your level."), true);
    });
    connect(watching, &FileWatch::gone, bar, [this] {
        bar->say(tr("The file was deleted or moved away by another program. Save to keep the level."), false, true);
    });
    connect(watching, &FileWatch::reloadFailed, bar, [this](const QString &text) {
        bar->say(tr("The file was changed by another program and cannot be read: %1").arg(text), true);
    });
    connect(level, &LevelDocument::conflictsStale, this, [this](const QString &conflicts) {
        StatusLine1->say(tr("The conflicts kept in «%1» belong to a merge the level no longer holds: they "
                            "are not offered, and the file is left as it is.")
                             .arg(QFileInfo(conflicts).fileName()));
    });
    connect(watching, &FileWatch::cannotWatch, this, [this, file_name] {
        StatusLine1->say(tr("Changes other programs make to «%1» cannot be noticed.").arg(file_name()));
    });
    // A level read or written anew, or another level: the note is out of date.
    connect(level, &LevelDocument::identityChanged, bar, &QWidget::hide);
    connect(level, &LevelDocument::fileNameChanged, bar, &QWidget::hide);
    connect(bar->reload_button, &QPushButton::clicked, this, [this] {
        if (watch()->reload()) bar->hide();
        take_focus_back();
    });
    connect(bar->keep_button, &QPushButton::clicked, this, &TFormMain::take_focus_back);
    connect(bar->save_button, &QPushButton::clicked, this, [this] {
        if (files()->save()) bar->hide();
    });
    // The short sentence fits the designed window; where and why are in its tool tip.
    connect(recovery(), &RecoveryCopy::writeFailed, this, [this](const QString &text, const QString &detail) {
        StatusLine1->say(text);
        StatusLine1->setToolTip(detail);
        StatusLine1->setAccessibleDescription(detail);
    });
}

void TFormMain::fit_on_screen() {
    // The designed place, unless the window would reach off the screen it
    // opens on (a small screen, a large scale factor): then moved the least.
    QScreen *screen = QGuiApplication::screenAt(pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // A window's place is its frame's; the frame is not known before the
    // window is shown, so a usual one is allowed for.
    const QSize frame(8, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
    const QRect outer(pos(), size() + frame);
    const QRect fitted = fitted_on_screen(outer, screen->availableGeometry());
    if (fitted == outer) return;
    resize(fitted.size() - frame);
    move(fitted.topLeft());
}

void TFormMain::place_beside(const TFormMain *from) {
    // A step down and right of it, and further while another window stands exactly there.
    QPoint at = from->pos() + QPoint(24, 24);
    for (int tries = 0; tries < 32; ++tries) {
        const QList<TFormMain *> all = editor_windows();
        if (std::none_of(all.begin(), all.end(), [&](TFormMain *w) { return w != this && w->isVisible() && w->pos() == at; }))
            break;
        at += QPoint(24, 24);
    }
    move(at);
    fit_on_screen();
    setWindowIcon(from->windowIcon());
}

void TFormMain::apply_settings() {
    // The first window reads them; the others take what it holds now.
    if (open_levels->levels().size() == 1) settings = read_settings();
    if (settings.window_size.isValid()) resize(settings.window_size);
    if (settings.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    command("view.pictures")->setChecked(settings.pictures);
    StringGrid->zoom_to(settings.cell_size);
    // A tool this editor has none of (an older or newer editor's): Paint, as at the first start.
    if (QAction *tool = command(PaletteCommands::tool_id(settings.tool))) tool->trigger();
    else command(PaletteCommands::tool_id(QStringLiteral("paint")))->trigger();
    state()->set_brush({settings.brush_size, settings.brush_round});
    state()->set_symmetry(Symmetry(settings.symmetry));
    state()->set_reach_shown(settings.show_reach);
}

void TFormMain::keep_settings() {
    settings.maximized = isMaximized();
    settings.window_size = isMaximized() ? normalGeometry().size() : size();
    settings.pictures = command("view.pictures")->isChecked();
    settings.cell_size = StringGrid->cell_size();
    settings.tool = state()->tool();
    settings.brush_size = state()->brush().size;
    settings.brush_round = state()->brush().round;
    settings.symmetry = int(state()->symmetry());
    settings.show_reach = state()->reach_shown();
    settings.save_folder = files()->save_folder();
    if (w_h_new_level) settings.new_side = w_h_new_level->SpinEdit1->value();
    write_settings(settings);
}

void TFormMain::FormCreate() {
    state()->set_element('w');
    current_element = 'w';
    // The document starts as the designed 10 by 10 level; every cell empty floor.
    LevelDocument *level = document();
    for (int c = 0; c < level->columns(); ++c)
        for (int r = 0; r < level->rows(); ++r) level->set_cell(c, r, '.');
}

void release_element_buttons(TFormMain *window) {
    QLayout *bar = window->ToolBar1->layout();
    for (int i = 1; i < bar->count(); ++i) {
        auto *button = qobject_cast<QToolButton *>(bar->itemAt(i)->widget());
        if (button && button->isCheckable()) button->setChecked(false);
    }
}

void TFormMain::choose_element(QToolButton *button, char code) {
    release_element_buttons(this);
    button->setChecked(true);
    state()->set_element(code);
}

void TFormMain::ToolButton_newClick() { files()->new_level(); }
void TFormMain::ToolButton_openClick() { files()->open(); }
void TFormMain::ToolButton_saveClick() { files()->save(); }
void TFormMain::ToolButton_WALLClick() { choose_element(ToolButton_WALL, 'w'); }
void TFormMain::ToolButton_NibblorClick() { choose_element(ToolButton_Nibblor, 'p'); }
void TFormMain::ToolButton_bad_manClick() { choose_element(ToolButton_bad_man, 'b'); }
void TFormMain::ToolButton_coinClick() { choose_element(ToolButton_coin, 'c'); }
void TFormMain::ToolButton_clearClick() { choose_element(ToolButton_clear, '.'); }

void TFormMain::StringGridSelectCell(int ACol, int ARow, bool &) {
    run_guarded(this, [&] { tools()->paint()->select_cell(ACol, ARow); });
}

void TFormMain::open_level(const QString &path) { files()->open_level(path); }
void TFormMain::save_level(const QString &chosen) { document()->save(chosen); }
void TFormMain::new_level(int side) { document()->new_level(side); }
void TFormMain::open_named(const QString &path) { files()->open_named(path); }

void TFormMain::take_focus_back() {
    // Without a window manager nobody hands the keyboard back once a dialog closes;
    // the grid's keys and the window's shortcuts must keep working.
    activateWindow();
    StringGrid->setFocus();
}

void TFormMain::show_title() {
    const QString &name = document()->file_name();
    const QString title = window_caption();
    if (!name.isEmpty()) {
        untitled = 0;
        return setWindowTitle(title + " — " + QFileInfo(name).fileName() + "[*]");
    }
    // The first untitled window keeps the designed title; the others are told apart by number.
    if (!untitled) untitled = free_untitled_number(this);
    setWindowTitle(untitled > 1 ? title + " — " + tr("untitled %1").arg(untitled) + "[*]" : title + "[*]");
}

void TFormMain::dragEnterEvent(QDragEnterEvent *event) { answer_drag(event); }
void TFormMain::dragMoveEvent(QDragMoveEvent *event) { answer_drag(event); }

void TFormMain::dropEvent(QDropEvent *event) {
    const QString path = dropped_file(event->mimeData());
    if (path.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    files()->open_at_start(path); // after the drop has ended: an error box must not run inside the drag
}

void TFormMain::colour_tool_bar() {
    QPalette colours = ToolBar1->palette();
    colours.setColor(QPalette::Window, tool_bar_colour(palette()));
    ToolBar1->setPalette(colours);
}

void TFormMain::changeEvent(QEvent *event) {
    // The active window is the one the designed globals speak of.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) window_activated(this);
    if (event->type() == QEvent::PaletteChange) colour_tool_bar();
    QWidget::changeEvent(event);
}

void TFormMain::closeEvent(QCloseEvent *event) {
    if (files()->may_replace_level()) {
        recovery()->discard(); // a clean exit leaves nothing to recover
        keep_settings();
        return event->accept();
    }
    event->ignore();
    take_focus_back();
}
