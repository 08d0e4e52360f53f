// The bar about the file's changes.
#include "windows/change_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ChangeBar::ChangeBar(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ChangeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase); // the desktop's colour for a note
    setForegroundRole(QPalette::ToolTipText);
    message = new QLabel(this);
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText); // a file name is never markup
    reload_button = new QPushButton(tr("&Reload"), this);
    save_button = new QPushButton(tr("&Save"), this);
    keep_button = new QPushButton(tr("&Keep mine"), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    // The text and its buttons together, however wide the window.
    layout->addWidget(message);
    layout->addWidget(reload_button);
    layout->addWidget(save_button);
    layout->addWidget(keep_button);
    layout->addStretch(1);
    connect(keep_button, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void ChangeBar::say(const QString &text, bool offer_reload, bool offer_save) {
    message->setText(text);
    setAccessibleName(text); // read out as the bar comes
    reload_button->setVisible(offer_reload);
    save_button->setVisible(offer_save);
    show();
}

QString ChangeBar::text() const { return message->text(); }
