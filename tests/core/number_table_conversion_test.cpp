// Converting a table of numbers straight from the file: the same .vsdb and warnings as reading
// the text whole, making it ready and writing it; any other text is left to that way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/number_table_conversion.h"
#include "data/vsdb_writer.h"
#include "test_files.h"

namespace velkora {
namespace {

class NumberTableConversion : public TestFiles {
  protected:
    // The .vsdb and warnings of reading the text whole, making it ready and writing it.
    std::pair<std::string, std::vector<std::string>> readWhole(const std::string& input,
                                                               const MeasuredOptions& options,
                                                               GapRule gaps,
                                                               const NumberFormat& format) {
        MeasuredImport read = readMeasuredFile(input, options);
        // The same list then passes through vsdbReady and writeVsdb, so the comparison covers the
        // warnings of all three steps and their order.
        std::vector<std::string> warnings = std::move(read.warnings);
        const DataBase ready = vsdbReady(read.db, gaps, options.keepText, warnings);
        StringSink out;
        writeVsdb(ready, format, NumberFormat{'.', false}, out, warnings);
        return {out.text, warnings};
    }
};

TEST_F(NumberTableConversion, WritesWhatReadingTheTextWholeWrites) {
    MeasuredOptions units;
    units.namesLine = 1;
    units.skipAfterNames = 1;
    units.unitsRow = true;
    MeasuredOptions semicolons;
    semicolons.delimiter = ';';
    semicolons.interval = 0.5;
    const struct {
        const char* name;
        // A string literal is split after a hex escape where the next character is itself a hex
        // digit, such as the "a" after the byte order mark; joined, it would become part of the
        // escape.
        std::string text;
        MeasuredOptions options;
        NumberFormat format;
    } cases[] = {
        {"plain", "a,b\r\n1,2.5\r\n-3e-5,4\r\n+7,.5\r\n", {}, {}},
        {"lineEnds",
         "\xEF\xBB\xBF"
         "a,b\n1,2\r3,4\r\n\r\n5,6\n\n7,8",
         {},
         {}},
        // Numbers the plain reading does not know at once: blanks, long exponents, many digits.
        {"unusualNumbers", "a,b\n 1.5 ,2e0300\n1e-400," + std::string(150, '9') + "\n", {}, {}},
        {"unitsAndNotes", "logger 7\nt (s),u\ns,V\n0,1\n1,2\n", units, {}},
        {"semicolonsCommaLocale", "x;2011;;\n1.5;2;3;4\n", semicolons, {',', false}},
    };
    for (const auto& c : cases) {
        const std::string input = write(std::string(c.name) + ".csv", c.text);
        // Worked out once per case, because the size of the pieces must not show in the result.
        const auto expected = readWhole(input, c.options, GapRule::DropRows, c.format);
        // Pieces of a few bytes cut the rows at every kind of line break.
        for (const std::size_t pieceBytes :
             {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            // Each piece size writes over the same file. One-byte pieces part every "\r\n", while
            // the largest size takes each of these inputs in one piece.
            const std::string output = file(std::string(c.name) + ".vsdb");
            const auto warnings = convertNumberTable(input, output, c.options, GapRule::DropRows,
                                                     c.format, pieceBytes);
            // An empty optional means the conversion declined the text; the dereference below
            // relies on this stopping the test first.
            ASSERT_TRUE(warnings.has_value()) << c.name;
            EXPECT_EQ(read(output), expected.first) << c.name << " in pieces of " << pieceBytes;
            EXPECT_EQ(*warnings, expected.second) << c.name;
        }
    }
}

TEST_F(NumberTableConversion, LeavesOtherTextsAloneWritingNothing) {
    MeasuredOptions commaDecimal;
    commaDecimal.delimiter = ';';
    commaDecimal.decimal = ',';
    MeasuredOptions timeColumn;
    timeColumn.timeColumn = 0;
    MeasuredOptions numericMarker;
    // The marker is itself a valid number, so the cell "-999" would pass for an ordinary value if
    // the options were not looked at.
    numericMarker.missing.emplace_back("-999");
    const struct {
        const char* name;
        // A std::string with an explicit length keeps the NUL bytes of the utf16 case, which a
        // plain C string would end at.
        std::string text;
        MeasuredOptions options;
    } cases[] = {
        {"gap", "a,b\n1,\n2,3\n", {}},
        {"textCell", "a,b\n1,2\n3,x\n", {}},
        {"quotedCell", "a,b\n1,\"2\"\n", {}},
        {"shortRow", "a,b\n1,2\n3\n", {}},
        {"longRow", "a,b\n1,2,3\n", {}},
        {"blankNames", "\na,b\n1,2\n", {}},
        {"quotedNames", "\"a,b\",c\n1,2\n", {}},
        {"notUtf8Names", "\xC2\xF0,b\n1,2\n", {}},
        {"utf16",
         std::string("\xFF\xFE"
                     "a\0\n\0"
                     "1\0",
                     8),
         {}},
        {"noRows", "a,b\n", {}},
        {"commaDecimal", "a;b\n1,5;2\n", commaDecimal},
        {"timeColumn", "t,b\n2024-01-01,2\n", timeColumn},
        {"numericMarker", "a,b\n1,-999\n", numericMarker},
    };
    for (const auto& c : cases) {
        const std::string output = file(std::string(c.name) + ".vsdb");
        // With pieces of four bytes a bad cell can turn up after good rows have been read, as in
        // textCell, where it is in the second row.
        EXPECT_FALSE(
            convertNumberTable(write("in.csv", c.text), output, c.options, GapRule::DropRows, {}, 4)
                .has_value())
            << c.name;
        // Declining must leave no file behind, not even an empty or partial one.
        EXPECT_FALSE(std::filesystem::exists(output)) << c.name;
    }
}

}  // namespace
}  // namespace velkora
