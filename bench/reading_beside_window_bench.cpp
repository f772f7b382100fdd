// Opening a 1,000,000 x 10 data base as the window reads it now, on a thread of its own with its
// progress reported and a Cancel waiting, side by side with reading it straight on the window's
// thread as before: the first may cost at most 5 % more. The .vsdb is written here; the workbook
// is the one VELKORA_BENCH_WORKBOOK names (scripts/bench.sh workbook makes one).
#include <benchmark/benchmark.h>

#include <QMainWindow>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "app/application.h"
#include "app/reading_beside.h"
#include "data/data_base.h"

namespace {

constexpr int kRows = 1000000, kColumns = 10;

const std::string& vsdbFile() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string file = dir.filePath(QStringLiteral("bench.vsdb")).toStdString();
        std::ofstream out(file);
        out << kColumns << '\n' << kRows + 1 << '\n';
        for (int c = 0; c < kColumns; ++c) {
            out << "c" << c << '\n';
            for (int r = 0; r < kRows; ++r) out << (r * (c + 3)) % 9973 * 0.01 << '\n';
        }
        return file;
    }();
    return path;
}

// The file of the benchmark's kind; empty when there is none.
std::string fileOf(velkora::DataBaseKind kind) {
    if (kind == velkora::DataBaseKind::Vsdb) return vsdbFile();
    const char* workbook = std::getenv("VELKORA_BENCH_WORKBOOK");
    return workbook ? workbook : "";
}

velkora::DataBase load(const std::string& path, velkora::DataBaseKind kind) {
    return velkora::loadDataBase(path, kind, velkora::NumberFormat{});
}

template <bool beside>
void openDataBase(benchmark::State& state) {
    const auto kind = static_cast<velkora::DataBaseKind>(state.range(0));
    const std::string path = fileOf(kind);
    if (path.empty()) {
        state.SkipWithError("set VELKORA_BENCH_WORKBOOK to a 1,000,000 x 10 workbook");
        return;
    }
    QMainWindow window;
    window.show();
    for (auto _ : state) {
        velkora::DataBase db =
            beside ? velkora::gui::readBeside<velkora::DataBase>(window, QStringLiteral("Cancel"),
                                                                 [&] { return load(path, kind); })
                   : load(path, kind);
        benchmark::DoNotOptimize(db.table.cell(0, 1));
        state.PauseTiming();
        db = {};  // freed outside the timing, as both ways free it alike
        state.ResumeTiming();
    }
}

void args(benchmark::internal::Benchmark* b) {
    b->ArgName("kind")
        ->Arg(static_cast<int>(velkora::DataBaseKind::Vsdb))
        ->Arg(static_cast<int>(velkora::DataBaseKind::Workbook))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
}
BENCHMARK(openDataBase<false>)->Name("onTheWindowThread")->Apply(args);
BENCHMARK(openDataBase<true>)->Name("besideWithProgress")->Apply(args);

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);  // with the program's memory settings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
