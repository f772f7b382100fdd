// Measured text: the import of a CSV of a timestamp column and ten value columns into a data
// base (the guess of its head, then the whole file), and the work of the import window's
// preview on a file of any size. Run by bench/measured_bench.sh beside pandas.read_csv.
//   measured_bench --make-csv PATH ROWS    writes the CSV
//   measured_bench --import PATH           prints the import's seconds and the rows read
//   measured_bench --preview PATH          prints the preview's milliseconds
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "data/date_time_text.h"
#include "data/measured_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int makeCsv(const std::string& path, long rows) {
    std::ofstream out(path, std::ios::binary);
    out << "time";
    for (int c = 1; c <= 10; ++c) out << ",v" << c;
    out << '\n';
    const double start = 1704067200.0;  // 2024-01-01 00:00:00 UTC
    std::string line;
    for (long r = 0; r < rows; ++r) {
        line = velkora::timeText(start + static_cast<double>(r) * 0.01, true, 3);
        if (line.size() == 19) line += ".000";
        if (line.size() < 23) line.append(23 - line.size(), '0');
        for (int c = 1; c <= 10; ++c) {
            char value[32];
            std::snprintf(value, sizeof value, ",%.6f",
                          static_cast<double>((r * 7919 + c * 104729) % 2000003) / 1000.0 - 1000.0);
            line += value;
        }
        line += '\n';
        out << line;
    }
    return out ? 0 : 1;
}

int import(const std::string& path) {
    const Clock::time_point start = Clock::now();
    const velkora::MeasuredOptions options = velkora::guessedMeasuredOptions(path, {});
    const velkora::MeasuredImport read = velkora::readMeasuredFile(path, options);
    const double seconds = secondsSince(start);
    std::printf("%.3f %zu\n", seconds, read.db.dbRowCount - 1);
    return read.db.timeBase.kind == velkora::TimeBase::Kind::Column ? 0 : 1;
}

// What the window does before its preview shows: the head read, the guess and the first rows.
int preview(const std::string& path) {
    const Clock::time_point start = Clock::now();
    bool atEnd = false;
    const std::string head = velkora::readTextHead(path, 1 << 20, {}, atEnd);
    const velkora::MeasuredGuess guess = velkora::guessMeasuredLayout(head, atEnd);
    std::size_t cut = 0;
    for (int lines = 0; lines < 102 && cut != std::string::npos; ++lines)
        cut = head.find('\n', cut == 0 ? 0 : cut + 1);
    velkora::readMeasuredText(std::string_view(head).substr(0, cut), guess.options, "preview");
    std::printf("%.1f\n", secondsSince(start) * 1000.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "--make-csv" && argc == 4) return makeCsv(argv[2], std::atol(argv[3]));
    if (mode == "--import" && argc == 3) return import(argv[2]);
    if (mode == "--preview" && argc == 3) return preview(argv[2]);
    std::fprintf(stderr, "usage: measured_bench --make-csv PATH ROWS | --import PATH | "
                         "--preview PATH\n");
    return 2;
}
