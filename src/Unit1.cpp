// The editor window: palette, painting, the commands as actions, and the
// new, open and save handlers.
#include "Unit1.h"
#include "file_name.h"

#include "accessible_grid.h"
#include "change_bar.h"
#include "change_marks.h"
#include "file_watch.h"
#include "game_panel.h"
#include "level_document.h"
#include "level_file.h"
#include "level_grid.h"
#include "level_text.h"
#include "new_level.h"
#include "open_levels.h"
#include "level_picture.h"
#include "level_set_window.h"
#include "problems_list.h"
#include "recovery.h"
#include "recovery_dialog.h"
#include "replace_dialog.h"
#include "status_line.h"
#include "tools/paint.h"
#include "tools/select.h"
#include "tools/geometry.h"
#include "tools/shape.h"
#include "ui_Unit1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QDropEvent>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QMimeData>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QScopeGuard>
#include <QStyleOption>
#include <QToolButton>
#include <new>
#include <stdexcept>
#include <optional>

#include <sys/stat.h>

TFormMain *FormMain = nullptr;
char current_element = 'w';

namespace {

const char *const caption = "Редактор уровней для Nibblor";

// A completion list of the dialog's name field can outlive the dialog and
// keep the keyboard: nothing of a closed dialog may stay on screen.
void close_popups(QFileDialog *dialog) {
    for (QCompleter *completer : dialog->findChildren<QCompleter *>()) completer->popup()->hide();
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
}

// Shows a file dialog; the choice, or nothing when the user cancels.
std::optional<QString> execute(QFileDialog *dialog) {
    const bool accepted = dialog->exec() == QDialog::Accepted;
    close_popups(dialog);
    if (!accepted || dialog->selectedFiles().isEmpty()) return {};
    return dialog->selectedFiles().constFirst();
}

// A file dialog shown again after Cancel in its Replace question: in the
// same folder, the name still in it.
void offer_again(QFileDialog *dialog, const QString &chosen) {
    dialog->setDirectory(QFileInfo(chosen).absolutePath());
    dialog->selectFile(QFileInfo(chosen).fileName());
}

// Whether a name holds a regular file (links followed), by its bytes. A
// folder, a pipe or a device is refused at once, with its reason, before
// anything is asked: no question of replacing what cannot be replaced.
bool holds_regular_file(const QString &path) {
    struct stat st {};
    const std::string bytes = name_to_bytes(path);
    if (::stat(bytes.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) throw LevelFileError(LevelFileError::Kind::io, EISDIR, bytes);
    if (!S_ISREG(st.st_mode)) throw LevelFileError(LevelFileError::Kind::not_regular, EACCES, bytes);
    return true;
}

QString level_files_filter() { return TFormMain::tr("Игровой уровень (*.xml)"); }

QFileDialog *make_file_dialog(QWidget *parent, bool saving, const QString &filter) {
    auto *dialog = new QFileDialog(parent);
    // Qt's own dialog on every desktop, so the commands behave the same everywhere.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open takes any name too; a missing file is reported by the command.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setNameFilter(filter);
    return dialog;
}

// Wide enough for a size, a type and a date whole; the name takes the rest.
void widen_columns(QFileDialog *dialog) {
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view) return;
    QHeaderView *header = view->header();
    if (header->count() < 4) return;
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics metrics(view->font());
    header->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("000.0 KiB")) + 24);
    header->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("Изображение PNG")) + 24);
    header->resizeSection(3, metrics.horizontalAdvance(QStringLiteral("22 Dec 2026 22:22:22")) + 24);
}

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

// The first of the families that is installed: a missing one first in the list
// sends the font database on a slow search for look-alikes at every start.
QFont first_installed(const QStringList &families, int pixels) {
    QFont font;
    const auto found = std::find_if(families.begin(), families.end(), QFontDatabase::hasFamily);
    font.setFamilies(found == families.end() ? families : QStringList(found, families.end()));
    font.setPixelSize(pixels);
    return font;
}

// The tool bar's buttons: the chosen element stands out at a glance, filled
// and framed, and the button with the keyboard's focus is framed too. A
// proxy of the desktop's style: a style sheet costs the start-up too much.
class ToolBarStyle : public QProxyStyle {
public:
    // A slim arrow on the Open button: its glyph keeps its size in the narrow bar.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        if (metric == PM_MenuButtonIndicator) return 7;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        if (element == PE_PanelButtonTool && (option->state & State_On)) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::Shadow));
            painter->setBrush(option->palette.color(QPalette::Highlight));
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ToolButton || !(option->state & State_HasFocus)) return;
        painter->save();
        painter->setPen(QPen(option->palette.color(option->state & State_On ? QPalette::Shadow : QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

// Down or Alt+Down on a focused button with a menu opens the menu, as on a
// desktop's combo box: the keyboard reaches the recent levels too.
class MenuKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::AltModifier & ~Qt::KeypadModifier)) return false;
        static_cast<QToolButton *>(watched)->showMenu();
        return true;
    }
};

// Tab reaches the tool bar; Space presses the button that has the focus.
// Every button's description names its key.
void reach_by_keyboard(QToolButton *button, const QAction *action) {
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleDescription(
        TFormMain::tr("Key: %1").arg(action->shortcut().toString(QKeySequence::NativeText)));
}

} // namespace

QFont designed_font() {
    static const QFont font = first_installed({"MS Sans Serif", "DejaVu Sans", "Sans Serif"}, 11);
    return font;
}

