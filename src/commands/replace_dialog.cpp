// The Replace dialog.
#include "commands/replace_dialog.h"

#include "commands/dialog_size.h"
#include "level/level.h"
#include "view/glyphs.h"
#include "view/level_render.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Asks for two elements, the one to find and the one to put in its place, and hands both back as
// level bytes. The boxes are filled from the element table, and each item carries its byte as
// data, so from() and to() do not depend on the translated names. The byte is stored and looked up
// as an unsigned number, 0 to 255; the two conversions must stay alike or findData would miss the
// item.
void offer_elements(QComboBox *box, char chosen) {
    for (const Element &element : elements)
        box->addItem(glyph_icon(element.glyph), QCoreApplication::translate("Element", element.name),
                     QVariant(int(uchar(element.code))));
    const int at = box->findData(int(uchar(chosen)));
    box->setCurrentIndex(at >= 0 ? at : 0);
}

} // namespace

ReplaceDialog::ReplaceDialog(char from, char to, QWidget *parent) : QDialog(parent) {
    setWindowTitle(tr("Replace"));
    from_box = new QComboBox(this);
    to_box = new QComboBox(this);
    offer_elements(from_box, from);
    // A byte that is no element can be replaced too, by an element.
    if (!element_of(from)) {
        // Must come after offer_elements, which has fallen back to the first element for such a
        // byte. Byte 233 is shown as its Latin-1 character and stored as 233.
        from_box->addItem(tr("«%1», no element").arg(QChar(uchar(from))), QVariant(int(uchar(from))));
        from_box->setCurrentIndex(from_box->count() - 1);
    }
    // A second byte that is no element gets no item of its own: the box then stands at the table's
    // first element.
    offer_elements(to_box, to);
    auto *replace_label = new QLabel(tr("&Replace"), this);
    replace_label->setBuddy(from_box);
    auto *with_label = new QLabel(tr("&with"), this);
    with_label->setBuddy(to_box);
    auto *row = new QHBoxLayout;
    row->addWidget(replace_label);
    row->addWidget(from_box);
    row->addWidget(with_label);
    row->addWidget(to_box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Replace"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true); // Enter replaces with what is offered
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    from_box->setFocus();
    size_for_text(this, 0);
}

// Narrowing to char undoes the uchar step: 233 comes back as the same byte the constructor was
// given.
char ReplaceDialog::from() const { return char(from_box->currentData().toInt()); }
char ReplaceDialog::to() const { return char(to_box->currentData().toInt()); }
