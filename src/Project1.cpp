// Start-up: the application, the editor window, the hidden new-level dialog, the event loop.
#include "Unit1.h"
#include "new_level.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nibblor-editor"));
    QApplication::setDesktopFileName(QStringLiteral("nibblor-editor"));
    FormMain = new TFormMain;
    w_h_new_level = new Tw_h_new_level(FormMain);
    FormMain->setWindowIcon(QIcon(QStringLiteral(":/nibblor-editor.svg")));
    FormMain->show();
    application.exec();
    delete FormMain;
    return 0;
}
