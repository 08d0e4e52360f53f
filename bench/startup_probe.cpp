// Start-up probe: builds the editor's windows exactly as the program's start-up
// does (or, built as startup_bare, one bare 479 by 384 QWidget), and at the
// first paint of the window prints the wall clock in nanoseconds and the peak
// resident memory in KiB, then quits. bench/startup.sh runs it under Xvfb.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#if defined(STARTUP_EDITOR)
#include "Unit1.h"
#include "level_grid.h"
#include "new_level.h"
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
    w_h_new_level = new Tw_h_new_level(FormMain);
    FormMain->setWindowIcon(QIcon(QStringLiteral(":/nibblor-editor.svg")));
    FormMain->StringGrid->viewport()->installEventFilter(&probe);
    FormMain->show();
    const int code = application.exec();
    delete FormMain;
#else
    QWidget window;
    window.resize(479, 384);
    window.installEventFilter(&probe);
    window.show();
    const int code = application.exec();
#endif
    return code;
}
