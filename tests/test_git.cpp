// Levels in a real git repository, set up with the README's lines: a merge
// of edits to different cells is clean, edits to one cell conflict and the
// editor shows the conflict, and git diff shows rows.
#include "editor_fixture.h"
#include "document/file_watch.h"
#include "level_files.h"
#include "view/level_render.h"
#include "view/problems_list.h"

#include <QAccessible>
#include <QProcess>
#include <QToolButton>

namespace {

// The README's lines for .gitattributes and git config, as a user copies them.
struct ReadmeLines {
    QString attributes;
    QStringList config;
};

ReadmeLines readme_lines() {
    QFile readme(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../README.md"));
    ReadmeLines lines;
    if (!readme.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray &raw : readme.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.contains("diff=nibblor merge=nibblor")) lines.attributes = line;
        if (line.startsWith("git config ")) lines.config << line;
    }
    return lines;
}

// A walled 10 by 10 level with the cells given changed.
QByteArray level_with(const QList<std::tuple<int, int, char>> &cells) {
    QList<QByteArray> columns(10, QByteArray("w........w"));
    columns[0] = columns[9] = "wwwwwwwwww";
    for (const auto &[col, row, code] : cells) columns[col][row] = code;
    QByteArray file = "<messagelist>\r\n";
    for (const QByteArray &column : columns) file += "<message>" + column + "</message>\r\n";
    return file + "</messagelist>\r\n";
}

} // namespace

class TestGit : public EditorTest {
    Q_OBJECT

private slots:
    void levels_merge_cell_by_cell_in_git();
    void a_level_open_during_a_merge_shows_its_conflict();
    void changes_since_the_file_are_marked_and_walked_data();
    void changes_since_the_file_are_marked_and_walked();

private:
    struct Ran {
        int status = -1;
        QString out;
    };
    Ran run(const QString &program, const QStringList &arguments);
    Ran git(const QStringList &arguments) { return run("git", arguments); }
    Ran shell(const QString &line) { return run("/bin/sh", {"-c", line}); }
    // A repository set up with the README's lines, its level committed on main.
    bool set_up(const QByteArray &level);
    std::unique_ptr<QTemporaryDir> home, repo, bin; // made anew for each test by set_up()
    QProcessEnvironment environment;
};

TestGit::Ran TestGit::run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(repo->path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForFinished(patience_ms)) return ran;
    ran.status = process.exitCode();
    ran.out = QString::fromUtf8(process.readAll());
    return ran;
}

bool TestGit::set_up(const QByteArray &level) {
    home = std::make_unique<QTemporaryDir>();
    repo = std::make_unique<QTemporaryDir>();
    bin = std::make_unique<QTemporaryDir>();
    if (!QFile::link(QStringLiteral(NIBBLOR_EDITOR), bin->filePath("nibblor-editor"))) return false;
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", bin->path() + ":" + environment.value("PATH"));
    environment.insert("HOME", home->path());
    environment.insert("GIT_CONFIG_NOSYSTEM", "1");
    environment.insert("LANG", "en_US.UTF-8");
    environment.remove("LANGUAGE");
    environment.remove("LC_ALL");
    environment.insert("XDG_RUNTIME_DIR", home->path());
    const ReadmeLines readme = readme_lines();
    if (readme.attributes.isEmpty() || readme.config.size() < 3) return false;
    if (git({"init", "-q", "-b", "main"}).status != 0) return false;
    git({"config", "user.name", "Designer"});
    git({"config", "user.email", "designer@example.org"});
    for (const QString &line : readme.config)
        if (shell(line).status != 0) return false;
    return put(repo->filePath(".gitattributes"), readme.attributes.toUtf8() + "\n") &&
           QDir(repo->path()).mkdir("levels") && put(repo->filePath("levels/level2.xml"), level) &&
           git({"add", "."}).status == 0 && git({"commit", "-q", "-m", "base"}).status == 0;
}

