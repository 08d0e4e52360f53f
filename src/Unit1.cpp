// The editor window: palette, painting, and the new, open and save handlers.
#include "Unit1.h"

#include "level_file.h"
#include "level_grid.h"
#include "new_level.h"
#include "ui_Unit1.h"

#include <QFile>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>
#include <QShortcut>
#include <QToolButton>
#include <optional>

TFormMain *FormMain = nullptr;
char current_element = 'w';

namespace {

// Shows a file dialog filled in with the name last chosen in it; the new
// choice, or nothing when the user cancels.
std::optional<QString> execute(QFileDialog *dialog, QString &last_name) {
    if (!last_name.isEmpty()) dialog->selectFile(last_name);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    last_name = dialog->selectedFiles().constFirst();
    return last_name;
}

QFileDialog *make_file_dialog(QWidget *parent, QFileDialog::AcceptMode mode) {
    auto *dialog = new QFileDialog(parent);
    // Qt's own dialog on every desktop, so the commands behave the same everywhere.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    // Open takes any name too; a missing file is reported by the command.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setNameFilter(QObject::tr("Игровой уровень (*.xml)"));
    return dialog;
}

} // namespace

TFormMain::TFormMain(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TFormMain>()) {
    Q_INIT_RESOURCE(resources);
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
    StringGrid = ui->StringGrid;
    OpenDialog1 = make_file_dialog(this, QFileDialog::AcceptOpen);
    SaveDialog1 = make_file_dialog(this, QFileDialog::AcceptSave);

    QFont window_font;
    window_font.setFamilies({"MS Sans Serif", "DejaVu Sans", "Sans Serif"});
    window_font.setPixelSize(11);
    setFont(window_font);
    QFont grid_font;
    grid_font.setFamilies({"Lucida Console", "DejaVu Sans Mono", "Monospace"});
    grid_font.setStyleHint(QFont::Monospace);
    grid_font.setPixelSize(13);
    StringGrid->setFont(grid_font);
    move(279, 261); // the layout gives the size; a window's place is set apart
    setBackgroundRole(QPalette::Button);
    ToolBar1->setBackgroundRole(QPalette::Window); // its own colour, not the window's
    QPalette bar = ToolBar1->palette();
    bar.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    ToolBar1->setPalette(bar);

    for (const char *glyph : {"new", "open", "save", "eraser", "coin", "hero", "enemy", "wall"})
        ImageList1.append(QIcon(QStringLiteral(":/glyphs/%1.svg").arg(glyph)));
    const struct {
        QToolButton *button;
        int glyph;
        QKeySequence key;
        void (TFormMain::*click)();
    } buttons[] = {
        {ToolButton_new, 0, QKeySequence::New, &TFormMain::ToolButton_newClick},
        {ToolButton_open, 1, QKeySequence::Open, &TFormMain::ToolButton_openClick},
        {ToolButton_save, 2, QKeySequence::Save, &TFormMain::ToolButton_saveClick},
        {ToolButton_WALL, 7, Qt::Key_1, &TFormMain::ToolButton_WALLClick},
        {ToolButton_Nibblor, 5, Qt::Key_2, &TFormMain::ToolButton_NibblorClick},
        {ToolButton_bad_man, 6, Qt::Key_3, &TFormMain::ToolButton_bad_manClick},
        {ToolButton_coin, 4, Qt::Key_4, &TFormMain::ToolButton_coinClick},
        {ToolButton_clear, 3, Qt::Key_5, &TFormMain::ToolButton_clearClick},
    };
    for (const auto &b : buttons) {
        b.button->setIcon(ImageList1[b.glyph]);
        connect(b.button, &QToolButton::clicked, this, b.click);
        // A key acts as a click on its button, at once (a button's own shortcut animates first).
        connect(new QShortcut(b.key, this), &QShortcut::activated, b.button, &QToolButton::click);
    }
    connect(StringGrid, &LevelGrid::selectCell, this, &TFormMain::StringGridSelectCell);
    StringGrid->set_col_count(10); // the level as designed, before FormCreate fills it
    StringGrid->set_row_count(10);
    StringGrid->setFocus();
    FormCreate();
}

TFormMain::~TFormMain() = default;

void TFormMain::FormCreate() {
    current_element = 'w';
    for (int c = 0; c < StringGrid->col_count(); ++c)
        for (int r = 0; r < StringGrid->row_count(); ++r) StringGrid->set_cell(c, r, '.');
}

void release_element_buttons() {
    QLayout *bar = FormMain->ToolBar1->layout();
    for (int i = 1; i < bar->count(); ++i) {
        auto *button = qobject_cast<QToolButton *>(bar->itemAt(i)->widget());
        if (button && button->isCheckable()) button->setChecked(false);
    }
}

void TFormMain::choose_element(QToolButton *button, char code) {
    release_element_buttons();
    button->setChecked(true);
    current_element = code;
}

void TFormMain::ToolButton_WALLClick() { choose_element(ToolButton_WALL, 'w'); }
void TFormMain::ToolButton_NibblorClick() { choose_element(ToolButton_Nibblor, 'p'); }
void TFormMain::ToolButton_bad_manClick() { choose_element(ToolButton_bad_man, 'b'); }
void TFormMain::ToolButton_coinClick() { choose_element(ToolButton_coin, 'c'); }
void TFormMain::ToolButton_clearClick() { choose_element(ToolButton_clear, '.'); }

void TFormMain::StringGridSelectCell(int ACol, int ARow, bool &) {
    StringGrid->set_cell(ACol, ARow, current_element);
}

void TFormMain::ToolButton_newClick() {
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
    if (const auto chosen = execute(OpenDialog1, open_name)) {
        try {
            open_level(*chosen);
        } catch (const LevelFileError &error) {
            show_error(this, error);
        }
    }
    take_focus_back();
}

void TFormMain::ToolButton_saveClick() {
    if (const auto chosen = execute(SaveDialog1, save_name)) {
        try {
            save_level(*chosen);
        } catch (const LevelFileError &error) {
            show_error(this, error);
        }
    }
    take_focus_back();
}

void TFormMain::open_level(const QString &path) {
    // Read and checked in whole before the grid changes, so a bad file costs nothing.
    const LevelRows level = read_level_file(QFile::encodeName(path).toStdString());
    StringGrid->set_rows(level.columns, level.rows, level.cells);
}

void TFormMain::save_level(const QString &chosen) {
    const std::string path = level_path(QFile::encodeName(chosen).toStdString());
    write_level_file(path, write_level(StringGrid->col_count(), StringGrid->row_count(),
                                       StringGrid->cells_by_column()));
}

void show_error(QWidget *parent, const LevelFileError &error) {
    QMessageBox box(QMessageBox::Critical, parent->window()->windowTitle(),
                    QString::fromUtf8(error.what()) + QLatin1Char('.'), QMessageBox::Ok, parent);
    if (!error.file().empty()) box.setInformativeText(QFile::decodeName(error.file().c_str()));
    box.exec();
}
