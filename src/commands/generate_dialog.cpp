// The Generate, Scatter and Filter dialogs.
#include "commands/generate_dialog.h"

#include "commands/dialog_size.h"
#include "view/level_picture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// settings() casts the combo box's index straight to LevelKind, so these texts must stand in the
// enum's order. They are only marked for translation here; the dialog's constructor puts them
// through tr().
constexpr const char *kind_texts[] = {QT_TRANSLATE_NOOP("GenerateDialog", "Maze"),
                                      QT_TRANSLATE_NOOP("GenerateDialog", "Caves"),
                                      QT_TRANSLATE_NOOP("GenerateDialog", "Rooms")};

// The top of the range is the highest number fresh_seed() can give, so no drawn seed is cut down
// to fit. A seed the user types has the same limits.
QSpinBox *seed_box(QWidget *parent) {
    auto *box = new QSpinBox(parent);
    box->setRange(0, 999999999);
    box->setValue(fresh_seed());
    return box;
}

// The seed with its die: a new seed at a click.
QWidget *seed_row(QSpinBox *box, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 1);
    auto *again = new QPushButton(QCoreApplication::translate("GenerateDialog", "&New seed"), row);
    // Push buttons in a dialog are auto-default, so without this Enter could draw a new seed where
    // the user meant Ok.
    again->setAutoDefault(false);
    // The value set here sends valueChanged like a typed one, which is how the Generate preview
    // follows the die. The box is the connection's context, so the link ends with it.
    QObject::connect(again, &QPushButton::clicked, box, [box] { box->setValue(fresh_seed()); });
    layout->addWidget(again);
    return row;
}

