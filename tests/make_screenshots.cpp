// Makes the store page's screenshots from the program itself: the editor with
// a level as designers make them, the level set of a folder, and a merge's
// conflict shown. Run by the build's "screenshots" target into res/screenshots,
// and by the suite into a temporary folder.
//   make_screenshots DIR [--dark]
#include "dark_palette.h"
#include "editor_fixture.h"
#include "level_files.h"
#include "check/language.h"
#include "level/conflicts_file.h"
#include "level/level_file.h"
#include "view/level_set.h"
#include "windows/level_set_window.h"

#include <QListView>
#include <QStyleFactory>

namespace {

// A level of rooms, a hero, coins to gather and enemies in the way.
Level designed_level() {
    static const char *const rows[] = {
        "wwwwwwwwwwwwwwwwwwwwwwww",
        "w.....w.....c.....w....w",
        "w.p...w.cccc......w.cc.w",
        "w.....w......b....w.cc.w",
        "w.....wwww.wwwwwwww....w",
        "w..........w...........w",
        "www.wwwwww.w.wwwwww.wwww",
        "w.c......w.w.w....w....w",
        "w.c..b...w...w.cc.wb...w",
        "w.c......w...w.cc.w....w",
        "wwwwww.www...ww.www.ww.w",
        "w..........b...........w",
        "w.wwwwwwww.wwwwwwww.wwww",
        "w.w......w.w......w....w",
        "w.w.cccc.w.w..b...w.cc.w",
        "w........w........w....w",
        "wwwwwwwwwwwwwwwwwwwwwwww",
    };
    const int cols = int(std::strlen(rows[0])), row_count = int(std::size(rows));
    Level level = empty_level(cols, row_count);
    for (int r = 0; r < row_count; ++r)
        for (int c = 0; c < cols; ++c) level.at(c, r) = rows[r][c];
    return level;
}

bool save_shot(QWidget *window, const QString &path) {
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    if (shot.isNull() || !shot.save(path, "PNG")) {
        std::fprintf(stderr, "make_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: make_screenshots DIR [--dark]\n");
        return 2;
    }
    const QDir out(arguments[1]);
    QDir().mkpath(out.path());
    // The same look on every machine that builds them.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(arguments.contains(QStringLiteral("--dark")) ? dark_palette()
                                                                          : QApplication::style()->standardPalette());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    install_language(QStringLiteral("en")); // the store's English page

    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("levels"));
    QDir().mkpath(folder);
    const Level designed = designed_level();
    bool ok = true;
    {
        Editor editor;
        if (!editor.shown) return 1;
        const QString path = QDir(folder).filePath(QStringLiteral("level1.xml"));
        ok &= put(path, QByteArray::fromStdString(write_level(designed)));
        FormMain->open_level(path);
        FormMain->resize(700, 560);
        FormMain->selection()->set(QPoint(14, 7), QPoint(17, 9));
        ok &= save_shot(FormMain, out.filePath(QStringLiteral("editor.png")));

        // A merge that met the same room changed two ways.
        Level merged = designed;
        const std::vector<Conflict> conflicts = {{{15, 8}, 'c', 'b', '.'}, {{16, 8}, 'c', 'w', '.'}};
        const QString conflicted = QDir(work.path()).filePath(QStringLiteral("merged.xml"));
        ok &= put(conflicted, QByteArray::fromStdString(write_level(merged)));
        ok &= put(conflicted + ".conflicts", QByteArray::fromStdString(write_conflicts(conflicts, merged)));
        FormMain->open_level(conflicted);
        FormMain->selection()->set(QPoint(15, 8), QPoint(15, 8));
        FormMain->command(QStringLiteral("view.problems"))->setChecked(true);
        FormMain->resize(700, 560);
        ok &= save_shot(FormMain, out.filePath(QStringLiteral("conflict.png")));
    }
    // A folder of levels: the first and variations of it.
    for (int i = 2; i <= 8; ++i) {
        Level level = designed;
        for (int c = 1; c < level.columns - 1; c += i) level.at(c, 5 + i % 6) = i % 3 ? 'c' : 'w';
        if (i == 5) level.at(20, 14) = 'p'; // one with a problem to show
        ok &= put(QDir(folder).filePath(QStringLiteral("level%1.xml").arg(i)), QByteArray::fromStdString(write_level(level)));
    }
    {
        LevelSetWindow set(folder);
        set.resize(700, 460);
        set.show();
        if (!QTest::qWaitForWindowExposed(&set, patience_ms)) return 1;
        // Every picture read before the picture is taken.
        const bool read = QTest::qWaitFor(
            [&] { return set.model->rowCount() == 8 && set.model->all_read() && set.model->pictures_kept() == 8; },
            patience_ms);
        if (!read) {
            std::fprintf(stderr, "make_screenshots: the level set was never read\n");
            return 1;
        }
        set.list->setCurrentIndex(set.list->model()->index(0, 0));
        ok &= save_shot(&set, out.filePath(QStringLiteral("level-set.png")));
    }
    return ok ? 0 : 1;
}
