// The level set with 1,000 levels of 255 by 255, offscreen: how soon the
// first screen of pictures shows, how long the window's thread is ever kept
// from answering meanwhile, and the memory; beside the cost of reading and
// drawing one level.
#include "app/modes.h"
#include "check/level_check.h"
#include "document/level_set_edits.h"
#include "level/level_file.h"
#include "view/level_picture.h"
#include "view/level_set.h"
#include "windows/level_set_window.h"
#include "levels.h"
#include "resident.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int level_count = 1000;
QTemporaryDir *folder;

void make_levels() {
    for (int i = 0; i < level_count; ++i)
        write_level_file(folder->filePath(QString("level%1.xml").arg(i + 1)).toStdString(),
                         write_level(realistic_level(255, unsigned(i + 1))));
}

// Whether every item the list shows on screen has its picture.
bool screen_drawn(const LevelSetWindow &window) {
    const QRect shown = window.list->viewport()->rect();
    bool any = false;
    for (int row = 0; row < window.filter->rowCount(); ++row) {
        const QModelIndex index = window.filter->index(row, 0);
        if (!window.list->visualRect(index).intersects(shown)) continue;
        any = true;
        if (index.data(Qt::DecorationRole).isNull()) return false;
    }
    return any;
}

// The longest the event loop went without running a timer due every millisecond.
struct StallWatch {
    QTimer timer;
    QElapsedTimer since;
    qint64 longest = 0;
    StallWatch() {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, since.restart());
        });
        since.start();
        timer.start();
    }
};

// Runs the event loop until done, as the window would be between frames.
void spin_until(const std::function<bool()> &done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_level_set_first_screen_1000(benchmark::State &state) {
    double all_read_ms = 0, longest_stall = 0;
    long grown = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long before = resident_kib();
        QElapsedTimer clock;
        clock.start();
        StallWatch stalls;
        auto *window = new LevelSetWindow(folder->path());
        window->resize(1280, 800);
        window->show();
        spin_until([&] { return screen_drawn(*window); });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        spin_until([&] { return window->model->all_read(); });
        all_read_ms += double(clock.nsecsElapsed()) / 1e6;
        longest_stall = std::max(longest_stall, double(stalls.longest));
        grown = std::max(grown, resident_kib() - before);
        delete window;
        QCoreApplication::processEvents();
    }
    state.counters["all_read_ms"] = all_read_ms / double(state.iterations());
    state.counters["longest_stall_ms"] = longest_stall;
    state.counters["grown_kib"] = double(grown);
}

// A page down the set once it is read: until the new screen has its pictures.
void BM_level_set_page_down_1000(benchmark::State &state) {
    auto *window = new LevelSetWindow(folder->path());
    window->resize(1280, 800);
    window->show();
    spin_until([&] { return window->model->all_read() && screen_drawn(*window); });
    QScrollBar *bar = window->list->verticalScrollBar();
    StallWatch stalls;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        window->list->viewport()->repaint();
        spin_until([&] { return screen_drawn(*window); });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["longest_stall_ms"] = double(stalls.longest);
    state.counters["pictures_kept"] = window->model->pictures_kept();
    delete window;
}

// On the window's thread, nothing changed: the look at the folder after its
// watch told of a change (rescan:1: listed and sorted anew), and the look at
// the files' stamps taken twice a second (rescan:0).
void BM_level_set_look_1000(benchmark::State &state) {
    LevelSetModel model;
    model.set_folder(folder->path());
    spin_until([&] { return model.all_read(); });
    for (auto _ : state)
        if (state.range(0)) model.rescan();
        else model.look_at_stamps();
}

// The baseline: one level read, checked and drawn as one picture of the set.
void BM_read_and_draw_one_255(benchmark::State &state) {
    const std::string path = folder->filePath("level1.xml").toStdString();
    const QPalette palette = QGuiApplication::palette();
    for (auto _ : state) {
        FileLayout layout;
        const Level level = read_level_file(path, nullptr, &layout);
        benchmark::DoNotOptimize(level_problems(level).size() + file_problems(layout).size());
        benchmark::DoNotOptimize(level_thumbnail(level, LevelSetWindow::picture_side, palette));
    }
}

// The set's edits of one level among the 1,000 (arg 0: rename, 1: duplicate
// the 500th, which moves the 500 after it up a number, 2: move down), each
// with the set's look at the folder after; undone between runs, untimed.
void BM_set_edit_1000(benchmark::State &state) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder->filePath(".trash-home")));
    LevelSetModel model;
    model.set_folder(folder->path());
    spin_until([&] { return model.all_read(); });
    LevelSetEdits edits(folder->path());
    QObject::connect(&edits, &LevelSetEdits::filesChanged, &model, &LevelSetModel::rescan);
    const QString middle = folder->filePath("level500.xml");
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: edits.rename(middle, "renamed"); break;
        case 1: edits.duplicate(middle); break;
        default: edits.move(middle, +1); break;
        }
        state.PauseTiming();
        edits.undo_stack()->undo();
        state.ResumeTiming();
    }
}

// Every level read, as the sheet's own baseline.
void BM_read_1000(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(read_sheet({folder->path().toStdString()}).size());
}

// The sheet of the 1,000: each read and drawn into one picture.
void BM_sheet_1000(benchmark::State &state) {
    for (auto _ : state) {
        const std::vector<SheetLevel> levels = read_sheet({folder->path().toStdString()});
        benchmark::DoNotOptimize(level_sheet(levels, sheet_side, QGuiApplication::palette()));
    }
}

} // namespace

BENCHMARK(BM_set_edit_1000)->Arg(0)->Arg(1)->Arg(2)->ArgName("edit")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sheet_1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_and_draw_one_255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_level_set_look_1000)->Arg(0)->Arg(1)->ArgName("rescan")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_level_set_first_screen_1000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_level_set_page_down_1000)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    make_levels();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
