// One language at a time: the window, a dialog and Qt's own buttons all in
// the language the locale asks for, none of the other left.
#include "editor_fixture.h"
#include "language.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Every text a user can meet on the widget and its children and actions.
QStringList texts_of(QWidget *root) {
    QStringList texts{root->windowTitle(), root->toolTip()};
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto *tool = qobject_cast<QToolButton *>(w)) texts << tool->text();
        if (auto *label = qobject_cast<QLabel *>(w)) texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && !qobject_cast<QToolButton *>(button))
            texts << button->text();
    }
    for (QAction *action : root->findChildren<QAction *>()) texts << action->text() << action->toolTip();
    texts.removeAll(QString());
    return texts;
}

bool cyrillic(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() < 0x500; });
}

// English words in a Russian text: names and key names are the same in both.
bool english_words(const QString &text) {
    static const QRegularExpression word("[A-Za-z]{3,}");
    static const QStringList same{"Nibblor", "xml", "messagelist", "Ctrl", "Shift", "Action_elements_game"};
    QString rest = text;
    for (const QString &name : same) rest.remove(name);
    return rest.contains(word);
}

QStringList wrong(const QStringList &texts, bool english) {
    QStringList found;
    for (const QString &text : texts)
        if (english ? cyrillic(text) : english_words(text)) found << text;
    return found;
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void every_text_in_one_language_data();
    void every_text_in_one_language();
    void cleanup() { remove_language(); }
};

void TestLanguage::every_text_in_one_language_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("save_button");
    QTest::newRow("English") << "en" << "Level editor for Nibblor" << "Save";
    QTest::newRow("Russian, the designed texts as they stand") << "ru" << "Редактор уровней для Nibblor" << "Сохранить";
}

void TestLanguage::every_text_in_one_language() {
    QFETCH(QString, language);
    QFETCH(QString, caption);
    QFETCH(QString, save_button);
    const bool english = language == "en";
    QCOMPARE(install_language(language), language);
    Editor editor;
    QVERIFY2(editor.shown, "the editor window never showed");
    QCOMPARE(FormMain->windowTitle(), caption + "[*]");
    const QStringList window = texts_of(FormMain);
    QVERIFY(window.contains(english ? "Undo" : "Отменить"));
    QVERIFY(window.contains(english ? "no problems" : "нет проблем") ||
            window.contains(english ? "1 problem" : "1 проблема"));
    QCOMPARE(wrong(window, english), QStringList());
    QCOMPARE(FormMain->ToolButton_WALL->toolTip(), english ? QString("Wall") : QString("Стена"));

    // The new-level dialog, and the close question with Qt's own buttons.
    QStringList dialog, question;
    {
        WhenModal<Tw_h_new_level> shown([&](Tw_h_new_level *d) {
            dialog = texts_of(d);
            dialog << d->BitBtn_OK->text() << d->BitBtn_Cancel->text();
        });
        QTest::keyClick(FormMain->windowHandle(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY2(shown.ran(), "the new-level dialog never showed");
    }
    QVERIFY(dialog.contains(english ? "Width and height of the level" : "Ширина и высота уровня"));
    QCOMPARE(wrong(dialog, english), QStringList());

    click_cell(2, 2);
    QString save_text;
    WhenModal<QMessageBox> asked([&](QMessageBox *box) {
        question = texts_of(box);
        question << box->text();
        for (QAbstractButton *b : box->buttons()) question << b->text();
        save_text = box->button(QMessageBox::Save)->text().remove('&');
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    QVERIFY(!FormMain->close());
    QVERIFY2(asked.ran(), "closing a changed level did not ask");
    QCOMPARE(save_text, save_button);
    QCOMPARE(wrong(question, english), QStringList());
}

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