void TestGit::a_level_open_during_a_merge_shows_its_conflict() {
    // The commonest way: the level open, unchanged, while git merges it.
    QVERIFY2(set_up(level_with({})), "the repository was not set up");
    const QString level = repo->filePath("levels/level2.xml");
    QCOMPARE(git({"checkout", "-q", "-b", "w1"}).status, 0);
    QVERIFY(put(level, level_with({{5, 5, 'c'}})));
    QCOMPARE(git({"commit", "-q", "-am", "a coin"}).status, 0);
    QCOMPARE(git({"checkout", "-q", "main"}).status, 0);
    QVERIFY(put(level, level_with({{5, 5, 'b'}})));
    QCOMPARE(git({"commit", "-q", "-am", "an enemy"}).status, 0);
    FormMain->open_named(level);
    FormMain->watch()->set_settle_ms(patience_ms); // only the second start below may look
    const std::size_t before = FormMain->document()->problem_count();
    const Ran merged = git({"merge", "--no-edit", "w1"});
    QVERIFY2(merged.status != 0 && QFile::exists(level + ".conflicts"), qPrintable(merged.out));
    // The README's next step: the editor named the level again, and it looks at once.
    QCOMPARE(open_in_window(level), FormMain);
    QCOMPARE(FormMain->document()->conflicts().size(), std::size_t(1));
    QCOMPARE(FormMain->document()->problem_count(), before + 1);
    QVERIFY(FormMain->document()->has_problem(5, 5));
    QVERIFY(FormMain->command("conflicts.take_theirs")->isVisible());
    const auto check_says = [&](const QString &what) {
        const Ran check = run(QStringLiteral(NIBBLOR_EDITOR), {"--check", "--json", level});
        return check.out.contains(what);
    };
    QVERIFY(check_says("\"rule\": \"conflict\""));
    // A paint elsewhere and a save keep the conflict, beside the level, for the saved level.
    FormMain->watch()->set_settle_ms(20);
    click_cell(2, 2);
    FormMain->save_level(level);
    QVERIFY2(QFile::exists(level + ".conflicts"), "the save removed a conflict");
    QVERIFY(check_says("\"rule\": \"conflict\""));
    // Painting the conflict's cell resolves it, one undo step with the paint.
    FormMain->ToolButton_coin->click();
    click_cell(5, 5);
    QVERIFY(FormMain->document()->conflicts().empty());
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FormMain->document()->conflicts().size(), std::size_t(1));
    QCOMPARE(grid()->cell(5, 5), 'b');
    // The merge aborted: the level is main's again, the conflicts file stays; its conflict is no longer offered.
    FormMain->document()->undo_stack()->setClean();
    QCOMPARE(git({"merge", "--abort"}).status, 0);
    QVERIFY(QFile::exists(level + ".conflicts"));
    QTRY_VERIFY_WITH_TIMEOUT(FormMain->document()->conflicts().empty(), patience_ms);
    QCOMPARE(FormMain->document()->problems().back().rule, Rule::stale_conflicts);
    QVERIFY(check_says("\"rule\": \"stale-conflicts\""));
    QVERIFY(!check_says("\"rule\": \"conflict\""));
}

