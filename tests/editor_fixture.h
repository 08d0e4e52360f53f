// What the window tests share: the two windows made as at start-up, pointing
// at cells, and acting on a modal dialog from inside its exec().
#pragma once

#include "Unit1.h"
#include "level_grid.h"
#include "new_level.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <functional>

// Makes the windows the way the program's start-up does, and drops them after.
struct Editor {
    Editor() {
        FormMain = new TFormMain;
        w_h_new_level = new Tw_h_new_level(FormMain);
        FormMain->show();
        FormMain->activateWindow();
        static_cast<void>(QTest::qWaitForWindowExposed(FormMain));
    }
    ~Editor() {
        delete FormMain;
        FormMain = nullptr;
        w_h_new_level = nullptr;
    }
    Editor(const Editor &) = delete;
    Editor &operator=(const Editor &) = delete;
};

inline LevelGrid *grid() { return FormMain->StringGrid; }

inline QPoint cell_centre(int col, int row) { return grid()->cell_rect(col, row).center(); }

inline void click_cell(int col, int row, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid()->viewport(), button, mods, cell_centre(col, row));
}

// The grid's cells, row after row, each row ended by '|', for a whole-level comparison.
inline QByteArray grid_text() {
    QByteArray text;
    for (int r = 0; r < grid()->row_count(); ++r) {
        for (int c = 0; c < grid()->col_count(); ++c) text += grid()->cell(c, r);
        text += '|';
    }
    return text;
}

// Runs action on the first visible modal widget of type T to appear, from inside
// its exec(). Gives up after five seconds and closes whatever modal is left,
// so a failing test never hangs the suite; returns whether action ran.
template <class T> class WhenModal {
public:
    explicit WhenModal(std::function<void(T *)> act) : action(std::move(act)) {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start(10);
    }
    bool ran() const { return done; }

private:
    void poll() {
        QWidget *modal = QApplication::activeModalWidget();
        if (T *wanted = qobject_cast<T *>(modal); wanted && wanted->isVisible()) {
            timer.stop();
            done = true;
            action(wanted);
        } else if (clock.elapsed() > 5000) {
            timer.stop();
            if (modal) modal->close();
        }
    }

    std::function<void(T *)> action;
    QTimer timer;
    QElapsedTimer clock;
    bool done = false;
};
