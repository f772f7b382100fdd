// The converter in one process: workbooks whose extent is the whole sheet against a workbook of
// A1 alone, converted and written alone, and a large CSV file. bench/converter_bench.sh races the
// converter program against pandas.read_csv on the CSV file this program makes.
//
//   converter_bench                              the timings
//   converter_bench --make-csv FILE ROWS COLUMNS  writes the CSV file of measured values
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/vsdb_writer.h"
#include "data/workbook_reader.h"
#include "tests/core/sheet_package.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workFolder() {
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / "velkora_converter_bench";
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// Rows of values with full double precision, about 17 bytes a field as instruments log them.
int makeCsv(const char* path, long rows, int columns) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return 1;
    for (int c = 0; c < columns; ++c) std::fprintf(out, "%schannel %d", c ? "," : "", c + 1);
    std::fputs("\n", out);
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (long r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            std::fprintf(out, "%.15g%c", std::sin(0.001 * r * (c + 1)) * 10.0 + noise(random),
                         c + 1 < columns ? ',' : '\n');
    return std::fclose(out) == 0 ? 0 : 1;
}

void convert(benchmark::State& state, const std::string& input) {
    const std::string output = (workFolder() / "out.vsdb").string();
    for (auto _ : state) benchmark::DoNotOptimize(velkora::convertToVsdb(input, output, {}));
}

void ConvertWorkbook(benchmark::State& state, const std::string& sheet) {
    const std::string input = (workFolder() / (sheet + ".xlsx")).string();
    velkora::writeSheetPackage(input, velkora::farCellSheets().at(sheet));
    convert(state, input);
}
// The CPU time of all the reader's threads, and the fastest of the repetitions: waiting for the
// output to be synced to a shared disk varies by more milliseconds than the workbooks are
// compared by.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}
// The writer alone on the table of each workbook, its text counted and dropped: what the extent
// costs the writer, without reading the workbook and without the disk.
class CountingSink final : public velkora::TextSink {
  public:
    void write(std::string_view text) override { bytes += text.size(); }
    std::size_t bytes = 0;
};

void WriteTable(benchmark::State& state, const std::string& sheet) {
    const std::string input = (workFolder() / (sheet + ".xlsx")).string();
    velkora::writeSheetPackage(input, velkora::farCellSheets().at(sheet));
    const velkora::DataBase db = velkora::readWorkbook(input, {});
    for (auto _ : state) {
        CountingSink out;
        std::vector<std::string> warnings;
        velkora::writeVsdb(db, {}, {}, out, warnings);
        benchmark::DoNotOptimize(out.bytes);
    }
}
// Each workbook converted, and its table written alone.
void registerWorkbookBenchmarks() {
    for (const auto& [sheet, xml] : velkora::farCellSheets()) {
        benchmark::RegisterBenchmark(("ConvertWorkbook/" + sheet).c_str(), ConvertWorkbook, sheet)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->ComputeStatistics("min", fastest);
        benchmark::RegisterBenchmark(("WriteTable/" + sheet).c_str(), WriteTable, sheet)
            ->Unit(benchmark::kMillisecond);
    }
}

void ConvertCsv(benchmark::State& state) {
    const fs::path input = workFolder() / "1M_x10.csv";
    if (!fs::exists(input) && makeCsv(input.c_str(), 1'000'000, 10) != 0) {
        state.SkipWithError("cannot write the CSV file");
        return;
    }
    convert(state, input.string());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(input)));
}
BENCHMARK(ConvertCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--make-csv") == 0)
        return makeCsv(argv[2], std::atol(argv[3]), std::atoi(argv[4]));
    registerWorkbookBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
