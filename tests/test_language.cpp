// One language at a time: the window, a dialog and Qt's own buttons all in
// the language the locale asks for, none of the other left.
#include "editor_fixture.h"
#include "view/game_panel.h"
#include "windows/recovery_dialog.h"
#include "commands/replace_dialog.h"
#include "check/language.h"
#include "view/level_set.h"
#include "windows/level_set_window.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTranslator>
#include <cerrno>
#include <new>

namespace {

// Every text a user can meet on the widget and its children and actions.
QStringList texts_of(QWidget *root) {
    // findChildren goes down the whole tree below root but leaves root itself out, so its own
    // title and hint go in first.
    QStringList texts{root->windowTitle(), root->toolTip()};
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto *tool = qobject_cast<QToolButton *>(w)) texts << tool->text();
        if (auto *label = qobject_cast<QLabel *>(w)) texts << label->text();
        // A QToolButton is a QAbstractButton too and its text was taken above; leaving it out here
        // keeps it from being listed twice.
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && !qobject_cast<QToolButton *>(button))
            texts << button->text();
    }
    for (QAction *action : root->findChildren<QAction *>()) texts << action->text() << action->toolTip();
    // An empty string compares equal to a null one, so this drops both kinds, and with them every
    // widget that has no hint or accessible name.
    texts.removeAll(QString());
    return texts;
}

// True as soon as one character lies in U+0400 to U+04FF; quotes such as « and signs such as × lie
// below that range and do not count.
bool cyrillic(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() < 0x500; });
}

// English words in a Russian text: names and key names are the same in both.
bool english_words(const QString &text) {
    // Only a run of three Latin letters counts as a word, so a lone key letter or a two-letter
    // unit passes. Both tables are static because the function runs once for each text gathered.
    static const QRegularExpression word("[A-Za-z]{3,}");
    // These are cut out before the search, with case respected: "Nibblor (герой)" leaves "
    // (герой)" and passes, while "Wall" stays whole and is reported. A new name that is the same
    // in both languages has to be added here, or the Russian row fails on it.
    static const QStringList same{"Nibblor", "xml", "messagelist", "Ctrl", "Shift", "Action_elements_game"};
    QString rest = text;
    for (const QString &name : same) rest.remove(name);
    return rest.contains(word);
}

// Returns the offending texts themselves rather than a yes or no, so a comparison with an empty
// list can name one when it fails.
QStringList wrong(const QStringList &texts, bool english) {
    QStringList found;
    for (const QString &text : texts)
        if (english ? cyrillic(text) : english_words(text)) found << text;
    return found;
}

