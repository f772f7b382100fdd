// Hostile workbooks through the workbook reader: the time until it reads or refuses each, and
// the process's peak memory. Run one case per process (scripts/bench.sh does), so that the peak
// is that case's: no workbook under 10 MB may cost more than 500 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/load_error.h"
#include "data/workbook_reader.h"
#include "tests/core/xlsx_package.h"

namespace {

using velkora::test::endRecord;
using velkora::test::putField;
using Writer = std::function<void(const std::function<void(std::string_view)>&)>;

// A zip archive of deflated parts whose text each writer hands over piece by piece, so that a
// part of a gigabyte is compressed without being held.
std::string zipOf(const std::vector<std::pair<std::string, Writer>>& parts) {
    std::string out, directory;
    for (const auto& [name, write] : parts) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        std::string data;
        std::uint32_t crc = crc32(0, nullptr, 0);
        std::uint64_t size = 0;
        const auto deflatePiece = [&](std::string_view piece, int flush) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            z.avail_in = static_cast<uInt>(piece.size());
            char buffer[1 << 16];
            do {
                z.next_out = reinterpret_cast<Bytef*>(buffer);
                z.avail_out = sizeof buffer;
                deflate(&z, flush);
                data.append(buffer, sizeof buffer - z.avail_out);
            } while (z.avail_out == 0);
        };
        write([&](std::string_view piece) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()),
                        static_cast<uInt>(piece.size()));
            size += piece.size();
            deflatePiece(piece, Z_NO_FLUSH);
        });
        deflatePiece({}, Z_FINISH);
        deflateEnd(&z);
        std::string header;
        putField(header, 20, 2);
        putField(header, 0, 2);
        putField(header, 8, 2);
        putField(header, 0, 4);
        putField(header, crc, 4);
        putField(header, data.size(), 4);
        putField(header, size, 4);
        putField(header, name.size(), 2);
        putField(header, 0, 2);
        directory += std::string("PK\x01\x02") + "\x1E\x03" + header;
        putField(directory, 0, 10);
        putField(directory, out.size(), 4);
        directory += name;
        out += "PK\x03\x04" + header + name + data;
    }
    return out + directory + endRecord(parts.size(), directory.size(), out.size());
}

Writer text(std::string value) {
    return [value](const auto& write) { write(value); };
}

Writer repeated(const std::string& before, const std::string& unit, std::size_t times,
                const std::string& after) {
    return [=](const auto& write) {
        write(before);
        std::string block;
        while (block.size() < (1 << 16)) block += unit;
        const std::size_t perBlock = block.size() / unit.size();
        for (std::size_t done = 0; done < times; done += perBlock)
            write(times - done >= perBlock
                      ? std::string_view(block)
                      : std::string_view(block).substr(0, (times - done) * unit.size()));
        write(after);
    };
}

// A workbook of one sheet and its shared strings.
std::string workbook(Writer sheet, Writer strings) {
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return zipOf({
        {"_rels/.rels", text("<Relationships><Relationship Id=\"r1\" Type=\"" + rels +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")},
        {"xl/workbook.xml", text("<workbook xmlns:r=\"" + rels +
                                 "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"r1\"/>"
                                 "</sheets></workbook>")},
        {"xl/_rels/workbook.xml.rels",
         text("<Relationships><Relationship Id=\"r1\" Type=\"" + rels +
              "/worksheet\" Target=\"s.xml\"/><Relationship Id=\"r2\" Type=\"" + rels +
              "/sharedStrings\" Target=\"t.xml\"/></Relationships>")},
        {"xl/s.xml", std::move(sheet)},
        {"xl/t.xml", std::move(strings)},
    });
}

const Writer kOneCell =
    text("<worksheet><sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData></worksheet>");

void readHostile(benchmark::State& state, const std::string& bytes) {
    std::string outcome;
    for (auto _ : state) {
        try {
            const velkora::DataBase db =
                velkora::readWorkbookBytes(bytes, velkora::NumberFormat{}, "hostile.xlsx");
            outcome = "read, " + std::to_string(db.dbRowCount) + " rows";
        } catch (const velkora::LoadError& e) {
            outcome = e.what();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetLabel(outcome.substr(0, 160));
}

void sharedStringOf900MB(benchmark::State& state) {
    readHostile(state,
                workbook(kOneCell, repeated("<sst><si><t>", "x", 900'000'000, "</t></si></sst>")));
}
BENCHMARK(sharedStringOf900MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void cellsCopyingALongString(benchmark::State& state) {
    readHostile(state,
                workbook(repeated("<worksheet><sheetData>", "<row><c t=\"s\"><v>0</v></c></row>",
                                  100'000, "</sheetData></worksheet>"),
                         text("<sst><si><t>" + std::string(30'000, 'x') + "</t></si></sst>")));
}
BENCHMARK(cellsCopyingALongString)->Unit(benchmark::kMillisecond)->Iterations(1);

void hundredThousandAttributes(benchmark::State& state) {
    std::string cell = "<worksheet><sheetData><row><c t=\"s\"";
    for (int i = 0; i < 100'000; ++i) cell += " a" + std::to_string(i) + "=\"1\"";
    readHostile(state, workbook(text(cell + "><v>0</v></c></row></sheetData></worksheet>"),
                                text("<sst><si><t>x</t></si></sst>")));
}
BENCHMARK(hundredThousandAttributes)->Unit(benchmark::kMillisecond)->Iterations(1);

void manyEmptySharedStrings(benchmark::State& state) {
    readHostile(state, workbook(kOneCell, repeated("<sst>", "<si/>", 200'000'000, "</sst>")));
}
BENCHMARK(manyEmptySharedStrings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
