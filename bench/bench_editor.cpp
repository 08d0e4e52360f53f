// The editor's commands at 255 by 255 through the real window, offscreen:
// open, save, New and their undo, each with the repaint that follows.
#include "windows/Unit1.h"
#include "document/change_marks.h"
#include "level/conflicts_file.h"
#include "document/editor_state.h"
#include "document/file_watch.h"
#include "document/level_document.h"
#include "level/level_file.h"
#include "view/level_grid.h"
#include "view/level_picture.h"
#include "levels.h"
#include "resident.h"
#include "windows/new_level.h"
#include "document/recovery.h"
#include "document/selection.h"
#include "tools/tool.h"
#include "windows/command_finder.h"
#include "tools/tool_set.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QTemporaryDir *folder;

// Lets every asked-for repaint happen and reach the screen: the grid's,
// then the readouts' that wait for the frame after it.
void flush_paints() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

// The element the next click paints, with the buttons left as they are: the
// click alone is measured, not the buttons that would follow a key.
void choose(char code) {
    const QSignalBlocker quiet(FormMain->state());
    FormMain->state()->set_element(code);
}

void new_level(int side) {
    FormMain->new_level(side);
    FormMain->StringGrid->viewport()->repaint();
}

void BM_open_255(benchmark::State &state) {
    const QString path = folder->filePath("open.xml");
    std::string cells(255 * 255, 'w');
    for (std::size_t i = 0; i < cells.size(); i += 3) cells[i] = 'c';
    write_level_file(path.toStdString(), write_level(Level{255, 255, cells}));
    for (auto _ : state) {
        FormMain->open_level(path);
        FormMain->StringGrid->viewport()->repaint();
        state.PauseTiming();
        FormMain->document()->undo_stack()->clear(); // each Open keeps the level it replaced
        state.ResumeTiming();
    }
}

// A file changed by another program read again, as the watch does it.
void BM_reload_255(benchmark::State &state) {
    const QString path = folder->filePath("reload.xml");
    std::string cells(255 * 255, 'w');
    for (std::size_t i = 0; i < cells.size(); i += 3) cells[i] = 'c';
    write_level_file(path.toStdString(), write_level(Level{255, 255, cells}));
    FormMain->open_level(path);
    for (auto _ : state) {
        if (!FormMain->watch()->reload()) state.SkipWithError("the reload failed");
        FormMain->StringGrid->viewport()->repaint();
        state.PauseTiming();
        FormMain->document()->undo_stack()->clear();
        state.ResumeTiming();
    }
}

// The recovery copy of a 255 level: the time on the event loop's thread
// (the level turned into bytes, the write handed to a worker), and with the
// worker's write waited for.
void BM_recovery_copy_255(benchmark::State &state) {
    const bool whole = state.range(0) != 0;
    new_level(255);
    RecoveryCopy *copy = FormMain->recovery();
    int cell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FormMain->document()->paint(QPoint(cell % 255, cell / 255 % 255), cell % 2 ? 'w' : 'c'); // unsaved again
        ++cell;
        state.ResumeTiming();
        copy->write_now();
        if (whole) copy->wait();
        state.PauseTiming();
        copy->wait();
        QCoreApplication::processEvents(); // the worker's report
        state.ResumeTiming();
    }
    copy->discard();
    FormMain->document()->undo_stack()->clear();
}

// The picture of a 255 level at 20 pixels, as Export picture makes it.
void BM_export_picture_255(benchmark::State &state) {
    Level level = empty_level(255, 255);
    for (std::size_t i = 0; i < level.cells.size(); ++i) level.cells[i] = "wpbc."[i % 5];
    const bool pictures = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(level_picture(level, 20, pictures, QGuiApplication::palette()));
}

// A thumbnailer run as a file manager runs it: the whole process, a 255 level.
void BM_thumbnail_process_255(benchmark::State &state) {
    const std::string level = folder->filePath("thumb.xml").toStdString();
    std::string cells(255 * 255, 'w');
    for (std::size_t i = 0; i < cells.size(); i += 3) cells[i] = 'c';
    write_level_file(level, write_level(Level{255, 255, cells}));
    const std::string out = folder->filePath("thumb.png").toStdString();
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            unsetenv("DISPLAY");
            execl(NIBBLOR_EDITOR, NIBBLOR_EDITOR, "--thumbnail", "256", level.c_str(), out.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the thumbnailer failed");
    }
}

