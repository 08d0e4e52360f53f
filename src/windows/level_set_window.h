// The level set: a window of a folder's levels as pictures, each with its
// name, size and problems; a filter, "Problems only", and Enter to open one.
#pragma once

#include <QWidget>

class LevelSetFilter;
class LevelSetModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;

class LevelSetWindow : public QWidget {
    Q_OBJECT

public:
    explicit LevelSetWindow(const QString &folder, QWidget *parent = nullptr);
    const QString &folder() const;

    LevelSetModel *model;
    LevelSetFilter *filter;
    QLineEdit *filter_edit;
    QCheckBox *problems_only;
    QListView *list;
    QLabel *count;

    // The picture's side on screen, in pixels.
    static constexpr int picture_side = 96;

signals:
    // A level was chosen to be opened.
    void openRequested(const QString &path);

private:
    void show_count();
};