// Asked last, after the program's and Qt's translations: every text it is
// asked for is one that no translation holds, under the context asked.
class Unfound : public QTranslator {
public:
    // A null string tells Qt that nothing was found here, so the lookup goes on and ends at the
    // source text: the spy listens without changing what is shown. The method is const in
    // QTranslator, hence the mutable list.
    QString translate(const char *context, const char *source, const char *, int) const override {
        const QByteArray where(context ? context : "");
        // Qt's own classes are Qt's translations' business; QObject and QWidget
        // are where a tr() of ours lands when its class has no context of its own.
        const bool ours = !where.startsWith('Q') || where == "QObject" ||
                          (where == "QWidget" && qstrcmp(source, "*") != 0); // Qt's own modified mark
        // A miss under the context StatusLine is noted as "StatusLine: text", while one under
        // QPushButton is passed over. Empty sources have nothing to translate.
        if (source && *source && ours) missed << QStringLiteral("%1: %2").arg(where, source);
        return {};
    }
    // A QTranslator that has loaded no file reports itself empty; this one has no file but must
    // still count as a working translator.
    bool isEmpty() const override { return false; }
    mutable QStringList missed;
};

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void every_text_in_one_language_data();
    void every_text_in_one_language();
    void every_text_shown_is_found_in_its_translation_data();
    void every_text_shown_is_found_in_its_translation();
    void counts_and_titles_follow_the_language_data();
    void counts_and_titles_follow_the_language();
    void every_dialog_shows_all_its_text_data();
    void every_dialog_shows_all_its_text();
    // Qt Test runs this after every data row, also after one that failed, so no row starts with
    // the language of the row before.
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
    // The language goes in before the editor is built, so the texts its widgets take while being
    // made are already looked up in it.
    QCOMPARE(install_language(language), language);
    Editor editor;
    QVERIFY2(editor.shown, "the editor window never showed");
    // windowTitle() gives the title back with its raw [*] mark, the place where Qt shows the star
    // of a changed document.
    QCOMPARE(FormMain->windowTitle(), caption + "[*]");
    const QStringList window = texts_of(FormMain);
    // Texts that must be there: without them the check for wrong ones would also pass on a list
    // that had missed the window's texts.
    QVERIFY(window.contains(english ? "Undo" : "Отменить"));
    QVERIFY(window.contains(english ? "no problems" : "нет проблем") ||
            window.contains(english ? "1 problem" : "1 проблема"));
    QCOMPARE(wrong(window, english), QStringList());
    QCOMPARE(FormMain->ToolButton_WALL->toolTip(), english ? QString("Wall") : QString("Стена"));
    // One word for each element: the hint's own, then the problems' where it differs.
    QCOMPARE(FormMain->ToolButton_Nibblor->toolTip(), english ? QString("Nibblor (hero)") : QString("Nibblor (герой)"));
    QCOMPARE(FormMain->ToolButton_bad_man->toolTip(), english ? QString("Bad guy (enemy)") : QString("Плохой (враг)"));
    QCOMPARE(FormMain->ToolButton_clear->toolTip(),
             english ? QString("Eraser (empty floor)") : QString("Ластик (пустой пол)"));

    // The new-level dialog, and the close question with Qt's own buttons.
    QStringList dialog, question;
    {
        // The watcher has to stand before the key is pressed, since the dialog runs its own event
        // loop inside that call. The texts are copied out while the dialog is still open.
        WhenModal<Tw_h_new_level> shown([&](Tw_h_new_level *d) {
            dialog = texts_of(d);
            dialog << d->BitBtn_OK->text() << d->BitBtn_Cancel->text();
        });
        QTest::keyClick(FormMain->windowHandle(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY2(shown.ran(), "the new-level dialog never showed");
    }
    QVERIFY(dialog.contains(english ? "Width and height of the level" : "Ширина и высота уровня"));
    QCOMPARE(wrong(dialog, english), QStringList());

    // Painting one cell changes the level, which is what makes closing ask.
    click_cell(2, 2);
    QString save_text;
    WhenModal<QMessageBox> asked([&](QMessageBox *box) {
        question = texts_of(box);
        question << box->text();
        for (QAbstractButton *b : box->buttons()) question << b->text();
        // The & only marks the access key, and may be set differently in each translation, so it
        // is removed before comparing.
        save_text = box->button(QMessageBox::Save)->text().remove('&');
        // Cancel keeps the window open, so close() returns false and the editor can still be used
        // below.
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    QVERIFY(!FormMain->close());
    QVERIFY2(asked.ran(), "closing a changed level did not ask");
    QCOMPARE(save_text, save_button);
    QCOMPARE(wrong(question, english), QStringList());

    // The level set, its items as a reader hears them, and the game's panel and dialog.
    QTemporaryDir folder;
    // The second character tells the files apart: "01.xml" gets a complete level, "02.xml" only an
    // opening tag, so the texts for a file that cannot be read as a level are looked at too.
    for (const char *name : {"01.xml", "02.xml"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name[1] == '1' ? "<messagelist>\r\n<message>wp</message>\r\n</messagelist>\r\n" : "<messagelist>\r\n");
    }
    LevelSetWindow set(folder.path());
    set.show();
    // The files are still being read after the window shows; texts gathered earlier could miss the
    // count and the items' final descriptions.
    QTRY_VERIFY_WITH_TIMEOUT(set.model->all_read(), patience_ms);
    QStringList shown = texts_of(&set);
    // The items are rows of a model, not widgets, so texts_of does not meet them and their
    // accessible texts are asked for one by one.
    for (int row = 0; row < set.filter->rowCount(); ++row)
        shown << set.filter->index(row, 0).data(Qt::AccessibleTextRole).toString();
    // The temporary folder's path holds Latin words, which would count as English in the Russian
    // row.
    shown.replaceInStrings(folder.path(), QString()); // a name, the same in both
    QVERIFY(shown.contains(english ? "2 levels" : "2 уровня"));
    QCOMPARE(wrong(shown, english), QStringList());
    GamePanel panel;
    GameCommandDialog command({});
    QCOMPARE(wrong(texts_of(&panel) + texts_of(&command), english), QStringList());
}

void TestLanguage::every_dialog_shows_all_its_text_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Russian") << "ru";
}

void TestLanguage::every_dialog_shows_all_its_text() {
    QFETCH(QString, language);
    QCOMPARE(install_language(language), language);
    // Each over the editor's window, as the editor opens it.
    QWidget window;
    window.resize(479, 384);
    window.show();
    GameCommandDialog command({}, &window);
    // These lines are handed in ready made and stay English in both rows; here they only serve as
    // long content that the dialog has to find room for.
    RecoveredDialog recovered({"«untitled level», 40 × 40, 57 cells painted, last changed 25.12.2026 13:05:07",
                               "«level12.xml», 255 × 255, 1 cell painted, last changed 25.12.2026 13:05:09"},
                              &window);
    ReplaceDialog replace('w', 'c', &window);
    Tw_h_new_level new_level(&window);
    for (QWidget *dialog : std::initializer_list<QWidget *>{&command, &recovered, &replace, &new_level}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog, patience_ms));
        // Lets layout work still waiting in the event queue finish, so the sizes measured below
        // are the final ones.
        QCoreApplication::processEvents();
        const QString name = dialog->metaObject()->className();
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            // A wrapped label's height depends on its width, so it is asked for at the width it
            // really got. One that does not wrap has to reach its size hint in both directions.
            const int needs = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            QVERIFY2(label->height() >= needs && (label->wordWrap() || label->width() >= label->sizeHint().width()),
                     qPrintable(QString("%1: «%2» is %3 × %4, needs %5 high").arg(name, label->text()).arg(label->width())
                                    .arg(label->height()).arg(needs)));
            // The label may sit inside nested widgets, so its corner is first mapped into the
            // dialog's coordinates; its own position would be relative to its parent.
            QVERIFY2(dialog->rect().contains(QRect(label->mapTo(dialog, QPoint(0, 0)), label->size())),
                     qPrintable(name + ": «" + label->text() + "» reaches past the dialog"));
        }
        // A button's text and glyph fit it (a style may ask more room than that).
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || button->text().isEmpty()) continue;
            // The text's width without the & mark, the icon with a gap of 4, and 8 to spare: a
            // text 60 wide with an icon of 16 needs 60 + 20 + 8 = 88 pixels.
            const int needs = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&')) +
                              (button->icon().isNull() ? 0 : button->iconSize().width() + 4) + 8;
            QVERIFY2(button->width() >= needs, qPrintable(name + ": the button «" + button->text() + "» is cut"));
        }
        dialog->hide();
    }
}