TFormMain::TFormMain(QWidget *parent, OpenLevels *open_levels)
    : QWidget(parent), levels(open_levels ? open_levels : &OpenLevels::program()), settings(levels->settings),
      ui(std::make_unique<Ui::TFormMain>()) {
    Q_INIT_RESOURCE(resources);
    install_accessibility();
    ui->setupUi(this);
    ToolBar1 = ui->ToolBar1;
    ToolButton_new = ui->ToolButton_new;
    ToolButton_open = ui->ToolButton_open;
    ToolButton_save = ui->ToolButton_save;
    ToolButton_WALL = ui->ToolButton_WALL;
    ToolButton_Nibblor = ui->ToolButton_Nibblor;
    ToolButton_bad_man = ui->ToolButton_bad_man;
    ToolButton_coin = ui->ToolButton_coin;
    ToolButton_clear = ui->ToolButton_clear;
    ToolButton_undo = ui->ToolButton_undo;
    ToolButton_redo = ui->ToolButton_redo;
    StringGrid = ui->StringGrid;
    StatusLine1 = ui->StatusLine1;

    const OpenLevels::Entry &level = levels->add();
    document = level.document;
    watch = level.watch;
    recovery = level.recovery;
    StringGrid->set_document(document);
    state = new EditorState(this);
    new GridAnnouncer(StringGrid);
    setFont(designed_font());
    move(279, 261); // the layout gives the size; a window's place is set apart
    setBackgroundRole(QPalette::Button);
    ToolBar1->setBackgroundRole(QPalette::Window); // its own colour, not the window's
    QPalette bar = ToolBar1->palette();
    bar.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    ToolBar1->setPalette(bar);
    show_title();
    ToolBar1->setAccessibleName(tr("Tools"));
    StatusLine1->setAccessibleName(tr("Status"));
    connect(document, &LevelDocument::fileNameChanged, this, [this](const QString &name) {
        if (!name.isEmpty()) last_folder = QFileInfo(name).absolutePath();
        show_title();
    });

    for (const char *glyph : {"new", "open", "save", "eraser", "coin", "hero", "enemy", "wall", "undo", "redo"})
        ImageList1.append(glyph_icon(glyph));
    action_new = make_action(tr("New level"), ImageList1[0], QKeySequence::keyBindings(QKeySequence::New),
                             &TFormMain::ToolButton_newClick);
    action_open = make_action(tr("Open level"), ImageList1[1], QKeySequence::keyBindings(QKeySequence::Open),
                              &TFormMain::ToolButton_openClick);
    action_save = make_action(tr("Save level"), ImageList1[2], QKeySequence::keyBindings(QKeySequence::Save),
                              &TFormMain::ToolButton_saveClick);
    action_new_window = make_action(tr("New window"), {}, {Qt::CTRL | Qt::SHIFT | Qt::Key_N}, nullptr);
    connect(action_new_window, &QAction::triggered, this, [] { open_in_window({}); });
    action_open_window = make_action(tr("Open in new window…"), {}, {}, &TFormMain::open_in_new_window);
    action_open_folder = make_action(tr("Open folder…"), {}, {Qt::CTRL | Qt::SHIFT | Qt::Key_O}, &TFormMain::open_folder);
    // The element buttons' hints and glyphs come from the one element table.
    // The designed hint stays; where it names the element otherwise than the
    // problems, the status line and the checker do, their word stands beside it.
    const auto element_action = [this](char code, int key, void (TFormMain::*handler)()) {
        const Element *element = element_of(code);
        QAction *action = make_action(tr(element->hint), glyph_icon(element->glyph),
                                      {QKeySequence(key)}, handler);
        const QString hint = tr(element->hint), name = QCoreApplication::translate("Element", element->name);
        if (hint.compare(name, Qt::CaseInsensitive) != 0) action->setToolTip(QStringLiteral("%1 (%2)").arg(hint, name));
        return action;
    };
    action_wall = element_action('w', Qt::Key_1, &TFormMain::ToolButton_WALLClick);
    action_hero = element_action('p', Qt::Key_2, &TFormMain::ToolButton_NibblorClick);
    action_enemy = element_action('b', Qt::Key_3, &TFormMain::ToolButton_bad_manClick);
    action_coin = element_action('c', Qt::Key_4, &TFormMain::ToolButton_coinClick);
    action_eraser = element_action('.', Qt::Key_5, &TFormMain::ToolButton_clearClick);
    // Undo and Redo name the step they would take back or do again.
    QUndoStack *undo_stack = document->undo_stack();
    action_undo = undo_stack->createUndoAction(this, tr("Undo"));
    action_redo = undo_stack->createRedoAction(this, tr("Redo"));
    for (auto [action, icon, keys] : {std::tuple{action_undo, ImageList1[8], QKeySequence::Undo},
                                      std::tuple{action_redo, ImageList1[9], QKeySequence::Redo}}) {
        action->setIcon(icon);
        action->setShortcuts(keys);
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);
    }
    connect(document, &LevelDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(document, &LevelDocument::historyTrimmed, this, [this] {
        StatusLine1->say(tr("The oldest undo steps were dropped to keep the history under %1 MB.")
                                     .arg(LevelDocument::default_history_budget >> 20));
    });

    // Push buttons show their action; the element buttons keep their own
    // check state, which release_element_buttons walks, and trigger theirs.
    for (auto [button, action] : {std::pair{ToolButton_new, action_new}, {ToolButton_open, action_open},
                                  {ToolButton_save, action_save}, {ToolButton_undo, action_undo},
                                  {ToolButton_redo, action_redo}}) {
        button->setDefaultAction(action);
        reach_by_keyboard(button, action);
    }
    for (auto [button, action] : {std::pair{ToolButton_WALL, action_wall}, {ToolButton_Nibblor, action_hero},
                                  {ToolButton_bad_man, action_enemy}, {ToolButton_coin, action_coin},
                                  {ToolButton_clear, action_eraser}}) {
        button->setIcon(action->icon());
        button->setToolTip(action->toolTip());
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        // Named by its element, as its hint says, not by the hidden caption.
        button->setAccessibleName(action->text());
        reach_by_keyboard(button, action);
    }
    look = new ToolBarStyle;
    look->setParent(this);
    for (QToolButton *button : ToolBar1->findChildren<QToolButton *>()) button->setStyle(look);
    // The view: pictures or letters, and the cell size.
    // Its own glyph: the hero's would read as the hero's button.
    action_pictures = make_action(tr("Pictures"), glyph_icon("pictures"), {Qt::CTRL | Qt::Key_P},
                                  nullptr);
    action_pictures->setCheckable(true);
    connect(action_pictures, &QAction::toggled, StringGrid, &LevelGrid::set_pictures);
    auto keys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    keys << QKeySequence(Qt::CTRL | Qt::Key_Equal); // where + needs Shift
    action_zoom_in = make_action(tr("Zoom in"), {}, keys, nullptr);
    action_zoom_out = make_action(tr("Zoom out"), {}, QKeySequence::keyBindings(QKeySequence::ZoomOut), nullptr);
    action_zoom_reset = make_action(tr("Actual size"), {}, {Qt::CTRL | Qt::Key_0}, nullptr);
    action_fit = make_action(tr("Fit"), {}, {Qt::CTRL | Qt::Key_9}, nullptr);
    connect(action_zoom_in, &QAction::triggered, StringGrid, [this] { StringGrid->zoom_by(1); });
    connect(action_zoom_out, &QAction::triggered, StringGrid, [this] { StringGrid->zoom_by(-1); });
    connect(action_zoom_reset, &QAction::triggered, StringGrid,
            [this] { StringGrid->zoom_to(LevelGrid::designed_cell_size); });
    connect(action_fit, &QAction::triggered, StringGrid, [this] { StringGrid->zoom_to(StringGrid->fit_cell_size()); });

    // The range and the whole level.
    action_fill = make_action(tr("Fill"), {}, {Qt::Key_Return, Qt::Key_Enter}, nullptr);
    action_clear = make_action(tr("Clear"), ImageList1[3], {Qt::Key_Delete, Qt::Key_Backspace}, nullptr);
    action_copy = make_action(tr("Copy"), {}, QKeySequence::keyBindings(QKeySequence::Copy), &TFormMain::copy_range);
    action_cut = make_action(tr("Cut"), {}, QKeySequence::keyBindings(QKeySequence::Cut), nullptr);
    action_paste = make_action(tr("Paste"), {}, QKeySequence::keyBindings(QKeySequence::Paste), &TFormMain::paste_text);
    connect(action_fill, &QAction::triggered, this,
            [this] { fill_range(state->element(), QCoreApplication::translate("UndoStep", "Fill")); });
    // The step a Ctrl+click makes, from the keyboard: the current cell's whole region.
    action_flood = make_action(tr("Fill region"), {}, {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}, nullptr);
    connect(action_flood, &QAction::triggered, this, [this] {
        run_guarded(this, [&] { document->flood(StringGrid->current_cell(), state->element()); });
    });
    connect(action_clear, &QAction::triggered, this,
            [this] { fill_range('.', QCoreApplication::translate("UndoStep", "Clear")); });
    connect(action_cut, &QAction::triggered, this, [this] {
        copy_range();
        fill_range('.', QCoreApplication::translate("UndoStep", "Cut"));
    });
    const auto transform_action = [this](const QString &text, QKeyCombination key, Transform how) {
        QAction *action = make_action(text, {}, {key}, nullptr);
        connect(action, &QAction::triggered, this, [this, how] { transform_command(how); });
        return action;
    };
    action_transpose = transform_action(tr("Transpose"), Qt::CTRL | Qt::SHIFT | Qt::Key_T, Transform::transpose);
    action_mirror_left_right = transform_action(tr("Mirror left to right"), Qt::CTRL | Qt::SHIFT | Qt::Key_H,
                                                Transform::mirror_left_right);
    action_mirror_top_bottom = transform_action(tr("Mirror top to bottom"), Qt::CTRL | Qt::SHIFT | Qt::Key_V,
                                                Transform::mirror_top_bottom);
    action_rotate = transform_action(tr("Rotate clockwise"), Qt::CTRL | Qt::SHIFT | Qt::Key_R,
                                     Transform::rotate_clockwise);

    // The grid's menu: a right click on a cell, or the menu key.
    const auto separator = [this] {
        auto *line = new QAction(this);
        line->setSeparator(true);
        return line;
    };
    // The level's problems: the list under the grid, and the count that shows it.
    action_problems = make_action(tr("Problems"), {}, {Qt::CTRL | Qt::SHIFT | Qt::Key_P}, nullptr);
    action_problems->setCheckable(true);
    // Under the grid: a heading, then the list.
    auto *problems_panel = new QWidget(this);
    auto *problems_layout = new QVBoxLayout(problems_panel);
    problems_layout->setContentsMargins(2, 2, 2, 0);
    problems_layout->setSpacing(1);
    auto *problems_heading = new QLabel(tr("Problems of the level"), problems_panel);
    problems_list = new ProblemsList(document, problems_panel);
    problems_list->setAccessibleName(action_problems->text());
    problems_heading->setBuddy(problems_list);
    problems_layout->addWidget(problems_heading);
    problems_layout->addWidget(problems_list);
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
    connect(action_problems, &QAction::toggled, problems_panel, &QWidget::setVisible);
    connect(problems_list, &ProblemsList::chosen, this, [this](QPoint cell) {
        // Looked at, not painted: no select-cell event. The keys go on at the cell.
        if (cell.x() >= 0) StringGrid->set_current_unpainted(cell, cell);
        StringGrid->setFocus();
    });

    action_export = make_action(tr("Export picture…"), {}, {Qt::CTRL | Qt::Key_E}, &TFormMain::export_picture);
    action_game = make_action(tr("Run the game"), {}, {Qt::Key_F5}, &TFormMain::run_game);
    action_game_command = make_action(tr("Game command…"), {}, {}, nullptr);
    connect(action_game_command, &QAction::triggered, this, [this] {
        set_game_command();
        take_focus_back();
    });

    action_take_theirs = make_action(tr("Take theirs"), {}, {}, nullptr);
    action_keep_ours = make_action(tr("Keep ours"), {}, {}, nullptr);
    connect(action_take_theirs, &QAction::triggered, this, [this] { resolve_conflicts(true); });
    connect(action_keep_ours, &QAction::triggered, this, [this] { resolve_conflicts(false); });
    const auto show_conflict_actions = [this] {
        const bool any = !document->conflicts().empty();
        action_take_theirs->setVisible(any);
        action_keep_ours->setVisible(any);
    };
    show_conflict_actions();
    connect(document, &LevelDocument::problemsChanged, this, show_conflict_actions);
    changes = new ChangeMarks(document, this);
    StringGrid->set_change_marks(changes);
    action_changes = make_action(tr("Changes since the file"), {}, {Qt::CTRL | Qt::Key_D}, nullptr);
    action_changes->setCheckable(true);
    connect(action_changes, &QAction::toggled, changes, &ChangeMarks::set_shown);
    action_compare = make_action(tr("Compare with…"), {}, {}, &TFormMain::compare_with);
    action_next_change = make_action(tr("Next change"), {}, {Qt::Key_F8}, nullptr);
    action_previous_change = make_action(tr("Previous change"), {}, {Qt::SHIFT | Qt::Key_F8}, nullptr);
    connect(action_next_change, &QAction::triggered, this, [this] { go_to_change(true); });
    connect(action_previous_change, &QAction::triggered, this, [this] { go_to_change(false); });
    auto *changes_menu = new QMenu(tr("Changes"), this);
    changes_menu->addActions({action_changes, action_compare, action_next_change, action_previous_change});
    auto *zoom_menu = new QMenu(tr("Zoom"), this);
    zoom_menu->addActions({action_zoom_in, action_zoom_out, action_zoom_reset, action_fit});
    auto *game_menu = new QMenu(tr("The game"), this);
    game_menu->addActions({action_game, action_game_command});
    make_tools();
    auto *tools_menu = new QMenu(tr("Tool"), this);
    tools_menu->addActions(tool_actions->actions());
    tools_menu->addSeparator();
    tools_menu->addAction(action_pick);
    const QList<QAction *> menu = {action_undo,     action_redo,       separator(),
                                   tools_menu->menuAction(),
                                   action_fill,     action_flood,      action_clear,
                                   action_cut,      action_copy,       action_paste,
                                   separator(),     action_transpose,  action_mirror_left_right,
                                   action_mirror_top_bottom, action_rotate, separator(),
                                   action_pictures, zoom_menu->menuAction(), action_problems,
                                   changes_menu->menuAction(),
                                   action_take_theirs, action_keep_ours,
                                   separator(),     action_export,     game_menu->menuAction()};
    StringGrid->addActions(menu); // the grid opens them where the click or the current cell is
    StatusLine1->watch(StringGrid, document, action_pictures, action_problems);
    StatusLine1->follow(state);
    StatusLine1->follow(changes);
    connect(state, &EditorState::said, this, [this](const QString &text) { StatusLine1->say(text); });

    watch_file();
    // Other windows and the levels opened or saved last: on the Open button and in the grid's menu.
    recent_menu = new QMenu(tr("Levels"), this);
    connect(recent_menu, &QMenu::aboutToShow, this, &TFormMain::show_recent);
    recent_menu->setToolTipsVisible(true); // each level's full path
    ToolButton_open->setMenu(recent_menu);
    ToolButton_open->installEventFilter(new MenuKeys(ToolButton_open));
    ToolButton_open->setPopupMode(QToolButton::MenuButtonPopup);
    StringGrid->addAction(recent_menu->menuAction());
    connect(document, &LevelDocument::identityChanged, this, [this] {
        if (document->file_name().isEmpty()) return;
        settings.recent = with_recent(settings.recent, document->file_name());
        write_settings(settings); // the list outlives a crash
    });
    apply_settings();
    fit_on_screen();
    setAcceptDrops(true); // a level file dragged from the file manager
    connect(StringGrid, &LevelGrid::selectCell, this, &TFormMain::StringGridSelectCell);
    StringGrid->setFocus();
    FormCreate();
}

