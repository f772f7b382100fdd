// Saving and opening a project of a 1,000,000 x 10 table with six LSM-10 Schedule groups and
// both portraits, each beside the same table as a .vsdb data base: the text written through
// the atomic writer, and the file read and checked into a table. The target: a save
// takes no more than twice the .vsdb's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/atomic_file.h"
#include "data/data_base.h"
#include "data/vsdb_writer.h"
#include "project/project_file.h"

namespace {

constexpr std::size_t kRows = 1'000'000;
constexpr std::size_t kColumns = 10;

std::string benchPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Ten measured channels, as the data base reader leaves them in memory.
const velkora::DataBase& table() {
    static const velkora::DataBase db = [] {
        std::string text = std::to_string(kColumns) + "\r\n" + std::to_string(kRows + 1) + "\r\n";
        char buffer[64];
        for (std::size_t c = 0; c < kColumns; ++c) {
            text += "channel " + std::to_string(c + 1) + "\r\n";
            for (std::size_t r = 0; r < kRows; ++r) {
                const double value = std::sin(0.001 * r * (c + 1)) * 10.0 + (r % 7) * 0.01;
                text.append(buffer, std::snprintf(buffer, sizeof buffer, "%.4f\r\n", value));
            }
        }
        return velkora::readVsdb(std::move(text), {}, "bench.vsdb");
    }();
    return db;
}

// Six LSM groups of degree 10 and both portraits.
const std::vector<std::string> kRecord = {"0", "2", "0", "10", "1", "2", "1", "10",
                                          "2", "2", "0", "10", "3", "2", "1", "10",
                                          "4", "2", "0", "10", "5", "2", "0", "10"};
const velkora::PortraitRecord kPhase{true, 6, 0, 1, 10};
const velkora::PortraitRecord kPseudo{true, 7, 8, 1, 10};

velkora::ProjectContent content() {
    const velkora::DataBase& db = table();
    return {db.table, db.dbColCount, db.dbRowCount, kRecord, kPhase, kPseudo};
}

// The table as a .vsdb data base, streamed into the atomic writer.
void writeVsdb(const velkora::DataBase& db, const std::string& path) {
    velkora::AtomicFile file(path);
    std::vector<std::string> warnings;
    velkora::writeVsdb(db, {}, {}, file, warnings);
    file.commit();
}

void saveProject(benchmark::State& state) {
    const std::string path = benchPath("velkora_bench.vsp");
    const velkora::ProjectContent project = content();
    for (auto _ : state) {
        const velkora::ProjectText text = velkora::writeProject(project, {});
        velkora::writeProjectFile(path, text.content);
        state.SetBytesProcessed(state.bytes_processed() +
                                static_cast<int64_t>(text.content.size()));
    }
}

void saveVsdb(benchmark::State& state) {
    const std::string path = benchPath("velkora_bench_project_table.vsdb");
    const velkora::DataBase& db = table();
    for (auto _ : state) writeVsdb(db, path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

void openProject(benchmark::State& state) {
    const std::string path = benchPath("velkora_bench.vsp");
    velkora::writeProjectFile(path, velkora::writeProject(content(), {}).content);
    for (auto _ : state) benchmark::DoNotOptimize(velkora::loadProject(path, {}));
}

void openVsdb(benchmark::State& state) {
    const std::string path = benchPath("velkora_bench_project_table.vsdb");
    writeVsdb(table(), path);
    for (auto _ : state)
        benchmark::DoNotOptimize(velkora::loadDataBase(path, velkora::DataBaseKind::Vsdb, {}));
}

}  // namespace

BENCHMARK(saveProject)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(saveVsdb)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(openProject)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(openVsdb)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