void BM_save_255(benchmark::State &state) {
    new_level(255);
    const QString path = folder->filePath("save.xml");
    for (auto _ : state) FormMain->save_level(path);
}

void BM_new_level_255(benchmark::State &state) {
    // Measured once, before any 255 by 255 level has grown the heap.
    static const long growth = [] {
        new_level(10);
        const long small = resident_kib();
        new_level(255);
        return resident_kib() - small;
    }();
    for (auto _ : state) {
        state.PauseTiming();
        new_level(10);
        FormMain->document()->undo_stack()->clear(); // each New keeps the level it replaced
        state.ResumeTiming();
        new_level(255);
    }
    state.counters["rss_growth_kib"] = double(growth);
}

// Undo and redo of a New from 10 to 255, each with its repaint.
void BM_undo_new_255(benchmark::State &state) {
    new_level(10);
    new_level(255);
    flush_paints();
    // As the event loop would: the layout (scroll bars come and go) and every repaint.
    for (auto _ : state) {
        FormMain->document()->undo_stack()->undo();
        flush_paints();
        FormMain->document()->undo_stack()->redo();
        flush_paints();
    }
}

// 10,000 paints through the select-cell path, each one undo step.
void BM_paint_steps_10k(benchmark::State &state) {
    long growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FormMain->document()->undo_stack()->clear();
        new_level(255);
        FormMain->document()->undo_stack()->clear();
        malloc_trim(0);
        const long before = resident_kib();
        state.ResumeTiming();
        bool can_select = true;
        for (int i = 0; i < 10000; ++i) {
            choose(i % 2 ? 'w' : 'c');
            FormMain->StringGridSelectCell(i % 255, (i / 255) % 255, can_select);
        }
        state.PauseTiming();
        growth = resident_kib() - before;
        state.ResumeTiming();
    }
    state.counters["rss_growth_kib"] = double(growth);
    state.counters["steps"] = double(FormMain->document()->undo_stack()->count());
}

// Out of line, as the pointer moves below: a profiler can count one step alone.
[[gnu::noinline]] void click(QWidget *viewport, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
    flush_paints();
}

// The editor at 255 by 255 in a window of the benchmark's size.
// The window at the size of args 0 and 1 with a 255 level: New's empty one,
// or (arg 2) 1 the realistic level, 2 the level full of problems.
void editor_at(benchmark::State &state) {
    FormMain->resize(int(state.range(0)), int(state.range(1)));
    FormMain->StringGrid->zoom_to(LevelGrid::designed_cell_size); // whatever ran before zoomed to
    FormMain->document()->undo_stack()->clear();
    new_level(255);
    if (state.range(2) == 1) FormMain->document()->replace(realistic_level());
    if (state.range(2) == 2) FormMain->document()->replace(problem_level());
    FormMain->document()->undo_stack()->clear();
    flush_paints();
    state.counters["problems"] = double(FormMain->document()->problem_count());
}

// The baseline: Qt's own table view over a model that only answers "." .
class FloorModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex & = {}) const override { return 255; }
    int columnCount(const QModelIndex & = {}) const override { return 255; }
    QVariant data(const QModelIndex &, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral(".")) : QVariant();
    }
};

struct TableView {
    explicit TableView(benchmark::State &state) {
        view.setModel(&model);
        view.horizontalHeader()->hide();
        view.verticalHeader()->hide();
        view.horizontalHeader()->setDefaultSectionSize(LevelGrid::designed_cell_size);
        view.verticalHeader()->setDefaultSectionSize(LevelGrid::designed_cell_size);
        view.resize(int(state.range(0)) - 25, int(state.range(1)));
        view.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&view));
        flush_paints();
    }
    FloorModel model;
    QTableView view;
};

// Every thousand clicks the history is let go, outside the timing: it would
// otherwise grow through the whole run.
void keep_history_short(benchmark::State &state, int clicks) {
    if (clicks % 1000 != 0) return;
    state.PauseTiming();
    FormMain->document()->undo_stack()->clear();
    state.ResumeTiming();
}

// Clicks that paint two elements by turns, each at the cell named for it.
void click_by_turns(benchmark::State &state, char first, char second, const std::function<QPoint(int)> &cell,
                    bool fitted = false) {
    editor_at(state);
    if (fitted) {
        FormMain->StringGrid->zoom_to(FormMain->StringGrid->fit_cell_size());
        flush_paints();
    }
    LevelGrid *grid = FormMain->StringGrid;
    int i = 0;
    for (auto _ : state) {
        choose(i % 2 ? second : first);
        const QPoint at = cell(i);
        click(grid->viewport(), grid->cell_rect(at.x(), at.y()).center());
        keep_history_short(state, ++i);
    }
}