TFormMain::~TFormMain() {
    if (w_h_new_level && w_h_new_level->parent() == this) w_h_new_level = nullptr; // it goes with this window
    // The views and tools go before the level they show.
    while (!children().isEmpty()) delete children().constFirst();
    levels->remove(document);
    if (FormMain == this) {
        FormMain = nullptr;
        for (TFormMain *other : editor_windows())
            if (other != this) FormMain = other;
    }
}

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
        if (window->document == document) return window;
    return nullptr;
}

TFormMain *open_in_window(const QString &path) {
    OpenLevels &levels = FormMain ? *FormMain->levels : OpenLevels::program();
    if (!path.isEmpty())
        if (TFormMain *window = window_of(levels.find(path))) {
            bring_forward(window);
            window->watch->look_now(); // asked for again: a merge may have changed it or its conflicts
            return window;
        }
    const TFormMain *from = FormMain;
    TFormMain *window = nullptr;
    // The first window, kept unshown while only level sets were asked for at
    // start, takes the first level wanted.
    if (from && !from->isVisible() && from->document->file_name().isEmpty() && !from->document->is_modified()) {
        window = FormMain;
    } else {
        window = new TFormMain(nullptr, &levels);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A step down and to the right of the window it was asked from, so both are seen.
        if (from && from->isVisible()) {
            window->move(from->pos() + QPoint(24, 24));
            window->fit_on_screen();
            window->setWindowIcon(from->windowIcon());
        }
    }
    window->show();
    window->activateWindow();
    if (path.isEmpty()) return window;
    window->open_name = path;
    if (run_guarded(window, [&] { window->open_level(path); })) return window;
    window->close(); // nothing to show: the error was said
    return nullptr;
}