// Russian has three forms where English has two. Twenty-one takes the form of one, not that of
// eight, so a rule that merely splits one, few and many by size would fail here.
void TestLanguage::counts_and_titles_follow_the_language_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("problems");
    QTest::addColumn<QString>("said");
    QTest::newRow("English, one") << "en" << 1 << "1 problem";
    QTest::newRow("English, three") << "en" << 3 << "3 problems";
    QTest::newRow("Russian, one") << "ru" << 1 << "1 проблема";
    QTest::newRow("Russian, three") << "ru" << 3 << "3 проблемы";
    QTest::newRow("Russian, eight") << "ru" << 8 << "8 проблем";
    QTest::newRow("Russian, twenty-one") << "ru" << 21 << "21 проблема";
}

void TestLanguage::counts_and_titles_follow_the_language() {
    QFETCH(QString, language);
    QFETCH(int, problems);
    QFETCH(QString, said);
    const bool english = language == "en";
    QCOMPARE(install_language(language), language);
    // Asked of the class itself, before any editor exists, so the plural forms are checked without
    // needing a level with that many problems.
    QCOMPARE(StatusLine::problems_count_text(std::size_t(problems)), said);
    Editor editor;
    QVERIFY2(editor.shown, "the editor window never showed");
    QCOMPARE(FormMain->StatusLine1->cell_size_text(), english ? QString("20 px") : QString("20 пкс"));
    // An error box's title is in the window's language too.
    QString title;
    WhenModal<QMessageBox> box([&](QMessageBox *b) { title = b->windowTitle(); });
    show_error(FormMain, std::runtime_error("no such level"));
    QVERIFY(box.ran());
    QCOMPARE(title, english ? QString("Level editor for Nibblor") : QString("Редактор уровней для Nibblor"));
}

void TestLanguage::every_text_shown_is_found_in_its_translation_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Russian") << "ru";
}

void TestLanguage::every_text_shown_is_found_in_its_translation() {
    // A text looked up under a context the translator never saw stays in the
    // designed language in every window: the spy hears each such lookup.
    QFETCH(QString, language);
    Unfound spy;
    QCoreApplication::installTranslator(&spy);
    // Qt asks the translator installed last first, so the order of these two calls matters: the
    // other way round, the spy would be asked before the translation and note texts that it does
    // hold.
    QCOMPARE(install_language(language), language); // installed after: asked first
    {
        // The block destroys the editor while the spy is still installed, so lookups made as the
        // window goes away are heard as well.
        Editor editor;
        QVERIFY2(editor.shown, "the editor window never showed");
        click_cell(2, 2);
        FormMain->document()->replace(Level{2, 2, "p#c."}); // a count of other bytes, a problem
        // Both watchers are set before the first error, and each box is dismissed from inside its
        // own event loop; otherwise show_error would not return. The two errors differ in kind, a
        // full disk and no memory, so that the wording of each is looked up.
        WhenModal<QMessageBox> full([](QMessageBox *b) { b->reject(); }), memory([](QMessageBox *b) { b->reject(); });
        show_error(FormMain, LevelFileError(LevelFileError::Kind::io, ENOSPC, "/nowhere/a.xml"));
        show_error(FormMain, std::bad_alloc());
        QVERIFY(full.ran() && memory.ran());
        WhenModal<Tw_h_new_level> dialog([](Tw_h_new_level *d) { d->reject(); });
        // The level was changed above; marked clean, it lets the new-level command go to its
        // dialog without the question about saving.
        FormMain->document()->undo_stack()->setClean();
        FormMain->command("file.new")->trigger();
        QVERIFY(dialog.ran());
        FormMain->document()->undo_stack()->setClean();
    }
    QCoreApplication::removeTranslator(&spy);
    // The same text may be looked up many times; each is reported once, on a line of its own.
    spy.missed.removeDuplicates();
    QVERIFY2(spy.missed.isEmpty(), qPrintable(spy.missed.join('\n')));
}

// The tests build real widgets, which need a QApplication, so the main function without a GUI
// would not do here.
QTEST_MAIN(TestLanguage)
#include "test_language.moc"
