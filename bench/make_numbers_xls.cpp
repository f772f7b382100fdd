// Writes the .xls benchmark workbook with the tests' writer: a BIFF8 compound file whose sheet
// has a header row and ROWS rows of COLUMNS measured-looking numbers at full precision, made as
// make_numbers_xlsx.c makes them. A BIFF8 sheet ends at row 65,536, so the million numbers of
// the .xlsx benchmark's 100,000 x 10 are 50,000 x 20 here.
//   make_numbers_xls OUTPUT.xls [ROWS] [COLUMNS]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/xls_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_numbers_xls OUTPUT.xls [ROWS] [COLUMNS]\n");
        return 2;
    }
    const long rows = argc > 2 ? std::atol(argv[2]) : 50000;
    const int columns = argc > 3 ? std::atoi(argv[3]) : 20;
    if (rows < 1 || rows > 65535 || columns < 1 || columns > 256) {
        std::fprintf(stderr,
                     "a BIFF8 sheet holds at most 65,535 rows below its header and 256 "
                     "columns\n");
        return 2;
    }
    const velkora::xls::Biff biff{8};
    std::vector<std::string> headers;
    std::string sheet;
    for (int c = 0; c < columns; ++c) {
        headers.emplace_back("x");
        headers.back() += std::to_string(c + 1);
        sheet += biff.labelSst(0, static_cast<std::uint16_t>(c), static_cast<std::uint32_t>(c));
    }
    std::srand(1);
    for (long r = 1; r <= rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double value =
                std::sin(r * 0.001 * (c + 1)) * 100.0 + static_cast<double>(std::rand()) / RAND_MAX;
            sheet +=
                biff.number(static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c), value);
        }
    const std::string stream =
        velkora::xls::workbookStream(8, biff.codePage(1200) + velkora::xls::sharedStrings(headers),
                                     {{velkora::xls::kWorksheet, 0, sheet}});
    std::ofstream out(argv[1], std::ios::binary);
    out << velkora::xls::compoundFile({{"Workbook", stream}});
    return out.good() ? 0 : 1;
}