void TFormMain::watch_file() {
    change_bar = new ChangeBar(this);
    ui->layout_view->insertWidget(0, change_bar);
    const auto file_name = [this] { return QFileInfo(document->file_name()).fileName(); };
    connect(watch, &FileWatch::reloaded, this, [this, file_name] {
        change_bar->hide();
        StatusLine1->say(tr("«%1» was changed by another program and has been read again.").arg(file_name()));
    });
    connect(watch, &FileWatch::changed, change_bar,
            [this] { change_bar->say(tr("The file was changed by another program."), true); });
    connect(watch, &FileWatch::emptied, change_bar, [this] {
        change_bar->say(tr("Another program emptied the file or cut it short. Reload it, or keep your level."), true);
    });
    connect(watch, &FileWatch::gone, change_bar, [this] {
        change_bar->say(tr("The file was deleted or moved away by another program. Save to keep the level."), false,
                        true);
    });
    connect(watch, &FileWatch::reloadFailed, change_bar, [this](const QString &text) {
        change_bar->say(tr("The file was changed by another program and cannot be read: %1").arg(text), true);
    });
    connect(document, &LevelDocument::conflictsStale, this, [this](const QString &conflicts) {
        StatusLine1->say(tr("The conflicts kept in «%1» belong to a merge the level no longer holds: they "
                                    "are not offered, and the file is left as it is.")
                                     .arg(QFileInfo(conflicts).fileName()));
    });
    connect(watch, &FileWatch::cannotWatch, this, [this, file_name] {
        StatusLine1->say(tr("Changes other programs make to «%1» cannot be noticed.").arg(file_name()));
    });
    // A level read or written anew, or another level: the note is out of date.
    connect(document, &LevelDocument::identityChanged, change_bar, &QWidget::hide);
    connect(document, &LevelDocument::fileNameChanged, change_bar, &QWidget::hide);
    connect(change_bar->reload_button, &QPushButton::clicked, this, [this] {
        if (watch->reload()) change_bar->hide();
        take_focus_back();
    });
    connect(change_bar->keep_button, &QPushButton::clicked, this, &TFormMain::take_focus_back);
    connect(change_bar->save_button, &QPushButton::clicked, this, [this] {
        if (save_command()) change_bar->hide();
    });

    // The short sentence fits the designed window; where and why are in its tool tip.
    connect(recovery, &RecoveryCopy::writeFailed, this, [this](const QString &text, const QString &detail) {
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

void TFormMain::apply_settings() {
    // The first window reads them; the others take what it holds now.
    if (levels->levels().size() == 1) settings = read_settings();
    if (settings.window_size.isValid()) resize(settings.window_size);
    if (settings.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    action_pictures->setChecked(settings.pictures);
    StringGrid->zoom_to(settings.cell_size);
    action_tools[std::size_t(tool_of_key(settings.tool))]->trigger();
    if (!settings.save_folder.isEmpty()) last_folder = settings.save_folder;
}

void TFormMain::keep_settings() {
    settings.maximized = isMaximized();
    settings.window_size = isMaximized() ? normalGeometry().size() : size();
    settings.pictures = action_pictures->isChecked();
    settings.cell_size = StringGrid->cell_size();
    settings.tool = tool_key(state->tool_kind());
    settings.save_folder = last_folder;
    if (w_h_new_level) settings.new_side = w_h_new_level->SpinEdit1->value();
    write_settings(settings);
}

void TFormMain::show_recent() {
    recent_menu->clear();
    // Beside Open: the other ways to open, then the levels opened last.
    recent_menu->addAction(action_new_window);
    recent_menu->addAction(action_open_window);
    recent_menu->addAction(action_open_folder);
    recent_menu->addSeparator();
    for (const QString &path : std::as_const(settings.recent)) {
        QAction *entry = recent_menu->addAction(QFileInfo(path).fileName());
        entry->setToolTip(path);
        entry->setStatusTip(path);
        connect(entry, &QAction::triggered, this, [this, path] { open_recent(path); });
    }
    if (settings.recent.isEmpty()) recent_menu->addAction(tr("No recent levels"))->setEnabled(false);
}

void TFormMain::open_recent(const QString &path) {
    if (!QFileInfo::exists(path)) {
        settings.recent.removeAll(path);
        write_settings(settings);
        StatusLine1->say(
            tr("«%1» no longer exists and is taken off the recent levels.").arg(QFileInfo(path).fileName()));
        return take_focus_back();
    }
    open_named(path);
}

std::optional<QString> TFormMain::run_dialog(QFileDialog *dialog) {
    widen_columns(dialog);
    // Large enough for the columns whole, unless the user chose a size.
    if (settings.dialog_size.isValid()) dialog->resize(settings.dialog_size);
    else dialog->resize(std::max(dialog->width(), 860), std::max(dialog->height(), 480));
    const auto chosen = execute(dialog);
    settings.dialog_size = dialog->size();
    return chosen;
}

void TFormMain::start_with(const QStringList &paths) {
    offer_recovered();
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (i == 0 && !QFileInfo(paths[i]).isDir()) open_named(paths[i]);
        else open_in_window_or_set(paths[i]);
}

void TFormMain::offer_recovered() {
    RecoveryScan scan = scan_recovered(recovery->folder_path());
    const auto name_of = [this](const QString &file) {
        return file.isEmpty() ? tr("untitled level") : QFileInfo(file).fileName();
    };
    const auto say_set_aside = [&] {
        if (scan.set_aside.empty()) return;
        const QString folder = QDir::toNativeSeparators(scan.set_aside_folder);
        const QString text =
            scan.set_aside.size() == 1
                ? tr("The recovery copy of «%1» cannot be used (%2) and was set aside in %3.")
                      .arg(name_of(scan.set_aside.front().file_name), scan.set_aside.front().reason, folder)
                : tr("%n recovery copies cannot be used and were set aside in %1.", nullptr, int(scan.set_aside.size()))
                      .arg(folder);
        StatusLine1->say(text);
        StatusLine1->setToolTip(text);
    };
    std::vector<RecoveredLevel> &found = scan.found;
    // Each copy as it can be told apart from the others, however many are
    // untitled: its size, what is painted, and when it was last changed.
    const auto details = [this](const RecoveredLevel &copy) {
        // To the second: two copies left in one minute are told apart too.
        const QLocale locale;
        QString time = locale.timeFormat(QLocale::ShortFormat);
        if (!time.contains(QLatin1String("ss"))) time.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
        const QString when = locale.toString(copy.edited, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + time);
        if (copy.looks.painted < 0) return tr("last changed %1").arg(when);
        return tr("%1 × %2, %3, last changed %4")
            .arg(copy.looks.columns)
            .arg(copy.looks.rows)
            .arg(tr("%n cells painted", nullptr, copy.looks.painted), when);
    };
    QList<int> chosen;
    bool discard_rest = false;
    if (found.size() == 1) {
        QMessageBox box(QMessageBox::Question, tr(caption),
                        tr("Unsaved changes to «%1» (%2) were recovered. Restore them?")
                            .arg(name_of(found[0].file_name), details(found[0])),
                        QMessageBox::NoButton, this);
        QPushButton *restore = box.addButton(tr("&Restore"), QMessageBox::AcceptRole);
        QAbstractButton *discard = box.addButton(QMessageBox::Discard);
        discard->setText(tr("&Discard the copy"));
        QPushButton *later = box.addButton(tr("&Later"), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        box.setEscapeButton(later); // the copy waits for the next start
        box.exec();
        if (box.clickedButton() == restore) chosen = {0};
        else if (box.clickedButton() == discard) discard_rest = true;
    } else if (found.size() > 1) {
        QStringList entries;
        for (const RecoveredLevel &copy : found) entries << tr("«%1», %2").arg(name_of(copy.file_name), details(copy));
        RecoveredDialog dialog(entries, this);
        dialog.exec();
        if (dialog.answer() == RecoveredDialog::restore) chosen = dialog.chosen();
        discard_rest = dialog.answer() == RecoveredDialog::discard_all;
    }
    // Each into a window of its own: this one first, while it holds nothing.
    bool here = !document->is_modified() && document->file_name().isEmpty();
    for (const int row : std::as_const(chosen)) {
        RecoveredLevel &copy = found[std::size_t(row)];
        QString why;
        std::optional<Level> level = copy.load(why);
        if (!level) {
            scan.set_aside_folder = set_aside(copy);
            scan.set_aside.push_back({copy.file_name, why});
            continue;
        }
        TFormMain *window = here ? this : open_in_window({});
        here = false;
        // The copy stays on disk as that editor window's own until its next copy replaces it.
        window->recovery->adopt(copy);
        window->document->restore(std::move(*level), copy.file_name, copy.identity);
        window->StringGrid->reset_current();
        if (!window->isVisible()) { // the first window, unshown while only level sets were asked for
            window->show();
            window->activateWindow();
        }
    }
    if (discard_rest)
        for (const RecoveredLevel &copy : found) copy.remove();
    say_set_aside();
    take_focus_back();
}

QAction *TFormMain::make_action(const QString &text, const QIcon &icon, const QList<QKeySequence> &keys,
                                void (TFormMain::*handler)()) {
    auto *action = new QAction(icon, text, this);
    action->setShortcuts(keys);
    action->setShortcutVisibleInContextMenu(true);
    if (handler) connect(action, &QAction::triggered, this, handler);
    addAction(action); // the key works wherever the focus is in the window
    return action;
}

void TFormMain::FormCreate() {
    state->set_element('w');
    if (!FormMain) FormMain = this;
    // The document starts as the designed 10 by 10 level; every cell empty floor.
    for (int c = 0; c < document->columns(); ++c)
        for (int r = 0; r < document->rows(); ++r) document->set_cell(c, r, '.');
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
    state->set_element(code);
}

void TFormMain::ToolButton_WALLClick() { choose_element(ToolButton_WALL, 'w'); }
void TFormMain::ToolButton_NibblorClick() { choose_element(ToolButton_Nibblor, 'p'); }
void TFormMain::ToolButton_bad_manClick() { choose_element(ToolButton_bad_man, 'b'); }
void TFormMain::ToolButton_coinClick() { choose_element(ToolButton_coin, 'c'); }
void TFormMain::ToolButton_clearClick() { choose_element(ToolButton_clear, '.'); }

void TFormMain::StringGridSelectCell(int ACol, int ARow, bool &) {
    run_guarded(this, [&] { paint_tool->select_cell(ACol, ARow); });
}

void TFormMain::make_tools() {
    const ToolContext context{StringGrid, document, state};
    paint_tool = new PaintTool(context);
    state->add_tool(ToolKind::paint, paint_tool);
    state->add_tool(ToolKind::select, new SelectTool(context));
    for (auto [kind, shape] : {std::pair{ToolKind::line, Shape::line}, {ToolKind::rectangle, Shape::rectangle},
                               {ToolKind::filled_rectangle, Shape::filled_rectangle},
                               {ToolKind::ellipse, Shape::ellipse}, {ToolKind::filled_ellipse, Shape::filled_ellipse}})
        state->add_tool(kind, new ShapeTool(shape, context));
    StringGrid->set_state(state);

    // The tools' radio buttons, after the elements: a group of their own, so
    // that choosing an element, which releases the bar's check buttons, leaves them be.
    tool_actions = new QActionGroup(this);
    tool_actions->setExclusive(true);
    ToolGroup = new QWidget(ToolBar1);
    ToolGroup->setObjectName(QStringLiteral("ToolGroup"));
    auto *group_layout = new QVBoxLayout(ToolGroup);
    group_layout->setContentsMargins(0, 0, 0, 0);
    group_layout->setSpacing(0);
    const std::array<std::pair<const char *, QKeyCombination>, tool_kinds.size()> looks{{
        {"paint", QKeyCombination(Qt::Key_B)},
        {"select", QKeyCombination(Qt::Key_S)},
        {"line", QKeyCombination(Qt::Key_L)},
        {"rectangle", QKeyCombination(Qt::Key_R)},
        {"filled-rectangle", Qt::SHIFT | Qt::Key_R},
        {"ellipse", QKeyCombination(Qt::Key_E)},
        {"filled-ellipse", Qt::SHIFT | Qt::Key_E},
    }};
    for (const ToolKind kind : tool_kinds) {
        const auto [glyph, key] = looks[std::size_t(kind)];
        QAction *action = make_action(tool_name(kind), glyph_icon(glyph), {QKeySequence(key)}, nullptr);
        action->setCheckable(true);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(tool_name(kind), action->shortcut().toString(QKeySequence::NativeText)));
        tool_actions->addAction(action);
        action_tools[std::size_t(kind)] = action;
        connect(action, &QAction::triggered, state, [this, kind] { state->set_tool(kind); });
        auto *button = new QToolButton(ToolGroup);
        button->setObjectName(QStringLiteral("ToolButton_tool_%1").arg(QLatin1String(glyph)));
        button->setFixedSize(25, 22);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setDefaultAction(action);
        button->setStyle(look);
        button->setAccessibleName(action->text());
        reach_by_keyboard(button, action);
        group_layout->addWidget(button);
    }
    action_tools[0]->setChecked(true);
    // The element buttons follow the chosen element, however it was chosen.
    connect(state, &EditorState::elementChanged, this, [this](char code) {
        for (auto [button, element] : {std::pair{ToolButton_WALL, 'w'}, {ToolButton_Nibblor, 'p'}, {ToolButton_bad_man, 'b'},
                                       {ToolButton_coin, 'c'}, {ToolButton_clear, '.'}})
            if (element == code && !button->isChecked()) {
                release_element_buttons(this);
                button->setChecked(true);
            }
    });
    connect(state, &EditorState::toolChanged, this,
            [this](ToolKind kind) { action_tools[std::size_t(kind)]->setChecked(true); });
    auto *bar = static_cast<QBoxLayout *>(ToolBar1->layout());
    bar->insertWidget(bar->indexOf(ToolButton_clear) + 1, ToolGroup);
    // A screen reader meets them where they stand too: before Undo among the bar's children.
    ToolGroup->stackUnder(ToolButton_undo);
    ToolGroup->setAccessibleName(tr("Tool"));
    // Tab reaches them where they stand: after the elements, before Undo.
    QWidget *before = ToolButton_clear;
    for (QToolButton *button : ToolGroup->findChildren<QToolButton *>()) {
        QWidget::setTabOrder(before, button);
        before = button;
    }
    QWidget::setTabOrder(before, ToolButton_undo);

    action_pick = make_action(tr("Pick the element"), {}, {Qt::Key_I}, nullptr);
    connect(action_pick, &QAction::triggered, this, [this] { pick_at(StringGrid->current_cell()); });
    connect(StringGrid, &LevelGrid::pickRequested, this, &TFormMain::pick_at);
    action_replace = make_action(tr("Replace…"), {}, {Qt::CTRL | Qt::Key_H}, &TFormMain::replace_command);
    action_select_all =
        make_action(tr("Select all"), {}, QKeySequence::keyBindings(QKeySequence::SelectAll), nullptr);
    connect(action_select_all, &QAction::triggered, this, [this] {
        StringGrid->set_current_unpainted(QPoint(0, 0), QPoint(document->columns() - 1, document->rows() - 1));
    });
}

void TFormMain::pick_at(QPoint cell) {
    const Element *element = picked_element(document->level(), to_cell(cell));
    if (!element) {
        const char code = document->cell(cell.x(), cell.y());
        StatusLine1->say(
            tr("«%1» at %2, %3 is no element: nothing was picked.").arg(QChar(uchar(code))).arg(cell.x()).arg(cell.y()));
        return;
    }
    state->set_element(element->code); // the buttons follow
}

void TFormMain::replace_command() {
    const QPoint at = StringGrid->current_cell();
    ReplaceDialog dialog(document->cell(at.x(), at.y()), state->element(), this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    take_focus_back();
    if (!accepted) return;
    const QRect area = StringGrid->has_range() ? StringGrid->selection() : QRect(0, 0, document->columns(), document->rows());
    int changed = 0;
    if (!run_guarded(this, [&] { changed = document->replace_code(area, dialog.from(), dialog.to()); })) return;
    StatusLine1->say(changed ? tr("%n cells changed.", nullptr, changed) : tr("No cell changed."));
}

bool TFormMain::set_game_command() {
    GameCommandDialog dialog(settings.game_command, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    settings.game_command = dialog.command();
    write_settings(settings);
    return !settings.game_command.isEmpty();
}

bool TFormMain::save_for_game() {
    const QString &own = document->file_name();
    if (own.isEmpty()) return save_command(); // a name is asked for, as Save does
    if (!document->is_modified()) return true;
    return may_overwrite_own_file(QFileInfo(own).fileName()) && run_guarded(this, [&] { save_level(own); });
}

void TFormMain::resolve_conflicts(bool theirs) {
    int resolved = 0;
    if (!run_guarded(this, [&] { resolved = document->resolve_conflicts(StringGrid->selection(), theirs); })) return;
    StatusLine1->say(resolved ? tr("%n conflicts resolved.", nullptr, resolved)
                                      : tr("No conflict here: the range holds none."));
}

void TFormMain::compare_with() {
    if (!CompareDialog1) {
        CompareDialog1 = make_file_dialog(this, false, level_files_filter());
        CompareDialog1->setWindowTitle(tr("Compare with"));
        const QString &own = document->file_name();
        if (!own.isEmpty()) CompareDialog1->setDirectory(QFileInfo(own).absolutePath());
    }
    const auto chosen = run_dialog(CompareDialog1);
    take_focus_back();
    if (!chosen || !run_guarded(this, [&] { changes->compare_with(*chosen); })) return;
    action_changes->setChecked(true);
    if (changes->sizes_differ())
        StatusLine1->say(tr("«%1» is of another size: only the cells both levels have are compared, and the others "
                            "are marked as new.")
                             .arg(QFileInfo(*chosen).fileName()));
}

void TFormMain::go_to_change(bool forward) {
    action_changes->setChecked(true); // the walk shows what it walks
    const QPoint at = changes->next(StringGrid->current_cell(), forward);
    if (at.x() < 0) return StatusLine1->say(tr("No cell differs from the file."));
    StringGrid->set_current_unpainted(at, at); // looked at, not painted
}

void TFormMain::run_game() {
    const auto done = qScopeGuard([this] { take_focus_back(); });
    if (settings.game_command.isEmpty() && !set_game_command()) return;
    if (!game_panel) { // made when first needed: most windows never run the game
        game_panel = new GamePanel(this);
        view_splitter->addWidget(game_panel);
        view_splitter->setStretchFactor(view_splitter->indexOf(game_panel), 0);
        connect(game_panel->hide_button, &QPushButton::clicked, this, &TFormMain::take_focus_back);
    }
    if (game_panel->running()) {
        QMessageBox box(QMessageBox::Question, tr(caption), tr("The game is still running. Stop it and start it again?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.button(QMessageBox::Yes)->setText(tr("&Stop and start again"));
        box.button(QMessageBox::No)->setText(tr("&Let it run"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes) return;
        game_panel->stop();
    }
    if (!save_for_game()) return;
    const QString path = document->file_name();
    game_panel->start(game_launch(settings.game_command, path), QFileInfo(path).absolutePath());
}

void TFormMain::transform_command(Transform how) {
    const QRect range = StringGrid->selection();
    // No range, or the whole level: the level itself turns, and may change its shape.
    if (!StringGrid->has_range() || range == QRect(0, 0, document->columns(), document->rows()))
        return static_cast<void>(run_guarded(this, [&] { document->transform(how); }));
    const bool square_only = how == Transform::transpose || how == Transform::rotate_clockwise;
    if (square_only && range.width() != range.height()) {
        StatusLine1->say(tr("Only a square range can be transposed or turned; this one is %1 × %2.")
                                     .arg(range.width())
                                     .arg(range.height()));
        return;
    }
    run_guarded(this, [&] { document->transform_range(range, how); });
}

void TFormMain::ToolButton_newClick() {
    if (!may_replace_level()) return take_focus_back();
    if (!w_h_new_level) { // made when first needed, kept after
        w_h_new_level = new Tw_h_new_level(this);
        w_h_new_level->SpinEdit1->setValue(settings.new_side);
    }
    // One dialog for every window: over this one, and its OK acts on this one's level.
    if (w_h_new_level->parentWidget() != this) w_h_new_level->setParent(this, w_h_new_level->windowFlags());
    FormMain = this;
    w_h_new_level->exec();
    take_focus_back();
}

void TFormMain::take_focus_back() {
    // Without a window manager nobody hands the keyboard back once a dialog closes;
    // the grid's keys and the window's shortcuts must keep working.
    activateWindow();
    StringGrid->setFocus();
}

void TFormMain::ToolButton_openClick() {
    if (!may_replace_level()) return take_focus_back();
    const auto chosen = choose_level();
    if (chosen && shown_elsewhere(*chosen)) return; // that window keeps the keyboard
    if (chosen) run_guarded(this, [&] { open_level(*chosen); });
    take_focus_back();
}

void TFormMain::open_in_new_window() {
    const auto chosen = choose_level();
    take_focus_back();
    if (chosen) open_in_window(*chosen);
}

void TFormMain::open_folder() {
    if (!FolderDialog1) {
        FolderDialog1 = make_file_dialog(this, false, {});
        FolderDialog1->setFileMode(QFileDialog::Directory);
        FolderDialog1->setOption(QFileDialog::ShowDirsOnly);
        FolderDialog1->setWindowTitle(tr("Open folder"));
        const QString from = !settings.open_folder.isEmpty() ? settings.open_folder : last_folder;
        if (!from.isEmpty()) FolderDialog1->setDirectory(from);
    }
    const auto chosen = run_dialog(FolderDialog1);
    take_focus_back();
    if (chosen) show_level_set(*chosen);
}

void open_in_window_or_set(const QString &path) {
    if (QFileInfo(path).isDir()) show_level_set(path);
    else open_in_window(path);
}

std::optional<QString> TFormMain::choose_level() {
    if (!OpenDialog1) {
        OpenDialog1 = make_file_dialog(this, false, level_files_filter()); // only when first needed: it is slow to build
        if (!settings.open_folder.isEmpty()) OpenDialog1->setDirectory(settings.open_folder);
    }
    if (!open_name.isEmpty()) {
        OpenDialog1->selectFile(open_name);
    } else if (!settings.open_folder.isEmpty()) {
        OpenDialog1->setDirectory(settings.open_folder);
        OpenDialog1->selectFile(QString());
        // Qt's dialog keeps the name typed last over an empty selection.
        if (auto *name = OpenDialog1->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) name->clear();
    }
    const auto chosen = run_dialog(OpenDialog1);
    if (chosen) {
        open_name = *chosen;
        settings.open_folder = QFileInfo(*chosen).absolutePath();
    }
    return chosen;
}

bool TFormMain::shown_elsewhere(const QString &path) {
    TFormMain *other = window_of(levels->find(path));
    if (!other || other == this) return false;
    StatusLine1->say(tr("«%1» is open in another window, brought to the front.").arg(QFileInfo(path).fileName()));
    bring_forward(other);
    other->watch->look_now();
    return true;
}

void TFormMain::ToolButton_saveClick() { save_command(); }

bool TFormMain::save_command() {
    if (!SaveDialog1) SaveDialog1 = make_file_dialog(this, true, level_files_filter());
    // Offered: the level's own file, or for an untitled level an empty name
    // in the folder of the last file.
    const QString &own = document->file_name();
    if (!own.isEmpty()) {
        SaveDialog1->setDirectory(QFileInfo(own).absolutePath());
        SaveDialog1->selectFile(QFileInfo(own).fileName());
    } else {
        if (!last_folder.isEmpty()) SaveDialog1->setDirectory(last_folder);
        SaveDialog1->selectFile(QString());
    }
    // Cancel in a Replace question goes back to the dialog, the name still in it.
    bool done = false;
    while (const auto chosen = run_dialog(SaveDialog1)) {
        const QString path = name_from_bytes(level_path(name_to_bytes(*chosen)));
        const QString name = QFileInfo(path).fileName();
        bool go = true;
        if (document->is_own_file(path)) {
            go = may_overwrite_own_file(name);
        } else {
            bool exists = false;
            if (!run_guarded(this, [&] { exists = holds_regular_file(path); })) break;
            if (exists) go = ask_replace(tr("«%1» already exists. Replace it?").arg(name));
        }
        if (!go) {
            offer_again(SaveDialog1, *chosen);
            continue;
        }
        done = run_guarded(this, [&] { save_level(path); });
        if (done) {
            // The next Open starts where the level was saved; the name last
            // opened stays offered when it is in that folder.
            settings.open_folder = QFileInfo(path).absolutePath();
            if (QFileInfo(open_name).absolutePath() != settings.open_folder) open_name.clear();
            if (OpenDialog1) OpenDialog1->setDirectory(settings.open_folder);
        }
        break;
    }
    take_focus_back();
    return done;
}

bool TFormMain::may_overwrite_own_file(const QString &name) {
    // The guarantee behind the watcher: another program's save is never overwritten unasked.
    return !document->own_file_changed() ||
           ask_replace(tr("«%1» was changed by another program since it was opened. Replace it?").arg(name));
}

bool TFormMain::ask_replace(const QString &text) {
    QMessageBox box(QMessageBox::Warning, tr(caption), text, QMessageBox::Cancel, this);
    box.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
    QPushButton *replace = box.addButton(tr("&Replace"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == replace;
}

bool TFormMain::may_replace_level() {
    if (!document->is_modified()) return true;
    // Named, so that with several windows open the question says which level it is about.
    const QString &own = document->file_name();
    const QString question = own.isEmpty() ? tr("Сохранить изменения уровня без имени?")
                                           : tr("Сохранить изменения уровня «%1»?").arg(QFileInfo(own).fileName());
    QMessageBox box(QMessageBox::Question, tr(caption), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(tr("&Save"));
    box.button(QMessageBox::Discard)->setText(tr("&Discard"));
    box.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Discard: recovery->discard(); return true;
    case QMessageBox::Save: return save_command();
    default: return false;
    }
}

void TFormMain::export_picture() {
    if (!ExportDialog1) {
        ExportDialog1 = make_file_dialog(this, true, tr("PNG picture (*.png)")); // a replaced file is asked about below
        ExportDialog1->setDefaultSuffix(QStringLiteral("png"));
    }
    // Offered: the level's own name with .png, beside it.
    const QFileInfo own(document->file_name());
    if (!document->file_name().isEmpty()) {
        ExportDialog1->setDirectory(own.absolutePath());
        ExportDialog1->selectFile(own.completeBaseName() + QStringLiteral(".png"));
    } else if (!settings.export_folder.isEmpty() || !last_folder.isEmpty()) {
        ExportDialog1->setDirectory(settings.export_folder.isEmpty() ? last_folder : settings.export_folder);
    }
    while (const auto chosen = run_dialog(ExportDialog1)) {
        settings.export_folder = QFileInfo(*chosen).absolutePath();
        bool exists = false;
        if (!run_guarded(this, [&] { exists = holds_regular_file(*chosen); })) break;
        if (exists && !ask_replace(tr("«%1» already exists. Replace it?").arg(QFileInfo(*chosen).fileName()))) {
            offer_again(ExportDialog1, *chosen);
            continue;
        }
        // As the grid shows it, with no range and no current cell.
        const QImage picture =
            level_picture(document->level(), StringGrid->cell_size(), StringGrid->pictures(), StringGrid->palette());
        run_guarded(this, [&] { write_picture(picture, name_to_bytes(*chosen)); });
        break;
    }
    take_focus_back();
}

void TFormMain::open_level(const QString &path) {
    document->open(path);
    StringGrid->reset_current(); // an opened level starts at its top left
}

void TFormMain::save_level(const QString &chosen) { document->save(chosen); }

void TFormMain::open_at_start(const QString &path) {
    QMetaObject::invokeMethod(this, [this, path] { open_named(path); }, Qt::QueuedConnection);
}

void TFormMain::open_named(const QString &path) {
    if (shown_elsewhere(path)) return;
    if (!may_replace_level()) return take_focus_back();
    open_name = path;
    run_guarded(this, [&] { open_level(path); });
    take_focus_back();
}

void TFormMain::dragEnterEvent(QDragEnterEvent *event) { answer_drag(event); }
void TFormMain::dragMoveEvent(QDragMoveEvent *event) { answer_drag(event); }

void TFormMain::dropEvent(QDropEvent *event) {
    const QString path = dropped_file(event->mimeData());
    if (path.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    // After the drop has ended: an error box must not run inside the drag.
    open_at_start(path);
}

void TFormMain::new_level(int side) { document->new_level(side); }

void TFormMain::fill_range(char code, const QString &step_text) {
    run_guarded(this, [&] { document->fill(StringGrid->selection(), code, step_text); });
}

void TFormMain::copy_range() {
    const std::string text = range_text(document->level(), to_area(StringGrid->selection()));
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void TFormMain::paste_text() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    // A character that is no element: the error box, and no cell changes.
    bool cut = false;
    QRect area;
    const bool pasted = run_guarded(this, [&] { cut = document->paste(StringGrid->current_cell(), text, &area); });
    // The pasted cells become the range.
    if (pasted && !area.isEmpty()) StringGrid->set_current_unpainted(area.topLeft(), area.bottomRight());
    if (pasted && cut)
        StatusLine1->say(tr("The paste was cut at the level's edge."));
}

void TFormMain::show_title() {
    const QString &name = document->file_name();
    const QString title = tr(caption);
    setWindowTitle(name.isEmpty() ? title + "[*]" : title + " — " + QFileInfo(name).fileName() + "[*]");
}

void TFormMain::changeEvent(QEvent *event) {
    // The active window is the one the designed globals speak of.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormMain = this;
        state->make_current();
        levels->set_current(document);
    }
    QWidget::changeEvent(event);
}

void TFormMain::closeEvent(QCloseEvent *event) {
    if (may_replace_level()) {
        recovery->discard(); // a clean exit leaves nothing to recover
        keep_settings();
        return event->accept();
    }
    event->ignore();
    take_focus_back();
}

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
    const auto *file_error = dynamic_cast<const LevelFileError *>(&error);
    const QString text = file_error ? error_text(*file_error)
                         : dynamic_cast<const std::bad_alloc *>(&error) ? TFormMain::tr("Out of memory")
                                                                        : QString::fromUtf8(error.what());
    QMessageBox box(QMessageBox::Critical, TFormMain::tr(caption), text + QLatin1Char('.'), QMessageBox::Ok, parent);
    if (file_error) {
        QStringList detail;
        if (const QString reason = error_reason(*file_error); !reason.isEmpty()) detail << reason + '.';
        if (!file_error->file.empty()) detail << name_from_bytes(file_error->file);
        box.setInformativeText(detail.join('\n'));
    }
    box.exec();
}
