// The bar about the file's changes.
#include "change_bar.h"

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
    keep_button = new QPushButton(tr("&Keep mine"), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(message, 1);
    layout->addWidget(reload_button);
    layout->addWidget(keep_button);
    connect(keep_button, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void ChangeBar::say(const QString &text, bool offer_reload) {
    message->setText(text);
    setAccessibleName(text); // read out as the bar comes
    reload_button->setVisible(offer_reload);
    show();
}

QString ChangeBar::text() const { return message->text(); }