// A second hero painted and taken away again: the whole check, and a
// repaint of the cells whose problem came or went.
void BM_click_hero_255(benchmark::State &state) {
    click_by_turns(state, 'p', '.', [](int) { return QPoint(4, 4); });
}

// A 255 level full of coins with one hero, the problems check on: a wall
// painted among reached coins, then a coin again.
void BM_click_cell_255_coins(benchmark::State &state) {
    editor_at(state);
    Level level = empty_level(255, 255);
    level.cells.assign(level.cells.size(), 'c');
    level.at(0, 0) = 'p';
    const bool closing = state.range(3) != 0;
    if (closing) // a wall down the middle with one gap, which the click closes and opens
        for (int r = 1; r < 255; ++r) level.at(127, r) = 'w';
    FormMain->document()->replace(level);
    FormMain->document()->undo_stack()->clear();
    flush_paints();
    LevelGrid *grid = FormMain->StringGrid;
    const QPoint cell = closing ? QPoint(127, 0) : QPoint(3, 3);
    FormMain->selection()->set(cell, cell);
    flush_paints();
    int i = 0;
    for (auto _ : state) {
        choose(i % 2 ? 'c' : 'w');
        click(grid->viewport(), grid->cell_rect(cell.x(), cell.y()).center());
        ++i;
    }
    state.counters["problems"] = double(FormMain->document()->problem_count());
}

void BM_click_cell_255(benchmark::State &state) {
    click_by_turns(state, 'c', 'w', [](int i) { return QPoint(2 + i % 2, 3); });
}

// A click while the change marks are shown on a level whose cells mostly
// differ from its file (problem:1 also full of problems' frames), beside
// BM_click_cell_255's level:1 and level:2 (the problem frames alone).
void BM_click_cell_255_changes(benchmark::State &state) {
    FormMain->resize(1920, 1080);
    const QString path = folder->filePath("changes.xml");
    write_level_file(path.toStdString(), write_level(realistic_level()));
    FormMain->open_level(path);
    Level changed = state.range(0) ? problem_level() : realistic_level(255, 2);
    changed.at(2, 3) = changed.at(3, 3) = '.';
    FormMain->document()->replace(changed);
    FormMain->document()->undo_stack()->clear();
    FormMain->command("changes.show")->setChecked(true);
    flush_paints();
    state.counters["changed"] = FormMain->changes()->count();
    state.counters["problems"] = double(FormMain->document()->problem_count());
    LevelGrid *grid = FormMain->StringGrid;
    int i = 0;
    for (auto _ : state) {
        choose(i % 2 ? 'w' : 'c');
        click(grid->viewport(), grid->cell_rect(2 + i % 2, 3).center());
        keep_history_short(state, ++i);
    }
    FormMain->command("changes.show")->setChecked(false);
}

void BM_click_cell_tableview(benchmark::State &state) {
    TableView table(state);
    int i = 0;
    for (auto _ : state) {
        const QRect box = table.view.visualRect(table.model.index(3, 2 + i++ % 2));
        click(table.view.viewport(), box.center());
    }
}

void scroll_by(benchmark::State &state, QScrollBar *bar, int step) {
    bar->setValue(step);
    flush_paints();
    int i = 0;
    for (auto _ : state) {
        bar->setValue(i++ % 2 ? step : 2 * step);
        flush_paints();
    }
}

void BM_scroll_row_255(benchmark::State &state) {
    editor_at(state);
    scroll_by(state, FormMain->StringGrid->verticalScrollBar(), 1);
}

void BM_scroll_row_tableview(benchmark::State &state) {
    TableView table(state);
    scroll_by(state, table.view.verticalScrollBar(), 1);
}

void BM_scroll_page_255(benchmark::State &state) {
    editor_at(state);
    QScrollBar *bar = FormMain->StringGrid->verticalScrollBar();
    scroll_by(state, bar, bar->pageStep());
}

void BM_scroll_page_tableview(benchmark::State &state) {
    TableView table(state);
    QScrollBar *bar = table.view.verticalScrollBar();
    scroll_by(state, bar, bar->pageStep());
}

// Out of line, so that a profiler can count one repaint alone.
[[gnu::noinline]] void repaint_now(QWidget *widget) { widget->repaint(); }

