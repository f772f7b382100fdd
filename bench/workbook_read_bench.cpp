// Reading a workbook named by VELKORA_BENCH_WORKBOOK (bench/workbook_bench.sh makes one of
// 1,000,000 rows x 10 columns of numbers) to the table, with the size of the finished table
// (its texts and their ends) and the process's peak memory as counters.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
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
    std::size_t cells = 0, tableBytes = 0;
    for (auto _ : state) {
        const velkora::DataBase db = velkora::readWorkbook(path, velkora::NumberFormat{});
        cells = db.dbColCount * db.dbRowCount;
        benchmark::DoNotOptimize(db.table.cell(0, 0));
        state.PauseTiming();
        tableBytes = 0;
        for (std::size_t c = 0; c < db.table.storedColumnCount(); ++c)
            for (std::size_t r = 0; r < db.table.storedRowCount(c); ++r)
                tableBytes += db.table.cell(c, r).size() + sizeof(std::uint32_t);
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["table_MB"] = static_cast<double>(tableBytes) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(readWorkbookFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