void TestGit::levels_merge_cell_by_cell_in_git() {
    QVERIFY2(set_up(level_with({})), "the repository was not set up");
    QVERIFY(put(repo->filePath("level.xml"), level_with({})));
    QCOMPARE(git({"add", "."}).status, 0);
    QCOMPARE(git({"commit", "-q", "-m", "a level at the top"}).status, 0);
    const QString level = repo->filePath("level.xml");

    // git diff through the textconv: the rows of letters that changed.
    QVERIFY(put(level, level_with({{3, 2, 'c'}})));
    const Ran diff = git({"diff"});
    QCOMPARE(diff.status, 0);
    QVERIFY2(diff.out.contains("\n-w........w\n+w..c.....w\n"), qPrintable(diff.out));
    QCOMPARE(git({"checkout", "-q", "--", "level.xml"}).status, 0);

    // Different cells on two branches: a clean merge.
    QCOMPARE(git({"checkout", "-q", "-b", "coins"}).status, 0);
    QVERIFY(put(level, level_with({{3, 3, 'c'}})));
    QCOMPARE(git({"commit", "-q", "-am", "a coin"}).status, 0);
    QCOMPARE(git({"checkout", "-q", "main"}).status, 0);
    QVERIFY(put(level, level_with({{7, 7, 'p'}})));
    QCOMPARE(git({"commit", "-q", "-am", "the hero"}).status, 0);
    const Ran clean = git({"merge", "-q", "--no-edit", "coins"});
    QVERIFY2(clean.status == 0, qPrintable(clean.out));
    QFile merged(level);
    QVERIFY(merged.open(QIODevice::ReadOnly));
    QCOMPARE(merged.readAll(), level_with({{3, 3, 'c'}, {7, 7, 'p'}}));
    merged.close();
    QVERIFY(!QFile::exists(level + ".conflicts"));

    // One cell on both: a conflict git reports, kept beside the level.
    QCOMPARE(git({"checkout", "-q", "-b", "enemy"}).status, 0);
    QVERIFY(put(level, level_with({{3, 3, 'c'}, {7, 7, 'p'}, {4, 4, 'b'}})));
    QCOMPARE(git({"commit", "-q", "-am", "an enemy"}).status, 0);
    QCOMPARE(git({"checkout", "-q", "main"}).status, 0);
    QVERIFY(put(level, level_with({{3, 3, 'c'}, {7, 7, 'p'}, {4, 4, 'w'}})));
    QCOMPARE(git({"commit", "-q", "-am", "a wall"}).status, 0);
    const Ran conflicted = git({"merge", "--no-edit", "enemy"});
    QVERIFY2(conflicted.status != 0, qPrintable(conflicted.out));
    QVERIFY2(conflicted.out.contains("level.xml:6:14: conflict: 4, 4: ours w, theirs b, base ."), qPrintable(conflicted.out));
    QVERIFY2(conflicted.out.contains("CONFLICT"), qPrintable(conflicted.out));
    QVERIFY2(QFile::exists(level + ".conflicts"), "the conflict was not kept beside the level");

    // The editor shows it as a problem; Take theirs resolves it; the save removes the companion.
    FormMain->open_named(level);
    QCOMPARE(FormMain->document()->conflicts().size(), std::size_t(1));
    QCOMPARE(grid()->cell(4, 4), 'w');
    FormMain->command("view.problems")->setChecked(true);
    QStringList listed;
    QAbstractItemModel *problems = FormMain->problems_list()->model();
    for (int i = 0; i < problems->rowCount(); ++i) listed << problems->index(i, 0).data().toString();
    const qsizetype row = listed.indexOf("4, 4: a merge conflict: ours wall, theirs enemy, base empty floor");
    QVERIFY2(row >= 0, qPrintable(listed.join('\n')));
    // Chosen in the list, it takes the keys to its cell.
    QTest::mouseClick(FormMain->problems_list()->viewport(), Qt::LeftButton, {},
                      FormMain->problems_list()->visualRect(problems->index(int(row), 0)).center());
    QCOMPARE(grid()->current_cell(), QPoint(4, 4));
    // As a screen reader hears the cell.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->cellAt(4, 4)->text(QAccessible::Name), QString("wall, in conflict with enemy"));
    QVERIFY(FormMain->command("conflicts.take_theirs")->isVisible());
    FormMain->selection()->set(QPoint(4, 4), QPoint(4, 4));
    FormMain->command("conflicts.take_theirs")->trigger();
    QCOMPARE(grid()->cell(4, 4), 'b');
    QVERIFY(FormMain->document()->conflicts().empty());
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier); // undone: the conflict is back
    QCOMPARE(grid()->cell(4, 4), 'w');
    QCOMPARE(FormMain->document()->conflicts().size(), std::size_t(1));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    FormMain->save_level(level);
    QVERIFY2(!QFile::exists(level + ".conflicts"), "the save left the resolved conflicts beside the level");
    QCOMPARE(git({"add", "level.xml"}).status, 0);
    QCOMPARE(git({"commit", "-q", "--no-edit"}).status, 0);
}