void BM_full_repaint_255(benchmark::State &state) {
    editor_at(state);
    for (auto _ : state) repaint_now(FormMain->StringGrid->viewport());
}

// The whole 255 by 255 level in view at the fit size, one full repaint;
// (arg 3) with a merge's conflicts spread over the level, each framed.
void BM_repaint_fit_255(benchmark::State &state) {
    editor_at(state);
    std::vector<Conflict> conflicts;
    // Spread over the level, each at a cell of its own (7919 is prime to 255 × 255).
    for (int k = 0; k < int(state.range(3)); ++k) {
        const int at = int((long(k) * 7919) % (255 * 255));
        conflicts.push_back({{at / 255, at % 255}, 'w', 'c', '.'});
    }
    sort_by_cell(conflicts);
    conflicts.erase(std::unique(conflicts.begin(), conflicts.end(),
                                [](const Conflict &a, const Conflict &b) { return a.cell == b.cell; }),
                    conflicts.end());
    FormMain->document()->set_conflicts(conflicts);
    state.counters["conflicts"] = double(FormMain->document()->conflicts().size());
    FormMain->StringGrid->zoom_to(FormMain->StringGrid->fit_cell_size());
    flush_paints();
    for (auto _ : state) FormMain->StringGrid->viewport()->repaint();
    state.counters["cell_px"] = FormMain->StringGrid->cell_size();
    FormMain->StringGrid->zoom_to(LevelGrid::designed_cell_size);
    FormMain->document()->set_conflicts({});
}

// Counts the paints a widget gets.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A command run, and the repaints it asks for; out of line, as a move is.
[[gnu::noinline]] void trigger_and_show(const char *id) {
    FormMain->command(id)->trigger();
    flush_paints();
}

// Ctrl+0 from Fit: back to 20 pixels a cell, the scroll bars coming, until
// the screen shows it; beside BM_full_repaint_255. The counter is the grid's
// paints for each.
void BM_zoom_from_fit_255(benchmark::State &state) {
    editor_at(state);
    LevelGrid *grid = FormMain->StringGrid;
    PaintCount count;
    grid->viewport()->installEventFilter(&count);
    int zooms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid->zoom_to(grid->fit_cell_size());
        flush_paints();
        count.paints = 0;
        state.ResumeTiming();
        trigger_and_show("view.actual_size");
        state.PauseTiming();
        zooms += count.paints;
        state.ResumeTiming();
    }
    grid->viewport()->removeEventFilter(&count);
    state.counters["paints"] = double(zooms) / double(state.iterations());
}

// One of the grid's scroll bars repainted at 20 px (arg 3: 0 the vertical, 1
// the horizontal), beside BM_full_repaint_255_reach.
void BM_scroll_bar_repaint_255(benchmark::State &state) {
    editor_at(state);
    LevelGrid *grid = FormMain->StringGrid;
    grid->zoom_to(LevelGrid::designed_cell_size);
    flush_paints();
    QScrollBar *bar = state.range(3) ? grid->horizontalScrollBar() : grid->verticalScrollBar();
    for (auto _ : state) bar->repaint();
}

// The floor any full repaint pays: one window-sized image drawn.
void BM_blit_floor_1920x1080(benchmark::State &state) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QWidget *viewport = FormMain->StringGrid->viewport();
    FormMain->resize(1920, 1080);
    flush_paints();
    struct Blit : QObject {
        QImage *image;
        bool eventFilter(QObject *target, QEvent *event) override {
            if (event->type() != QEvent::Paint) return false;
            QPainter(static_cast<QWidget *>(target)).drawImage(0, 0, *image);
            return true;
        }
    } blit;
    blit.image = &image;
    viewport->installEventFilter(&blit);
    for (auto _ : state) viewport->repaint();
    viewport->removeEventFilter(&blit);
}

void BM_repaint_pictures_255(benchmark::State &state) {
    editor_at(state);
    std::string cells(255 * 255, '.');
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = "wpbc."[i % 5];
    FormMain->document()->replace(Level{255, 255, cells});
    FormMain->command("view.pictures")->setChecked(true);
    flush_paints();
    for (auto _ : state) FormMain->StringGrid->viewport()->repaint();
    FormMain->command("view.pictures")->setChecked(false);
}

