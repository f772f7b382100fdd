// What the converter makes of delimited text with comma decimals and of old 8-bit texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/column_series.h"
#include "data/data_base.h"
#include "data/load_error.h"
#include "data/vsdb_writer.h"
#include "tests/core/test_files.h"

namespace velkora {
namespace {

using ConverterInput = TestFiles;

NumberFormat locale(char separator) { return NumberFormat{separator}; }

// The .vsdb text the converter writes for input, and its warnings.
struct Converted {
    std::string content;
    std::vector<std::string> warnings;
};

Converted convert(const std::string& input, const NumberFormat& format,
                  const TextDecoding& decoding = {}) {
    const std::string output = input + ".vsdb";
    Converted converted;
    converted.warnings = convertToVsdb(input, output, format, decoding);
    std::ifstream in(output, std::ios::binary);
    converted.content.assign(std::istreambuf_iterator<char>(in), {});
    return converted;
}

TEST_F(ConverterInput, SemicolonOrTabDelimitedCommaDecimalsBecomeNumbersOfTheLocale) {
    for (const char delimiter : {';', '\t'}) {
        const std::string d(1, delimiter);
        const std::string csv = write(
            "comma.csv", "t" + d + "x\r\n0" + d + "1,5\r\n0,5" + d + "-2,25\r\n1" + d + "3e-2\r\n");
        for (const char separator : {'.', ','}) {
            const Converted vsdb = convert(csv, locale(separator));
            EXPECT_TRUE(vsdb.warnings.empty()) << vsdb.warnings.front();
            const std::string s(1, separator);
            EXPECT_EQ(vsdb.content, "2\r\n4\r\nt\r\n0\r\n0" + s + "5\r\n1\r\nx\r\n1" + s +
                                        "5\r\n-2" + s + "25\r\n3e-2\r\n");
            const DataBase back = readVsdb(vsdb.content, locale(separator), "back.vsdb");
            EXPECT_EQ(columnSeries(back.table, 1, locale(separator)).values,
                      (velkora::Samples{1.5, -2.25, 0.03}));
        }
    }
}

TEST_F(ConverterInput, CommaDelimitedTextReadsOnlyThePointAsDecimalSeparator) {
    const std::string csv = write("point.csv", "t,x\n0.5,\"1,5\"\n1.5,2\n");
    const Converted vsdb = convert(csv, locale(','));
    // "1,5" stays the text it was; read back it still continues its column.
    EXPECT_EQ(vsdb.content, "2\r\n3\r\nt\r\n0,5\r\n1,5\r\nx\r\n1,5\r\n2\r\n");
    EXPECT_TRUE(vsdb.warnings.empty()) << vsdb.warnings.front();
    EXPECT_EQ(convert(csv, locale('.')).content, "2\r\n3\r\nt\r\n0.5\r\n1.5\r\nx\r\n1,5\r\n2\r\n");
}

TEST_F(ConverterInput, OldTextsAreDecodedAsChosen) {
    // "Ток" (current) in KOI8-R and in Windows-1251.
    const std::string koi8 = write("koi8.csv", "\xF4\xCF\xCB;n\n1,5;2\n");
    const std::string cp1251 = write("cp1251.txt", "\xD2\xEE\xEA\n1,5\n");
    const std::string current = "\xD0\xA2\xD0\xBE\xD0\xBA";
    EXPECT_EQ(convert(koi8, locale('.'), {TextEncoding::Koi8R, false}).content,
              "2\r\n2\r\n" + current + "\r\n1.5\r\nn\r\n2\r\n");
    EXPECT_EQ(convert(cp1251, locale('.'), {TextEncoding::Automatic, true}).content,
              "1\r\n2\r\n" + current + "\r\n1.5\r\n");
    EXPECT_THROW(convert(cp1251, locale('.'), {TextEncoding::Utf8, true}), LoadError);
}

// The command line: --encoding before the files.
TEST_F(ConverterInput, EncodingOptionNamesTheCodePageOfOldTexts) {
    const std::string input = "'" + write("koi8.csv", "\xF4\xCF\xCB;n\n1;2\n") + "'";
    const std::string output = (dir / "koi8.vsdb").string();
    auto run = [&](const std::string& arguments) {
        return std::system(
            ("LC_ALL=C '" VELKORA_CONVERTER "' " + arguments + " 2>/dev/null").c_str());
    };
    ASSERT_EQ(run("--encoding koi8-r " + input + " '" + output + "'"), 0);
    std::ifstream in(output, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, "2\r\n2\r\n\xD0\xA2\xD0\xBE\xD0\xBA\r\n1\r\nn\r\n2\r\n");
    EXPECT_NE(run("--encoding UTF-8 " + input + " '" + output + "'"), 0);  // not UTF-8: refused
    EXPECT_NE(run("--encoding latin1 " + input), 0);
    EXPECT_NE(run("--encoding"), 0);
}

}  // namespace
}  // namespace velkora
