// Start-up probe: builds the editor's window exactly as the program's start-up
// does (or, built as startup_tool, a comparable Qt tool window: a 479 by 384
// QMainWindow with a tool bar of ten SVG-icon tool buttons, a label and a
// status bar), and at the first paint prints the wall clock in nanoseconds
// and the peak resident memory in KiB, then quits. bench/startup.sh runs it under Xvfb.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#if defined(STARTUP_EDITOR)
#include "check/language.h"
#include "windows/Unit1.h"
#include "windows/instance.h"
#include "windows/session_end.h"
#include "document/open_levels.h"
#include "document/level_document.h"
#include "view/level_grid.h"
#include "document/recovery.h"
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>
#endif

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // After this paint has been handed to the window system.
            QMetaObject::invokeMethod(qApp, [] {
#if defined(STARTUP_EDITOR)
                // As the start looks for recovered levels before asking about them.
                static_cast<void>(scan_recovered(RecoveryCopy::default_folder()));
#endif
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("%lld %ld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, usage.ru_maxrss);
                std::fflush(stdout);
                QApplication::quit();
            }, Qt::QueuedConnection);
        }
        return false;
    }
    bool seen = false;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    FirstPaint probe;
#if defined(STARTUP_EDITOR)
    QApplication::setApplicationName(QStringLiteral("nibblor-editor"));
    // --make-copies N [unreadable]: leaves N copies as killed editors do, for the timing.
    if (argc >= 3 && !std::strcmp(argv[1], "--make-copies")) {
        const QString folder = RecoveryCopy::default_folder();
        QDir().mkpath(folder);
        for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) {
            if (argc >= 4) {
                QFile bad(folder + QStringLiteral("/bad-%1.xml").arg(i));
                if (bad.open(QIODevice::WriteOnly)) bad.write("<messagelist>\r\n<mess");
                continue;
            }
            LevelDocument document;
            RecoveryCopy copy(&document, folder);
            document.paint(QPoint(i % 10, i / 10 % 10), 'c');
            copy.write_now();
            copy.wait();
        }
        return 0;
    }
    // As the program does: its language, then an editor that runs is asked
    // to take the files, or this one listens before its window is up.
    install_language();
    const InstanceClaim claim = claim_instance({});
    if (claim.handed_over) return 0;
    FormMain = new TFormMain;
    keep_levels_at_session_end(OpenLevels::program());
    // The window icon comes after the first paint, as the program sets it.
    FormMain->StringGrid->viewport()->installEventFilter(&probe);
    FormMain->show();
    const int code = application.exec();
    delete FormMain;
#else
    QMainWindow window;
    window.resize(479, 384);
    auto *bar = window.addToolBar(QStringLiteral("tools"));
    for (const char *glyph : {"new", "open", "save", "eraser", "coin", "hero", "enemy", "wall", "undo", "redo"})
        bar->addAction(QIcon(QStringLiteral(":/glyphs/%1.svg").arg(glyph)), QString::fromLatin1(glyph));
    auto *label = new QLabel(QStringLiteral("A comparable tool window"));
    window.setCentralWidget(label);
    window.statusBar()->showMessage(QStringLiteral("ready"));
    label->installEventFilter(&probe);
    window.show();
    const int code = application.exec();
#endif
    return code;
}