// One paint through the select-cell path, with its repaint and the status line's counts.
void BM_paint_cell_255(benchmark::State &state) {
    editor_at(state);
    int i = 0;
    for (auto _ : state) {
        choose(i % 2 ? 'w' : 'c');
        bool can_select = true;
        FormMain->StringGridSelectCell(4, 4, can_select);
        flush_paints();
        if (++i % 1000 == 0) {
            state.PauseTiming();
            FormMain->document()->undo_stack()->clear();
            state.ResumeTiming();
        }
    }
}

// The bulk commands at 255 by 255, each through its action with its repaint,
// undone out of the timing so each round starts from the same level.
template <class Command> void bulk(benchmark::State &state, Command command) {
    editor_at(state);
    LevelGrid *grid = FormMain->StringGrid;
    for (auto _ : state) {
        command(grid);
        grid->viewport()->repaint();
        state.PauseTiming();
        FormMain->document()->undo_stack()->undo();
        FormMain->document()->undo_stack()->clear();
        state.ResumeTiming();
    }
}

// The heap one more undo step takes.
long step_bytes(const std::function<void()> &command) {
    FormMain->document()->undo_stack()->clear();
    const std::size_t before = mallinfo2().uordblks;
    command();
    const long bytes = long(mallinfo2().uordblks) - long(before);
    FormMain->document()->undo_stack()->clear();
    return bytes;
}

void BM_fill_range_255(benchmark::State &state) {
    choose('c');
    const auto fill_all = [] {
        FormMain->selection()->set({0, 0}, {254, 254});
        FormMain->command("range.fill")->trigger();
    };
    bulk(state, [&](LevelGrid *) { fill_all(); });
    state.counters["undo_step_bytes"] = double(step_bytes(fill_all));
}

void BM_flood_fill_255(benchmark::State &state) {
    choose('c');
    bulk(state, [](LevelGrid *grid) {
        const QPointF at = grid->cell_rect(3, 3).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(grid->viewport(), &press);
    });
}

void BM_transpose_255(benchmark::State &state) {
    bulk(state, [](LevelGrid *) { FormMain->command("range.transpose")->trigger(); });
    state.counters["undo_step_bytes"] = double(step_bytes([] { FormMain->command("range.transpose")->trigger(); }));
}

void BM_paste_255(benchmark::State &state) {
    QString text;
    for (int r = 0; r < 255; ++r) text += QString(255, QChar("wpbc."[r % 5])) + '\n';
    QGuiApplication::clipboard()->setText(text);
    bulk(state, [](LevelGrid *grid) {
        FormMain->selection()->set({0, 0}, {0, 0});
        FormMain->command("range.paste")->trigger();
    });
}

// The bytes each kind of undo step holds on a 255 level, as counters.
void BM_history_bytes_per_step(benchmark::State &state) {
    const QString a = folder->filePath("history_a.xml"), b = folder->filePath("history_b.xml");
    std::string cells(255 * 255, 'w');
    for (std::size_t i = 0; i < cells.size(); i += 3) cells[i] = 'c';
    write_level_file(a.toStdString(), write_level(Level{255, 255, cells}));
    std::string few = cells;
    few[100] = 'p', few[5000] = 'b', few[60000] = '.';
    write_level_file(b.toStdString(), write_level(Level{255, 255, few}));
    std::map<std::string, double> bytes;
    for (auto _ : state) {
        LevelDocument document;
        const auto step = [&](const char *kind, const std::function<void()> &edit) {
            const std::size_t before = document.history_bytes();
            edit();
            bytes[kind] = double(document.history_bytes() - before);
        };
        step("open_over_10", [&] { document.open(a); });
        step("reload_3_cells", [&] { document.open(b); });
        step("paint", [&] { document.paint(QPoint(7, 7), 'p'); });
        step("stroke_cell", [&] { document.paint(QPoint(8, 7), 'p', true); });
        step("fill_255", [&] { document.fill(QRect(0, 0, 255, 255), 'b', "Fill"); });
        step("transform", [&] { document.transform(Transform::rotate_clockwise); });
        step("new_255", [&] { document.new_level(255); });
        step("open_all_differ", [&] { document.open(a); });
        benchmark::DoNotOptimize(document.history_bytes());
    }
    for (const auto &[kind, value] : bytes) state.counters[kind] = value;
}

