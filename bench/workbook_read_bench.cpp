// Reading a workbook named by VELKORA_BENCH_WORKBOOK (bench/workbook_bench.sh makes one of
// 100,000 rows x 10 columns of numbers), with the process's peak memory as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "data/workbook_reader.h"

namespace {

void readWorkbookFile(benchmark::State& state) {
    const char* path = std::getenv("VELKORA_BENCH_WORKBOOK");
    if (path == nullptr) {
        state.SkipWithError("set VELKORA_BENCH_WORKBOOK to an .xlsx or .xls file");
        return;
    }
    std::size_t cells = 0;
    for (auto _ : state) {
        const velkora::DataBase db = velkora::readWorkbook(path, velkora::NumberFormat{});
        cells = db.dbColCount * db.dbRowCount;
        benchmark::DoNotOptimize(db.table.cell(0, 0));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(readWorkbookFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
