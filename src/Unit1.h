// The editor window: the tool bar with its element palette, the level grid,
// and the new, open and save commands.
#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>
#include <memory>

class LevelFileError;
class LevelGrid;
class QFileDialog;
class QToolButton;
namespace Ui {
class TFormMain;
}

class TFormMain : public QWidget {
    Q_OBJECT

public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    void ToolButton_newClick();
    void ToolButton_openClick();
    void ToolButton_saveClick();
    void ToolButton_WALLClick();
    void ToolButton_NibblorClick();
    void ToolButton_bad_manClick();
    void ToolButton_coinClick();
    void ToolButton_clearClick();
    void StringGridSelectCell(int ACol, int ARow, bool &CanSelect);

    // The work of open and save once a name is chosen; both throw LevelFileError.
    void open_level(const QString &path);
    void save_level(const QString &chosen);

    // The window's parts, by the names the team calls them.
    QWidget *ToolBar1;
    QList<QIcon> ImageList1;
    QToolButton *ToolButton_new, *ToolButton_open, *ToolButton_save;
    QFileDialog *OpenDialog1, *SaveDialog1;
    LevelGrid *StringGrid;
    QToolButton *ToolButton_WALL, *ToolButton_Nibblor, *ToolButton_bad_man, *ToolButton_coin,
        *ToolButton_clear;

private:
    void FormCreate();
    void choose_element(QToolButton *button, char code);
    void take_focus_back();

    std::unique_ptr<Ui::TFormMain> ui;
    QString open_name, save_name; // the names last chosen, offered again
};

extern TFormMain *FormMain;
extern char current_element;

void release_element_buttons();
// The one place that shows a failed command to the user.
void show_error(QWidget *parent, const LevelFileError &error);
