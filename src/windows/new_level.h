// The new-level dialog: asks for the side of a new square level and resets the grid.
#pragma once

#include <QDialog>
#include <QSpinBox>
#include <memory>

class QLabel;
class QPushButton;
namespace Ui {
class Tw_h_new_level;
}

// A spin box that takes any typing and reads it forgivingly: a number outside
// the range counts as the nearer bound, anything else as the minimum.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;
    // What the text typed so far stands for, always within the range.
    int typed_value() const { return valueFromText(cleanText()); }

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    int valueFromText(const QString &text) const override;
};

class Tw_h_new_level : public QDialog {
    Q_OBJECT

public:
    explicit Tw_h_new_level(QWidget *parent = nullptr);
    ~Tw_h_new_level() override;

    void BitBtn_OKClick();
    // The window the dialog is over and acts for (the designed global speaks
    // of it while the dialog is up); none once that window is gone.
    void act_for(class TFormMain *window);
    class TFormMain *acting_for() const { return window; }

    SpinEdit *SpinEdit1;
    QLabel *Label1;
    QPushButton *BitBtn_OK, *BitBtn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::Tw_h_new_level> ui;
    class TFormMain *window = nullptr;
};

extern Tw_h_new_level *w_h_new_level;
