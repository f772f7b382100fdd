// Opening a large .vsdb data base against merely splitting the same file into lines, and
// turning a long column into a series.
//
//   data_base_bench                      the timings
//   data_base_bench --peak-memory        loads the file once and prints the peak memory
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "data/column_series.h"
#include "data/data_base.h"
#include "data/text_file.h"

namespace {

constexpr std::size_t kRows = 1'000'000;
constexpr std::size_t kColumns = 10;

// A data base of kColumns columns of kRows measured values each, made once and kept.
const std::string& largeDataBase() {
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "velkora_bench_1M_x10.vsdb";
        if (std::filesystem::exists(file)) return file.string();
        std::mt19937 random(42);
        std::normal_distribution<double> noise(0.0, 0.05);
        std::ofstream out(file, std::ios::binary);
        out << kColumns << "\r\n" << kRows + 1 << "\r\n";
        char buffer[64];
        for (std::size_t c = 0; c < kColumns; ++c) {
            out << "channel " << c + 1 << "\r\n";
            for (std::size_t r = 0; r < kRows; ++r) {
                const double value = std::sin(0.001 * r * (c + 1)) * 10.0 + noise(random);
                out.write(buffer, std::snprintf(buffer, sizeof buffer, "%.4f\r\n", value));
            }
        }
        return file.string();
    }();
    return path;
}

void SplitIntoLines(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text = velkora::readTextFile(largeDataBase());
        benchmark::DoNotOptimize(velkora::countLines(text));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(largeDataBase())));
}
BENCHMARK(SplitIntoLines)->Unit(benchmark::kMillisecond);

void OpenVsdb(benchmark::State& state) {
    for (auto _ : state) {
        velkora::DataBase db =
            velkora::loadDataBase(largeDataBase(), velkora::DataBaseKind::Vsdb, {});
        benchmark::DoNotOptimize(db.table.storedRowCount(kColumns - 1));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(largeDataBase())));
}
BENCHMARK(OpenVsdb)->Unit(benchmark::kMillisecond);

void ColumnToSeries(benchmark::State& state) {
    const velkora::DataBase db =
        velkora::loadDataBase(largeDataBase(), velkora::DataBaseKind::Vsdb, {});
    for (auto _ : state) {
        const velkora::ColumnSeries series = velkora::columnSeries(db.table, 3, {});
        benchmark::DoNotOptimize(series.absMax);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRows));
}
BENCHMARK(ColumnToSeries)->Unit(benchmark::kMillisecond);

int peakMemory() {
    const std::string& path = largeDataBase();
    const velkora::DataBase db = velkora::loadDataBase(path, velkora::DataBaseKind::Vsdb, {});
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double fileMb = std::filesystem::file_size(path) / 1e6;
    const double peakMb = usage.ru_maxrss / 1e3;
    std::printf("file %.1f MB, %zu stored rows in the last column, peak memory %.1f MB (%.2f x)\n",
                fileMb, db.table.storedRowCount(kColumns - 1), peakMb, peakMb / fileMb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--peak-memory") == 0) return peakMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