QDialogButtonBox *ok_cancel(QDialog *dialog) {
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// The bound is exclusive: the result runs from 0 to 999999999, which fits an int and the range of
// seed_box().
int fresh_seed() { return int(QRandomGenerator::global()->bounded(1000000000u)); }

// columns, rows and hero are fixed for the dialog's life and go unchanged into settings(). The
// boxes get their first values before any signal is connected, so the preview is drawn once, by
// the last line.
GenerateDialog::GenerateDialog(int columns, int rows, bool hero, QWidget *parent)
    : QDialog(parent), columns(columns), rows(rows), hero(hero) {
    setWindowTitle(tr("Generate"));
    kind = new QComboBox(this);
    for (const char *text : kind_texts) kind->addItem(tr(text));
    seed = seed_box(this);
    braid = new QSpinBox(this);
    braid->setRange(0, 100);
    braid->setSuffix(QStringLiteral(" %"));
    const auto count_box = [this, columns, rows] {
        auto *box = new QSpinBox(this);
        // -1, the minimum, stands for a number left to the generator, and the box shows the
        // special text there. For 10 by 10 cells the range is -1 to 100, one for each cell at
        // most.
        box->setRange(-1, columns * rows);
        box->setSpecialValueText(tr("As many as suit the size"));
        // A new spin box stands at 0, which would ask for none at all, so the automatic choice has
        // to be set.
        box->setValue(-1);
        return box;
    };
    coins = count_box();
    enemies = count_box();
    preview = new QLabel(this);
    preview->setAlignment(Qt::AlignCenter);
    // The same side as the picture show_preview() makes, in logical pixels.
    preview->setMinimumSize(200, 200);
    preview->setAccessibleName(tr("Preview"));

    auto *form = new QFormLayout;
    form->addRow(tr("&Kind:"), kind);
    form->addRow(tr("&Seed:"), seed_row(seed, this));
    form->addRow(tr("&Loops:"), braid);
    form->addRow(tr("&Coins:"), coins);
    form->addRow(tr("&Enemies:"), enemies);
    form->addRow(new QLabel(tr("%1 × %2 cells").arg(columns).arg(rows), this));
    auto *layout = new QHBoxLayout;
    layout->addLayout(form);
    layout->addWidget(preview, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(layout);
    outer->addWidget(ok_cancel(this));
    // Each box redraws the preview on a change; the kind has its own connection below because it
    // also switches the loops box.
    for (QSpinBox *box : {seed, braid, coins, enemies}) connect(box, &QSpinBox::valueChanged, this, &GenerateDialog::show_preview);
    connect(kind, &QComboBox::currentIndexChanged, this, [this] {
        // Loops are offered for a maze only. The box keeps its number while disabled, and
        // settings() still passes it on.
        braid->setEnabled(kind->currentIndex() == int(LevelKind::maze));
        show_preview();
    });
    // No signal has come yet, so without this call the preview would be blank and made() would
    // return a level never generated.
    show_preview();
}

// Read afresh from the widgets at each call; only the size and hero come from the constructor.
GenerateSettings GenerateDialog::settings() const {
    return {.kind = LevelKind(kind->currentIndex()), .columns = columns, .rows = rows,
            .seed = std::uint64_t(seed->value()), .coins = coins->value(), .enemies = enemies->value(),
            .braid = braid->value(), .hero = hero};
}

void GenerateDialog::show_preview() {
    // Kept in the member so that made() returns the very level on show rather than generating it
    // again.
    preview_level = generate_level(settings());
    // On a dense screen the picture is made larger and then marked with its ratio: at a ratio of 2
    // a side of 400 pixels is asked for and shown as 200 logical ones, so it stays sharp.
    const qreal ratio = devicePixelRatioF();
    QImage picture = level_picture_of_side(preview_level, int(200 * ratio), palette());
    picture.setDevicePixelRatio(ratio);
    preview->setPixmap(QPixmap::fromImage(picture));
}

ScatterDialog::ScatterDialog(int room, QWidget *parent) : QDialog(parent) {
    setWindowTitle(tr("Scatter"));
    element = new QComboBox(this);
    // The cell's code travels as the item's data, so code() depends neither on the translated text
    // nor on the item's place.
    element->addItem(tr("Coins"), QChar('c'));
    element->addItem(tr("Enemies"), QChar('b'));
    how_many = new QSpinBox(this);
    // room may be 0; the max keeps the range valid, and the same guard below keeps the divisions
    // from dividing by zero.
    how_many->setRange(1, std::max(1, room));
    // Starts at one cell in twenty, and at least one: 240 free cells give 12, while 10 give 0,
    // raised to 1.
    how_many->setValue(std::max(1, room / 20));
    // Or as a share of those cells; either follows the other.
    density = new QSpinBox(this);
    density->setRange(1, 100);
    density->setSuffix(QStringLiteral(" %"));
    // The share that matches the starting count: 12 of 240 is 5 per cent. Whole division rounds
    // down, hence the floor of 1.
    density->setValue(std::max(1, how_many->value() * 100 / std::max(1, room)));
    connect(density, &QSpinBox::valueChanged, this, [this, room](int percent) {
        // Without the blocker the new count would come back and rewrite the percentage just typed.
        // With 30 free cells, 5 per cent makes 1 cell, and 1 cell works out as 3 per cent, so the
        // 5 would jump to 3.
        const QSignalBlocker quiet(how_many);
        how_many->setValue(std::max(1, room * percent / 100));
    });
    connect(how_many, &QSpinBox::valueChanged, this, [this, room](int count) {
        const QSignalBlocker quiet(density);
        // The same the other way round: 7 of 30 cells shows 23 per cent, and the count stays 7.
        density->setValue(std::max(1, count * 100 / std::max(1, room)));
    });
    seed = seed_box(this);
    auto *form = new QFormLayout;
    form->addRow(tr("&Element:"), element);
    form->addRow(tr("&How many:"), how_many);
    form->addRow(tr("&Density:"), density);
    form->addRow(tr("&Seed:"), seed_row(seed, this));
    // room is passed as the number for %n, so the translation can pick its plural form.
    form->addRow(new QLabel(tr("%n free cells a hero reaches.", nullptr, room), this));
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(ok_cancel(this));
}

// Gives 'c' or 'b', the data stored with the chosen item.
char ScatterDialog::code() const { return element->currentData().toChar().toLatin1(); }
int ScatterDialog::count() const { return how_many->value(); }
std::uint64_t ScatterDialog::seed_value() const { return std::uint64_t(seed->value()); }

FilterDialog::FilterDialog(const QString &command, int seconds, QWidget *parent) : QDialog(parent) {
    setWindowTitle(tr("Filter through a command"));
    command_edit = new QLineEdit(command, this);
    command_edit->setMinimumWidth(320);
    command_edit->setPlaceholderText(QStringLiteral("python3 mirror.py"));
    seconds_box = new QSpinBox(this);
    // Set before the value, so a stored time outside 1 to 3600 seconds is brought to the nearest
    // end.
    seconds_box->setRange(1, 3600);
    seconds_box->setValue(seconds);
    seconds_box->setSuffix(tr(" s"));
    auto *note = new QLabel(tr("The range's rows go to the command's standard input as text; what it prints becomes "
                               "the range. No shell runs it: %f is the level's file, %d its folder."),
                            this);
    note->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(tr("&Command:"), command_edit);
    form->addRow(tr("&Wait at most:"), seconds_box);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(note);
    outer->addLayout(form);
    QDialogButtonBox *buttons = ok_cancel(this);
    outer->addWidget(buttons);
    // Ok is off while the command is blank. The text is trimmed as in command(), so a line of
    // spaces counts as blank and an accepted dialog does not return an empty command.
    const auto follow = [buttons, this] { buttons->button(QDialogButtonBox::Ok)->setEnabled(!command_edit->text().trimmed().isEmpty()); };
    connect(command_edit, &QLineEdit::textChanged, this, follow);
    // The starting text was given before the connection was made, so the button's first state has
    // to be set by hand.
    follow();
    size_for_text(this, 480);
}

QString FilterDialog::command() const { return command_edit->text().trimmed(); }
int FilterDialog::seconds() const { return seconds_box->value(); }
