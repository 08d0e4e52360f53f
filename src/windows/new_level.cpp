// The new-level dialog.
#include "windows/new_level.h"

#include "commands/dialogs.h"
#include "windows/Unit1.h"
#include "ui_new_level.h"

#include <QRegularExpression>
#include <QWindow>
#include <QStyle>
#include <algorithm>

Tw_h_new_level *w_h_new_level = nullptr;

QValidator::State SpinEdit::validate(QString &input, int &) const {
    bool ok = false;
    const int value = input.trimmed().toInt(&ok);
    // Anything may be typed; it is brought into range when read.
    return ok && value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
}

void SpinEdit::fixup(QString &input) const { input = QString::number(valueFromText(input)); }

int SpinEdit::valueFromText(const QString &text) const {
    static const QRegularExpression whole_number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString typed = text.trimmed();
    if (!whole_number.match(typed).hasMatch()) return minimum();
    bool ok = false;
    const qlonglong value = typed.toLongLong(&ok);
    if (!ok) return typed.startsWith(QLatin1Char('-')) ? minimum() : maximum(); // too many digits
    return int(std::clamp<qlonglong>(value, minimum(), maximum()));
}

Tw_h_new_level::Tw_h_new_level(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tw_h_new_level>()) {
    ui->setupUi(this);
    SpinEdit1 = ui->SpinEdit1;
    Label1 = ui->Label1;
    Label1->setBuddy(SpinEdit1); // the spin box is named by the caption above it
    BitBtn_OK = ui->BitBtn_OK;
    BitBtn_Cancel = ui->BitBtn_Cancel;
    // No system menu and no close box: the dialog closes by its buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(designed_font());
    // The caption is wider in the fonts found here than in the designed box.
    Label1->adjustSize();
    setBackgroundRole(QPalette::Button);
    move(277, 391);
    connect(BitBtn_OK, &QPushButton::clicked, this, [this] {
        if (run_guarded(this, [this] { BitBtn_OKClick(); })) accept();
    });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tw_h_new_level::~Tw_h_new_level() = default;

void Tw_h_new_level::act_for(TFormMain *over) {
    window = over;
    // Over that window, modal to it, without being made its child: one dialog serves every window.
    setWindowModality(Qt::ApplicationModal);
    if (!over) return;
    winId(); // a window of its own, to be put over the other
    windowHandle()->setTransientParent(over->windowHandle());
}

void Tw_h_new_level::BitBtn_OKClick() {
    const int n = SpinEdit1->typed_value();
    SpinEdit1->setValue(n);
    FormMain->new_level(n); // one undo step: the counts, then every cell empty floor
}

void Tw_h_new_level::showEvent(QShowEvent *event) {
    // The style's glyphs come from the icon theme, slow to search: only when first shown.
    if (BitBtn_OK->icon().isNull()) {
        BitBtn_OK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        BitBtn_Cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    }
    QDialog::showEvent(event);
    // Typing replaces the shown value, as in any number field reached by Tab.
    SpinEdit1->setFocus(Qt::TabFocusReason);
    SpinEdit1->selectAll();
}
