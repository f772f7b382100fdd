// How opening and constructing grow with the rows of one column: a .vsdb of 1 M and 10 M
// values (100 M with --huge, where the machine has the memory), each step beside its floor.
//
//   ReadFileAndFindLines/N   the floor of opening: the bytes read and the lines found
//   ReadUnclearedAndFindLines/N  the same into memory not cleared first
//   OpenVsdb/N               the data base opened
//   FromCharsOnAColumn/N     the floor of the conversion: from_chars into reserved values
//   ColumnToSeries/N         the column as numbers
//   ConstructNo/N            the Schedule curve of the column without smoothing
//
// Each step reports peak_MB, the process's peak memory so far: bench/growth_bench.sh runs each
// step of each size in a process of its own, so that it is the step's with what it needs first
// (the data base opened, the column as numbers), and removes the 100 M file afterwards.
//
//   growth_bench [--huge] [benchmark options]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/column_series.h"
#include "data/data_base.h"
#include "data/text_file.h"
#include "views/schedule_curve.h"

namespace {

// A column of n measured values ("%.5f" of a slow wave), kept between runs.
std::string columnFile(std::int64_t n) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("velkora_growth_" + std::to_string(n) + ".vsdb"))
            .string();
    if (std::filesystem::exists(path)) return path;
    std::ofstream out(path + ".part", std::ios::binary);
    out << "1\r\n" << n + 1 << "\r\nvalue\r\n";
    std::string block;
    char cell[48];
    for (std::int64_t r = 0; r < n; ++r) {
        const double value = 10.0 * std::sin(1e-4 * static_cast<double>(r)) + 1e-3 * (r % 97);
        block.append(cell,
                     static_cast<std::size_t>(std::snprintf(cell, sizeof cell, "%.5f\r\n", value)));
        if (block.size() > (1U << 20)) out << block, block.clear();
    }
    out << block;
    out.close();
    std::filesystem::rename(path + ".part", path);
    return path;
}

// The process's peak resident memory so far, as a counter of the step.
void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::int64_t fileBytes(const std::string& path) {
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

void ReadFileAndFindLines(benchmark::State& state) {
    const std::string path = columnFile(state.range(0));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(static_cast<std::size_t>(fileBytes(path)), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(velkora::countLines(bytes));
    }
    reportPeakMemory(state);
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

// The same floor without clearing the memory first: the bytes read into fresh, unset memory.
void ReadUnclearedAndFindLines(benchmark::State& state) {
    const std::string path = columnFile(state.range(0));
    const auto size = static_cast<std::size_t>(fileBytes(path));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        const auto bytes = std::make_unique_for_overwrite<char[]>(size);
        in.read(bytes.get(), static_cast<std::streamsize>(size));
        benchmark::DoNotOptimize(velkora::countLines({bytes.get(), size}));
    }
    reportPeakMemory(state);
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

void OpenVsdb(benchmark::State& state) {
    const std::string path = columnFile(state.range(0));
    for (auto _ : state) {
        const velkora::DataBase db = velkora::loadDataBase(path, velkora::DataBaseKind::Vsdb, {});
        benchmark::DoNotOptimize(db.table.storedRowCount(0));
    }
    reportPeakMemory(state);
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

void FromCharsOnAColumn(benchmark::State& state) {
    const velkora::DataBase db =
        velkora::loadDataBase(columnFile(state.range(0)), velkora::DataBaseKind::Vsdb, {});
    const std::size_t rows = db.table.storedRowCount(0);
    for (auto _ : state) {
        std::vector<double> values;
        values.reserve(rows);
        for (std::size_t row = 1; row < rows; ++row) {
            const std::string_view cell = db.table.cell(0, row);
            double value = 0.0;
            std::from_chars(cell.data(), cell.data() + cell.size(), value);
            values.push_back(value);
        }
        benchmark::DoNotOptimize(values.data());
    }
    reportPeakMemory(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ColumnToSeries(benchmark::State& state) {
    const velkora::DataBase db =
        velkora::loadDataBase(columnFile(state.range(0)), velkora::DataBaseKind::Vsdb, {});
    for (auto _ : state) benchmark::DoNotOptimize(velkora::columnSeries(db.table, 0, {}).absMax);
    reportPeakMemory(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ConstructNo(benchmark::State& state) {
    const velkora::DataBase db =
        velkora::loadDataBase(columnFile(state.range(0)), velkora::DataBaseKind::Vsdb, {});
    const velkora::ColumnSeries column = velkora::columnSeries(db.table, 0, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            velkora::scheduleCurve(velkora::Smoothing::None, false, column.values, column.absMax, 7)
                .scale);
    reportPeakMemory(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void registerAll(bool huge) {
    for (const auto& [name, step] : {std::pair{"ReadFileAndFindLines", &ReadFileAndFindLines},
                                     {"ReadUnclearedAndFindLines", &ReadUnclearedAndFindLines},
                                     {"OpenVsdb", &OpenVsdb},
                                     {"FromCharsOnAColumn", &FromCharsOnAColumn},
                                     {"ColumnToSeries", &ColumnToSeries},
                                     {"ConstructNo", &ConstructNo}}) {
        auto* b = benchmark::RegisterBenchmark(name, step)
                      ->Arg(1'000'000)
                      ->Arg(10'000'000)
                      ->Unit(benchmark::kMillisecond)
                      ->UseRealTime();
        if (huge) b->Arg(100'000'000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool huge = argc > 1 && std::strcmp(argv[1], "--huge") == 0;
    if (huge) argv[1] = argv[0], --argc, ++argv;
    registerAll(huge);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
