// Reading and writing a 255 by 255 level, against a bare line scan, Qt's XML
// stream reader and a bare copy of the same bytes, all in one run; and the
// checker on such a file from disk.
#include "level_check.h"
#include "level_file.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>
#include <random>

namespace {

std::string cells_255() {
    std::mt19937 random(7);
    static constexpr char codes[] = "wpbc.";
    std::string cells(255 * 255, '.');
    for (char &c : cells) c = codes[random() % 5];
    return cells;
}

const std::string &file_255() {
    static const std::string bytes = write_level(Level{255, 255, cells_255()});
    return bytes;
}

void BM_read_level(benchmark::State &state) {
    const std::string &bytes = file_255();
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

BENCHMARK(BM_check_255);
BENCHMARK(BM_level_problems_255_coins)->Arg(0)->Arg(1)->ArgName("walled_half")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_check_1000_files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_level);
BENCHMARK(BM_line_scan);
BENCHMARK(BM_xml_stream_read);
BENCHMARK(BM_write_level);
BENCHMARK(BM_copy_bytes);
BENCHMARK_MAIN();