// What a start spends on the recovery folder: a clean one, 3,000 copies
// that cannot be read (set aside at the first start, so never again), and
// 3,000 valid ones offered at every start. Beside it, the window's own start.
void BM_start_window(benchmark::State &state) {
    for (auto _ : state) {
        auto *window = new TFormMain;
        window->show();
        static_cast<void>(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        delete window;
    }
    FormMain = nullptr;
}

void BM_start_recovery_scan(benchmark::State &state) {
    const int kind = int(state.range(0)); // 0 empty, 1 unreadable, 2 valid
    QTemporaryDir data;
    const QString recovery = data.filePath("recovery");
    QDir().mkpath(recovery);
    for (int i = 0; i < 3000 && kind != 0; ++i) {
        if (kind == 1) {
            QFile bad(recovery + QStringLiteral("/%1.xml").arg(i));
            bad.open(QIODevice::WriteOnly);
            bad.write("<messagelist>\r\n<mess");
        } else {
            LevelDocument document;
            RecoveryCopy copy(&document, recovery);
            document.paint(QPoint(i % 10, i / 10 % 10), 'c');
            copy.write_now();
            copy.wait();
        }
    }
    if (kind == 1) static_cast<void>(scan_recovered(recovery)); // the first start sets them aside
    for (auto _ : state) {
        RecoveryScan scan = scan_recovered(recovery);
        benchmark::DoNotOptimize(scan.found.size());
    }
}

void window_sizes(benchmark::internal::Benchmark *b) {
    b->Args({479, 384, 0})->Args({1920, 1080, 0})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
}

// The designed window and a maximised one, each with the three levels.
void send_mouse(QEvent::Type type, QPoint cell, Qt::MouseButtons held) {
    LevelGrid *grid = FormMain->StringGrid;
    const QPoint at = grid->cell_rect(cell.x(), cell.y()).center();
    QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, {});
    QApplication::sendEvent(grid->viewport(), &event);
}

// A move with the left button held, and the repaint it asks for; out of
// line, so that a profiler can count one step alone.
[[gnu::noinline]] void move_and_show(QPoint cell) {
    send_mouse(QEvent::MouseMove, cell, Qt::LeftButton);
    flush_paints();
}

// A pointer move while a shape is previewed or cells float, with the
// repaint it asks for; beside BM_click_cell_255 at the same size and level.
// Arg 3, the gesture: 0 a line, 1 a filled rectangle, 2 an ellipse, 3 a
// 10 by 10 range moved, 4 the whole level moved. Arg 4: 1 the whole level
// fitted into the view, so that the shapes are 255 by 255.
void BM_preview_move_255(benchmark::State &state) {
    editor_at(state);
    LevelGrid *grid = FormMain->StringGrid;
    FormMain->selection()->reset(); // the view at the top left, whatever ran before
    if (state.range(4)) grid->zoom_to(grid->fit_cell_size());
    flush_paints();
    const int gesture = int(state.range(3));
    const std::array<const char *, 5> tools{"line", "filled-rectangle", "ellipse", "select", "select"};
    FormMain->command(QString("tool.") + tools[std::size_t(gesture)])->trigger();
    const QRect shown = grid->shown_cells();
    QPoint start(0, 0), far(std::min(shown.right() - 1, 254), std::min(shown.bottom() - 1, 254)), step(-1, -1);
    if (gesture >= 3) {
        const QPoint corner = gesture == 3 ? QPoint(9, 9) : QPoint(254, 254);
        FormMain->selection()->set({0, 0}, corner);
        start = QPoint(5, 5);
        far = QPoint(7, 6);
        step = QPoint(1, 0);
    }
    choose('w');
    send_mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send_mouse(QEvent::MouseMove, far + step, Qt::LeftButton);
    flush_paints();
    int i = 0;
    for (auto _ : state) move_and_show(i++ % 2 ? far : far + step);
    FormMain->tools()->active()->cancel();
    send_mouse(QEvent::MouseButtonRelease, far, {});
    flush_paints();
}

