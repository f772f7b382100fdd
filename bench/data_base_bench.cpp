// Opening a large .vsdb data base and turning its columns into series, each beside its floor:
// reading the file and finding its lines, and std::from_chars on the same cells. Opening and its
// floor run on plain decimals (argument 0) and on the same values with exponents (argument 1). The
// same numbers are also written as CSV for pandas.read_csv (bench/data_base_vs_pandas.py).
//
//   data_base_bench                      the timings
//   data_base_bench --peak-memory        loads the file once and prints the peak memory
//   data_base_bench --files              makes the two files and prints their paths
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/column_series.h"
#include "data/data_base.h"
#include "data/text_file.h"

namespace {

constexpr std::size_t kRows = 1'000'000;
constexpr std::size_t kColumns = 10;

struct BenchFiles {
    std::string vsdb;
    std::string csv;
};

BenchFiles benchPaths() {
    const auto dir = std::filesystem::temp_directory_path();
    return {(dir / "velkora_bench_1M_x10.vsdb").string(),
            (dir / "velkora_bench_1M_x10.csv").string()};
}

bool benchFilesExist() {
    return std::filesystem::exists(benchPaths().vsdb) && std::filesystem::exists(benchPaths().csv);
}

// kColumns columns of kRows measured values each, as a .vsdb data base and as CSV with the same
// digits, made once and kept.
const BenchFiles& benchFiles() {
    static const BenchFiles files = [] {
        const BenchFiles made = benchPaths();
        if (benchFilesExist()) return made;
        std::mt19937 random(42);
        std::normal_distribution<double> noise(0.0, 0.05);
        std::vector<std::vector<std::string>> cells(kColumns, std::vector<std::string>(kRows));
        char buffer[64];
        for (std::size_t c = 0; c < kColumns; ++c)
            for (std::size_t r = 0; r < kRows; ++r) {
                const double value = std::sin(0.001 * r * (c + 1)) * 10.0 + noise(random);
                cells[c][r].assign(buffer, std::snprintf(buffer, sizeof buffer, "%.4f", value));
            }
        std::ofstream vsdb(made.vsdb, std::ios::binary);
        vsdb << kColumns << "\r\n" << kRows + 1 << "\r\n";
        for (std::size_t c = 0; c < kColumns; ++c) {
            vsdb << "channel " << c + 1 << "\r\n";
            for (const std::string& cell : cells[c]) vsdb << cell << "\r\n";
        }
        std::ofstream csv(made.csv, std::ios::binary);
        for (std::size_t c = 0; c < kColumns; ++c) csv << (c ? "," : "") << "channel " << c + 1;
        csv << "\r\n";
        for (std::size_t r = 0; r < kRows; ++r) {
            for (std::size_t c = 0; c < kColumns; ++c) csv << (c ? "," : "") << cells[c][r];
            csv << "\r\n";
        }
        return made;
    }();
    return files;
}

// The .vsdb's values with exponents, as a logger writes them ("-8.414710e+00"), made once.
const std::string& exponentVsdb() {
    static const std::string path = [] {
        const std::string made =
            (std::filesystem::temp_directory_path() / "velkora_bench_1M_x10_e.vsdb").string();
        if (std::filesystem::exists(made)) return made;
        std::ifstream plain(benchFiles().vsdb, std::ios::binary);
        std::ofstream out(made, std::ios::binary);
        std::string line;
        char buffer[64];
        for (std::size_t n = 0; std::getline(plain, line); ++n) {
            double value = 0.0;
            const auto [end, error] =
                std::from_chars(line.data(), line.data() + line.size(), value);
            const bool cell = n >= 2 && error == std::errc() && *end == '\r';
            if (cell) line.assign(buffer, std::snprintf(buffer, sizeof buffer, "%.6e\r", value));
            out << line << '\n';
        }
        return made;
    }();
    return path;
}

const std::string& vsdbOf(const benchmark::State& state) {
    return state.range(0) == 0 ? benchFiles().vsdb : exponentVsdb();
}

int64_t fileBytes(const std::string& path) {
    return static_cast<int64_t>(std::filesystem::file_size(path));
}
int64_t fileBytes() { return fileBytes(benchFiles().vsdb); }

// The floor of opening: the file's bytes read into memory and its lines found.
void ReadFileAndFindLines(benchmark::State& state) {
    const std::string& path = vsdbOf(state);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(static_cast<std::size_t>(fileBytes(path)), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(velkora::countLines(bytes));
    }
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}
BENCHMARK(ReadFileAndFindLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same floor without clearing the memory first: the bytes read into fresh, unset memory.
void ReadUnclearedAndFindLines(benchmark::State& state) {
    const std::string& path = vsdbOf(state);
    const auto size = static_cast<std::size_t>(fileBytes(path));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        const auto bytes = std::make_unique_for_overwrite<char[]>(size);
        in.read(bytes.get(), static_cast<std::streamsize>(size));
        benchmark::DoNotOptimize(velkora::countLines({bytes.get(), size}));
    }
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}
BENCHMARK(ReadUnclearedAndFindLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenVsdb(benchmark::State& state) {
    const std::string& path = vsdbOf(state);
    for (auto _ : state) {
        velkora::DataBase db = velkora::loadDataBase(path, velkora::DataBaseKind::Vsdb, {});
        benchmark::DoNotOptimize(db.table.storedRowCount(kColumns - 1));
    }
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}
BENCHMARK(OpenVsdb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

const velkora::DataBase& openedDataBase() {
    static const velkora::DataBase db =
        velkora::loadDataBase(benchFiles().vsdb, velkora::DataBaseKind::Vsdb, {});
    return db;
}

// The floor of a column's conversion: from_chars on each of its cells into reserved values.
void FromCharsOnAColumn(benchmark::State& state) {
    const velkora::DataTable& table = openedDataBase().table;
    for (auto _ : state) {
        std::vector<double> values;
        values.reserve(kRows);
        for (std::size_t row = 1; row <= kRows; ++row) {
            const std::string_view cell = table.cell(3, row);
            double value = 0.0;
            std::from_chars(cell.data(), cell.data() + cell.size(), value);
            values.push_back(value);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRows));
}
BENCHMARK(FromCharsOnAColumn)->Unit(benchmark::kMillisecond)->UseRealTime();

void ColumnToSeries(benchmark::State& state) {
    const velkora::DataTable& table = openedDataBase().table;
    for (auto _ : state) {
        const velkora::ColumnSeries series = velkora::columnSeries(table, 3, {});
        benchmark::DoNotOptimize(series.absMax);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRows));
}
BENCHMARK(ColumnToSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

// What pandas.read_csv does on the CSV: the file opened and all its columns as numbers.
void OpenAndConvertAllColumns(benchmark::State& state) {
    for (auto _ : state) {
        const velkora::DataBase db =
            velkora::loadDataBase(benchFiles().vsdb, velkora::DataBaseKind::Vsdb, {});
        for (std::size_t c = 0; c < kColumns; ++c)
            benchmark::DoNotOptimize(
                velkora::columnSeries(db.table, static_cast<long long>(c), {}));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRows * kColumns));
}
BENCHMARK(OpenAndConvertAllColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

int peakMemory() {
    const std::string& path = benchFiles().vsdb;
    const velkora::DataBase db = velkora::loadDataBase(path, velkora::DataBaseKind::Vsdb, {});
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double fileMb = static_cast<double>(fileBytes()) / 1e6;
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1e3;
    std::printf("file %.1f MB, %zu stored rows in the last column, peak memory %.1f MB (%.2f x)\n",
                fileMb, db.table.storedRowCount(kColumns - 1), peakMb, peakMb / fileMb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--peak-memory") == 0) {
        // Measured in a process that has made nothing else: the files come from an earlier run.
        if (benchFilesExist()) return peakMemory();
        std::fprintf(stderr, "Make the files first: data_base_bench --files\n");
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "--files") == 0) {
        std::printf("%s\n%s\n", benchFiles().vsdb.c_str(), benchFiles().csv.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
