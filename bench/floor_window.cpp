// The least a Qt widget window does for a click, as a floor for the timings on
// X (../shared/perf/interact.py --editor build/bench/floor_window): a maximised
// window that paints a 20 px square where it is pressed, and nothing else.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class Floor : public QWidget {
protected:
    void mousePressEvent(QMouseEvent *event) override {
        at = event->position().toPoint();
        ++presses;
        update(QRect(at, QSize(20, 20)));
    }
    void paintEvent(QPaintEvent *event) override {
        QPainter(this).fillRect(event->rect(), presses % 2 ? Qt::darkGray : Qt::lightGray);
    }

private:
    QPoint at;
    int presses = 0;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    Floor window;
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.showMaximized();
    return application.exec();
}