// A pointer move of the painter's tools, with the repaint it asks for;
// beside BM_click_cell_255 at the same size and level. Arg 3, the gesture:
// 0 a Pencil stroke with a brush of 1, 1 of 9, 2 a 16 by 16 stamp following
// the pointer, 3 a Pencil stroke of 1 under the four-fold symmetry. Arg 4: 1
// the whole level fitted into the view.
void BM_painter_move_255(benchmark::State &state) {
    editor_at(state);
    LevelGrid *grid = FormMain->StringGrid;
    FormMain->selection()->reset();
    if (state.range(4)) grid->zoom_to(grid->fit_cell_size());
    flush_paints();
    const int gesture = int(state.range(3));
    EditorState *editor = FormMain->state();
    editor->set_brush({gesture == 1 ? 9 : 1, false});
    editor->set_symmetry(gesture == 3 ? Symmetry::four_fold : Symmetry::off);
    choose('w');
    const QRect shown = grid->shown_cells();
    // Along rows of the view, a cell a move, as a hand draws.
    const int across = std::max(2, std::min(shown.width(), 255) - 10), down = std::max(2, std::min(shown.height(), 255) - 10);
    const auto path = [&](int i) { return QPoint(5 + i % across, 5 + (i / across) % down); };
    if (gesture == 2) {
        editor->set_stamp(cropped(FormMain->document()->level(), {0, 0, 16, 16}));
        FormMain->command("tool.stamp")->trigger();
    } else {
        FormMain->command("tool.pencil")->trigger();
        send_mouse(QEvent::MouseButtonPress, path(0), Qt::LeftButton);
    }
    flush_paints();
    int i = 1;
    for (auto _ : state) {
        // The stamp is moved with no button held, a cell a move, back and forth.
        if (gesture == 2) send_mouse(QEvent::MouseMove, QPoint(20 + i++ % 2, 20), Qt::NoButton);
        else send_mouse(QEvent::MouseMove, path(i++), Qt::LeftButton);
        flush_paints();
    }
    FormMain->tools()->active()->cancel();
    send_mouse(QEvent::MouseButtonRelease, path(i), {});
    editor->set_brush({});
    editor->set_symmetry(Symmetry::off);
    FormMain->command("tool.paint")->trigger();
    flush_paints();
}

// A click, and a full repaint, with the hero's reach shown (arg 3 1) or not;
// arg 4 1: the whole level fitted into the view.
void BM_click_cell_255_reach(benchmark::State &state) {
    FormMain->state()->set_reach_shown(state.range(3) != 0);
    click_by_turns(state, 'c', 'w', [](int i) { return QPoint(2 + i % 2, 3); }, state.range(4) != 0);
    FormMain->state()->set_reach_shown(false);
}

void BM_full_repaint_255_reach(benchmark::State &state) {
    editor_at(state);
    FormMain->state()->set_reach_shown(state.range(3) != 0);
    if (state.range(4)) FormMain->StringGrid->zoom_to(FormMain->StringGrid->fit_cell_size());
    flush_paints();
    for (auto _ : state) FormMain->StringGrid->viewport()->repaint();
    FormMain->state()->set_reach_shown(false);
}

// The command finder opened again over every command, and three letters
// typed, each filtering the list and shown as it is typed; beside
// BM_click_cell_255 and BM_dialog_floor, a bare dialog of the finder's size
// shown, painted and hidden.
void BM_find_command(benchmark::State &state) {
    editor_at(state);
    QList<QAction *> all;
    for (QAction *action : FormMain->findChildren<QAction *>())
        if (!action->objectName().isEmpty()) all << action;
    const QHash<QAction *, QString> places = FormMain->command_places();
    QStringList recent{"brush.larger"};
    // As the window keeps it: made at the first opening, opened again after.
    CommandFinder finder(all, places, &recent, FormMain);
    for (auto _ : state) {
        finder.reopen();
        finder.show();
        for (const char *typed : {"b", "br", "bru"}) {
            finder.filter->setText(typed);
            flush_paints();
        }
        benchmark::DoNotOptimize(finder.list->model()->rowCount());
        state.PauseTiming();
        finder.hide();
        flush_paints();
        state.ResumeTiming();
    }
    state.counters["commands"] = double(all.size());
}

void BM_dialog_floor(benchmark::State &state) {
    editor_at(state);
    QDialog bare(FormMain);
    bare.resize(460, 360);
    for (auto _ : state) {
        bare.show();
        flush_paints();
        state.PauseTiming();
        bare.hide();
        flush_paints();
        state.ResumeTiming();
    }
}

