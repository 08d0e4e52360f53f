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

} // namespace

BENCHMARK(BM_check_255);
BENCHMARK(BM_read_level);
BENCHMARK(BM_line_scan);
BENCHMARK(BM_xml_stream_read);
BENCHMARK(BM_write_level);
BENCHMARK(BM_copy_bytes);
BENCHMARK_MAIN();
