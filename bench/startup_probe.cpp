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
#include "Unit1.h"
#include "level_grid.h"
#endif

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // After this paint has been handed to the window system.
            QMetaObject::invokeMethod(qApp, [] {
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
    FormMain = new TFormMain;
    FormMain->setWindowIcon(QIcon(QStringLiteral(":/nibblor-editor.svg")));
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