// The bulk commands over all 255 by 255 cells, all in view, each with its
// repaint, on New's empty level (arg 2 0: fill, rectangle and replace then
// make the same level) or the realistic one (1): arg 3 0 the range fill (the
// baseline), 1 a filled rectangle drawn, 2 the whole level moved a column,
// 3 a replace of empty floor over the whole level, 4 the level resized to
// 254 by 254 about its centre. The counter is the heap
// its undo step keeps.
void BM_whole_level_commands_255(benchmark::State &state) {
    choose('c');
    LevelGrid *grid = nullptr;
    const auto command = [&state, &grid] {
        Tool *tool = FormMain->tools()->find(state.range(3) == 1 ? "filled-rectangle" : "select");
        switch (state.range(3)) {
        case 0:
            FormMain->selection()->set({0, 0}, {254, 254});
            FormMain->command("range.fill")->trigger();
            break;
        case 1:
            tool->press({0, 0}, {});
            tool->release({254, 254}, {});
            break;
        case 2:
            FormMain->selection()->set({0, 0}, {254, 254});
            tool->press({5, 5}, {});
            tool->drag({6, 5}, {});
            tool->release({6, 5}, {});
            break;
        case 3: FormMain->document()->replace_code(QRect(0, 0, 255, 255), '.', 'c'); break;
        case 4: FormMain->document()->resize_level(254, 254, {1, 1}, '.'); break;
        }
    };
    // The whole level in view, as it is while a user drags across it.
    bulk(state, [&](LevelGrid *shown) {
        if (!grid) shown->zoom_to(shown->fit_cell_size());
        grid = shown;
        command();
    });
    state.counters["undo_step_bytes"] = double(step_bytes(command));
}

void window_sizes_levels(benchmark::internal::Benchmark *b) {
    for (const int level : {0, 1, 2}) b->Args({479, 384, level})->Args({1920, 1080, level});
    b->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_new_level_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_undo_new_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_paint_steps_10k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_click_cell_255)->Apply(window_sizes_levels);
BENCHMARK(BM_click_cell_tableview)->Apply(window_sizes);
BENCHMARK(BM_click_cell_255_changes)->Arg(0)->Arg(1)->ArgName("problem")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_click_hero_255)->Args({1920, 1080, 1})->Args({1920, 1080, 2})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_click_cell_255_coins)
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 0, 1})
    ->ArgNames({"w", "h", "level", "closing_wall"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_scroll_row_255)->Apply(window_sizes_levels);
BENCHMARK(BM_scroll_row_tableview)->Apply(window_sizes);
BENCHMARK(BM_scroll_page_255)->Apply(window_sizes_levels);
BENCHMARK(BM_scroll_page_tableview)->Apply(window_sizes);
BENCHMARK(BM_full_repaint_255)->Apply(window_sizes_levels);
BENCHMARK(BM_repaint_fit_255)
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 0, 2000})
    ->ArgNames({"w", "h", "level", "conflicts"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_zoom_from_fit_255)->Args({1920, 1080, 1})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_scroll_bar_repaint_255)
    ->Args({1920, 1080, 1, 0})
    ->Args({1920, 1080, 1, 1})
    ->ArgNames({"w", "h", "level", "horizontal"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_blit_floor_1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_repaint_pictures_255)->Args({1920, 1080, 0})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_preview_move_255)
    ->ArgsProduct({{1920}, {1080}, {1}, {0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"w", "h", "level", "gesture", "fitted"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_painter_move_255)
    ->ArgsProduct({{1920}, {1080}, {1}, {0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"w", "h", "level", "gesture", "fitted"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_click_cell_255_reach)
    ->ArgsProduct({{1920}, {1080}, {1}, {0, 1}, {0, 1}})
    ->ArgNames({"w", "h", "level", "reach", "fitted"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_full_repaint_255_reach)
    ->ArgsProduct({{1920}, {1080}, {1}, {0, 1}, {0, 1}})
    ->ArgNames({"w", "h", "level", "reach", "fitted"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_find_command)->Args({1920, 1080, 1})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dialog_floor)->Args({1920, 1080, 1})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_whole_level_commands_255)
    ->ArgsProduct({{1920}, {1080}, {0, 1}, {0, 1, 2, 3, 4}})
    ->ArgNames({"w", "h", "level", "command"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fill_range_255)->Args({479, 384, 0})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_flood_fill_255)->Args({479, 384, 0})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_transpose_255)->Args({479, 384, 0})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_paste_255)->Args({479, 384, 0})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_paint_cell_255)->Args({479, 384, 0})->ArgNames({"w", "h", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_open_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_save_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_reload_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_export_picture_255)->Arg(0)->Arg(1)->ArgName("pictures")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_thumbnail_process_255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_recovery_copy_255)->Arg(0)->Arg(1)->ArgName("with_write")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_history_bytes_per_step)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_start_window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_start_recovery_scan)->Arg(0)->Arg(1)->Arg(2)->ArgName("copies")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path())); // recovery copies stay in here
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path())); // and the settings: the defaults
    FormMain = new TFormMain;
    FormMain->show();
    static_cast<void>(QTest::qWaitForWindowExposed(FormMain));
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete FormMain;
    return 0;
}
