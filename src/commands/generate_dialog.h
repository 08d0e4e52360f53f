// The dialogs that make cells by rule: Generate (a kind, its seed and
// settings, and a preview that follows them) and Scatter (coins or enemies,
// how many, the seed). They report the choice; the commands change the level.
#pragma once

#include "level/generate.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class GenerateDialog : public QDialog {
    Q_OBJECT

public:
    // A level or range of columns by rows; hero: whether the made cells hold one.
    GenerateDialog(int columns, int rows, bool hero, QWidget *parent = nullptr);
    GenerateSettings settings() const;
    // The level its settings make, as the preview shows it.
    const Level &made() const { return preview_level; }

    QComboBox *kind;
    QSpinBox *seed, *braid, *coins, *enemies;
    QLabel *preview;

private:
    void show_preview();
    int columns, rows;
    bool hero;
    Level preview_level;
};

class ScatterDialog : public QDialog {
    Q_OBJECT

public:
    // room: the free cells a hero reaches, where the scattered cells may go.
    ScatterDialog(int room, QWidget *parent = nullptr);
    char code() const;
    int count() const;
    std::uint64_t seed_value() const;

    QComboBox *element;
    QSpinBox *how_many, *density, *seed; // density: per cent of the free cells
};

class FilterDialog : public QDialog {
    Q_OBJECT

public:
    FilterDialog(const QString &command, int seconds, QWidget *parent = nullptr);
    QString command() const;
    int seconds() const;

    QLineEdit *command_edit;
    QSpinBox *seconds_box;
};

// A new seed for a dialog, as a die gives it.
int fresh_seed();
