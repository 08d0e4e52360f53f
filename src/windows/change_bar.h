// The bar above the grid that says another program changed the level's file,
// with Reload and Keep mine: no box in the way of painting.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

class ChangeBar : public QFrame {
    Q_OBJECT

public:
    explicit ChangeBar(QWidget *parent = nullptr);
    // Shows text; Reload is offered when there is a file to read, Save when
    // the file is gone.
    void say(const QString &text, bool offer_reload, bool offer_save = false);
    QString text() const;

    QPushButton *reload_button, *save_button, *keep_button;

private:
    QLabel *message;
};
