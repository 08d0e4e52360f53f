// Reading and writing a 255 by 255 level, against a bare line scan, Qt's XML
// stream reader and a bare copy of the same bytes, all in one run; and the
// checker on such a file from disk.
#include "check/level_check.h"
#include "level/generate.h"
#include "level/level_file.h"
#include "app/modes.h"
#include "levels.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>
#include <algorithm>
#include <random>

namespace {

// The level full of problems: every element alike.
std::string cells_255() { return problem_level().cells; }

const std::string &realistic_file_255() {
    static const std::string bytes = write_level(realistic_level());
    return bytes;
}

const std::string &file_255() {
    static const std::string bytes = write_level(Level{255, 255, cells_255()});
    return bytes;
}

// Arg 1: the realistic level, the baseline of its whole check below.
void BM_read_level(benchmark::State &state) {
    const std::string &bytes = state.range(0) ? realistic_file_255() : file_255();
    for (auto _ : state) benchmark::DoNotOptimize(read_level(bytes));
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

// The floor: find every line end and touch every byte once.
void BM_line_scan(benchmark::State &state) {
    const std::string &bytes = file_255();
    for (auto _ : state) {
        std::size_t lines = 0, first = 0;
        const char *p = bytes.data(), *end = p + bytes.size();
        while (p < end) {
            const char *e = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
            if (!e) e = end;
            first += std::size_t(*p);
            ++lines;
            p = e + 1;
        }
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(first);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

void BM_xml_stream_read(benchmark::State &state) {
    const QByteArray bytes = QByteArray::fromStdString(file_255());
    for (auto _ : state) {
        QXmlStreamReader xml(bytes);
        qsizetype text = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::Characters) text += xml.text().size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

void BM_write_level(benchmark::State &state) {
    const std::string cells = cells_255();
    for (auto _ : state) benchmark::DoNotOptimize(write_level(Level{255, 255, cells}));
    state.SetBytesProcessed(state.iterations() * int64_t(file_255().size()));
}

void BM_copy_bytes(benchmark::State &state) {
    const std::string &bytes = file_255();
    for (auto _ : state) {
        std::string copy(bytes);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

// The checker on one 255 by 255 file from disk: open, read, parse, one line out.
void BM_check_255(benchmark::State &state) {
    char folder[] = "/tmp/bench_check_XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    const std::string file = std::string(folder) + "/level.xml";
    write_level_file(file, file_255());
    std::ostringstream out;
    for (auto _ : state) {
        out.str({});
        benchmark::DoNotOptimize(check_levels({file}, out));
    }
    std::remove(file.c_str());
    rmdir(folder);
}

// The rules on a 255 level full of coins, one hero in a corner: every
// cell is reached, the worst case of the reachability rule.
void BM_level_problems_255_coins(benchmark::State &state) {
    Level level = empty_level(255, 255);
    level.cells.assign(level.cells.size(), 'c');
    level.at(0, 0) = 'p';
    if (state.range(0)) // a wall that closes off the far half: thousands of problems
        for (int r = 0; r < 255; ++r) level.at(127, r) = 'w';
    ProblemTracker tracker; // kept, as the editor keeps it
    for (auto _ : state) {
        tracker.check(level);
        benchmark::DoNotOptimize(tracker.problems().data());
    }
}

// The whole check of the realistic level, as Open and a hero's move run it,
// beside reading the same file (BM_read_level/realistic:1).
void BM_level_problems_255_real(benchmark::State &state) {
    const Level level = realistic_level();
    ProblemTracker tracker;
    for (auto _ : state) {
        tracker.check(level);
        benchmark::DoNotOptimize(tracker.count());
    }
}

// One wall put down on a cell the hero reaches and taken away again, on the
// realistic level, as a click paints it: the quick check, never the whole one.
void BM_wall_on_reached_255_real(benchmark::State &state) {
    Level level = realistic_level();
    ProblemTracker tracker;
    tracker.check(level);
    std::vector<CellPoint> cells;
    for (int c = 0; c < 255; ++c)
        for (int r = 0; r < 255; ++r)
            if (level.at(c, r) == '.') cells.push_back({c, r}); // most of them reached
    std::mt19937 random(3);
    std::shuffle(cells.begin(), cells.end(), random);
    const std::size_t whole = tracker.whole_checks();
    std::size_t k = 0;
    for (auto _ : state) {
        const CellPoint cell = cells[k++ % cells.size()];
        level.at(cell.col, cell.row) = 'w';
        tracker.cell_changed(level, cell, '.');
        level.at(cell.col, cell.row) = '.';
        tracker.cell_changed(level, cell, 'w');
    }
    if (tracker.whole_checks() != whole) state.SkipWithError("a whole check ran");
    state.counters["edits"] = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate);
}

// A level set of 1,000 small files as one process checks it: --check's whole work.
void BM_check_1000_files(benchmark::State &state) {
    char folder[] = "/tmp/bench_check_XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    std::vector<std::string> files;
    Level level = empty_level(40, 25);
    level.at(0, 0) = 'p';
    level.at(5, 5) = 'c';
    level.at(6, 6) = 'b';
    for (int i = 0; i < 1000; ++i) {
        files.push_back(std::string(folder) + "/level" + std::to_string(i) + ".xml");
        write_level_file(files.back(), write_level(level));
    }
    std::ostringstream out;
    for (auto _ : state) {
        out.str({});
        benchmark::DoNotOptimize(check_levels(files, out));
    }
    for (const std::string &file : files) std::remove(file.c_str());
    rmdir(folder);
}

} // namespace

// Version control on realistic 255 by 255 levels, each beside --check of one
// (`BM_check_realistic_255`), which reads, checks and prints one file: a diff
// reads two, a merge three and writes one.
struct VcsFiles {
    std::string folder, base, ours, theirs, out;
    VcsFiles() {
        char name[] = "/tmp/bench_vcs_XXXXXX";
        folder = mkdtemp(name) ? name : "/tmp";
        base = folder + "/base.xml", ours = folder + "/ours.xml", theirs = folder + "/theirs.xml", out = folder + "/out.xml";
        Level level = realistic_level();
        write_level_file(base, write_level(level));
        // Each side its own hundred cells, and ten cells both changed differently.
        std::mt19937 random(5);
        Level a = level, b = level;
        for (int i = 0; i < 100; ++i) a.cells[random() % a.cells.size()] = 'c', b.cells[random() % b.cells.size()] = 'b';
        for (int i = 0; i < 10; ++i) {
            const std::size_t at = random() % a.cells.size();
            a.cells[at] = 'w', b.cells[at] = 'p';
        }
        write_level_file(ours, write_level(a));
        write_level_file(theirs, write_level(b));
    }
    ~VcsFiles() {
        for (const std::string *f : {&base, &ours, &theirs, &out}) std::remove(f->c_str());
        std::remove(conflicts_path(out).c_str());
        rmdir(folder.c_str());
    }
};

void BM_check_realistic_255(benchmark::State &state) {
    const VcsFiles files;
    std::ostringstream out;
    for (auto _ : state) {
        out.str({});
        benchmark::DoNotOptimize(check_levels({files.ours}, out));
    }
}

void BM_diff_255(benchmark::State &state) {
    const VcsFiles files;
    std::ostringstream out;
    for (auto _ : state) {
        out.str({});
        benchmark::DoNotOptimize(diff_level_files(files.base, files.ours, out, false).status);
    }
}

// With ten conflicts (kept beside the level: a second file written), or with none.
void BM_merge_255(benchmark::State &state) {
    const VcsFiles files;
    std::ostringstream out;
    const std::string &theirs = state.range(0) ? files.theirs : files.base;
    for (auto _ : state) {
        out.str({});
        benchmark::DoNotOptimize(merge_level_files(files.base, files.ours, theirs, files.out, {}, out, out));
    }
}

// The merge's own work, without the files: the levels read once before.
void BM_merge_levels_255(benchmark::State &state) {
    const Level base = realistic_level();
    Level ours = base, theirs = base;
    for (std::size_t i = 0; i < ours.cells.size(); i += 97) ours.cells[i] = 'c';
    for (std::size_t i = 5; i < theirs.cells.size(); i += 89) theirs.cells[i] = 'b';
    for (auto _ : state) benchmark::DoNotOptimize(merge_levels(base, ours, theirs));
}

void BM_textconv_255(benchmark::State &state) {
    const VcsFiles files;
    std::ostringstream out, err;
    for (auto _ : state) {
        out.str({});
        benchmark::DoNotOptimize(textconv_level_file(files.ours, out, err));
    }
}

// Each generator at 255 by 255 (arg 0: maze, caves, rooms), arg 1 0 the
// generator, 1 the whole problem check of what it made: the goal is the first
// at most 20 times the second.
void BM_generate_255(benchmark::State &state) {
    const GenerateSettings settings{.kind = LevelKind(state.range(0)), .columns = 255, .rows = 255, .seed = 1};
    const Level made = generate_level(settings);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        if (state.range(1)) benchmark::DoNotOptimize(level_problems(made));
        else {
            GenerateSettings each = settings;
            each.seed = ++seed;
            benchmark::DoNotOptimize(generate_level(each));
        }
    }
}

BENCHMARK(BM_check_255);
BENCHMARK(BM_generate_255)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"kind", "check"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_check_realistic_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_diff_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_merge_255)->Arg(0)->Arg(1)->ArgName("conflicts")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_merge_levels_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_textconv_255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_level_problems_255_coins)->Arg(0)->Arg(1)->ArgName("walled_half")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_check_1000_files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_level)->Arg(0)->Arg(1)->ArgName("realistic")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_level_problems_255_real)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_wall_on_reached_255_real)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_line_scan);
BENCHMARK(BM_xml_stream_read);
BENCHMARK(BM_write_level);
BENCHMARK(BM_copy_bytes);
BENCHMARK_MAIN();