void TestGit::changes_since_the_file_are_marked_and_walked_data() {
    QTest::addColumn<int>("cell_size");
    QTest::newRow("letters") << 20;
    QTest::newRow("flat colours") << 5;
}

void TestGit::changes_since_the_file_are_marked_and_walked() {
    QFETCH(int, cell_size);
    QTemporaryDir dir;
    const QString path = dir.filePath("level.xml");
    QVERIFY(put(path, level_with({})));
    FormMain->open_named(path);
    grid()->zoom_to(cell_size);
    click_cell(2, 3); // a wall on floor
    FormMain->selection()->set(QPoint(7, 6), QPoint(7, 6));
    FormMain->ToolButton_coin->click();
    click_cell(7, 6);
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(FormMain->command("changes.show")->isChecked());
    // Named by what the marks are against: the level's own file.
    QCOMPARE(FormMain->StatusLine1->changes_text(), QString("2 changed from «level.xml»"));
    // The mark's corner on a changed cell, not on one the same as the file.
    const QImage shown = grid()->viewport()->grab().toImage();
    const auto corner = [&](int col, int row) {
        return QColor(shown.pixel(grid()->cell_rect(col, row).topLeft() + QPoint(0, 0))).rgb() & 0xffffff;
    };
    QCOMPARE(corner(2, 3), change_colour & 0xffffff);
    QVERIFY(corner(3, 3) != (change_colour & 0xffffff));
    // F8 and Shift+F8 walk them in the file's order, painting nothing.
    FormMain->selection()->set(QPoint(0, 0), QPoint(0, 0));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_F8);
    QCOMPARE(grid()->current_cell(), QPoint(2, 3));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_F8);
    QCOMPARE(grid()->current_cell(), QPoint(7, 6));
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(grid()->current_cell(), QPoint(2, 3));
    QCOMPARE(grid()->cell(0, 0), 'w');
    // As a screen reader hears a changed cell.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid());
    QCOMPARE(table->tableInterface()->cellAt(6, 7)->text(QAccessible::Name), QString("coin, changed from empty floor"));
    // Undo follows: one mark less.
    QTest::keyClick(FormMain->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FormMain->StatusLine1->changes_text(), QString("1 changed from «level.xml»"));
    // Compared with another file instead: its differences are marked.
    const QString other = dir.filePath("other.xml");
    QVERIFY(put(other, level_with({{1, 1, 'c'}, {2, 3, 'w'}, {5, 5, 'b'}})));
    WhenModal<QFileDialog> chosen([&](QFileDialog *d) { type_name_and_accept(d, other); });
    FormMain->command("changes.compare")->trigger();
    QVERIFY2(chosen.ran(), "Compare with… offered no file");
    // The level: a wall at (2, 3); the other file: a coin at (1, 1), that wall, an enemy at (5, 5).
    QCOMPARE(FormMain->StatusLine1->changes_text(), QString("2 changed from «other.xml»"));
    // A level of another size: said, only the part both have compared.
    const QString smaller = dir.filePath("smaller.xml");
    QVERIFY(put(smaller, "<messagelist>\r\n<message>w........w</message>\r\n</messagelist>\r\n"));
    WhenModal<QFileDialog> chosen_smaller([&](QFileDialog *d) { type_name_and_accept(d, smaller); });
    FormMain->command("changes.compare")->trigger();
    QVERIFY(chosen_smaller.ran());
    QVERIFY2(FormMain->StatusLine1->currentMessage().contains("of another size: only the cells both levels have"),
             qPrintable(FormMain->StatusLine1->currentMessage()));
    FormMain->document()->undo_stack()->setClean();
}

QTEST_MAIN(TestGit)
#include "test_git.moc"
