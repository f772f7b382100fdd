// The converter on measured texts: gaps never move a value to another row unless asked, text
// columns are left out unless kept, and what the file cannot tell is refused until chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "converter/conversion.h"
#include "data/load_error.h"
#include "test_files.h"

namespace velkora {
namespace {

class ConverterMeasured : public TestFiles {
  protected:
    std::string convertText(const std::string& text, const converter::MeasuredChoices& choices,
                            std::vector<std::string>* warnings = nullptr) {
        const std::string input = write("in.csv", text);
        const std::string output = file("out.vsdb");
        std::vector<std::string> said =
            converter::convert(input, output, NumberFormat{}, {}, choices);
        if (warnings != nullptr) *warnings = said;
        return read(output);
    }
};

TEST_F(ConverterMeasured, GapsAreWrittenAsChosenWithoutMovingValues) {
    const std::string text = "t,x\n0,1\n1,NA\n3,4\n";
    struct Case {
        GapRule rule;
        std::string vsdb;
        std::string warning;  // a part of the one warning
    };
    const std::vector<Case> cases = {
        {GapRule::DropRows, "2\r\n3\r\nt\r\n0\r\n3\r\nx\r\n1\r\n4\r\n",
         "1 row with a gap left out"},
        {GapRule::FillPrevious, "2\r\n4\r\nt\r\n0\r\n1\r\n3\r\nx\r\n1\r\n1\r\n4\r\n",
         "filled with the value above"},
        // On the sample index: 1 + (4 - 1) / 2.
        {GapRule::FillLinear, "2\r\n4\r\nt\r\n0\r\n1\r\n3\r\nx\r\n1\r\n2.5\r\n4\r\n",
         "filled on a straight line"},
        {GapRule::Shift, "2\r\n4\r\nt\r\n0\r\n1\r\n3\r\nx\r\n1\r\n4\r\n", "move up"},
    };
    for (const Case& c : cases) {
        converter::MeasuredChoices choices;
        choices.gaps = c.rule;
        std::vector<std::string> warnings;
        EXPECT_EQ(convertText(text, choices, &warnings), c.vsdb);
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
    }
    converter::MeasuredChoices refuse;
    refuse.gaps = GapRule::Refuse;
    EXPECT_THROW(convertText(text, refuse), LoadError);
}

TEST_F(ConverterMeasured, DatesBecomeTheTimeBaseAndTextColumnsAreLeftOut) {
    const std::string text = "Date,Temp,Station\n\"1981-01-01\",20.7,A\n\"1981-01-02\",17.9,A\n";
    EXPECT_EQ(convertText(text, {}),
              "2\r\n3\r\nDate\r\n347155200\r\n347241600\r\nTemp\r\n20.7\r\n17.9\r\n"
              "velkora:time-column 1 dates\r\n");
    converter::MeasuredChoices keep;
    keep.keepText = true;
    keep.timeColumn = "none";
    std::vector<std::string> warnings;
    EXPECT_EQ(convertText(text, keep, &warnings).substr(0, 6), "3\r\n3\r\n");
    EXPECT_FALSE(warnings.empty());  // text cells do not read back as one column
}

// The empty fields after each line's last delimiter (as an air-quality station's export
// writes them) make columns without a value: they are left out, not every row with them.
TEST_F(ConverterMeasured, ColumnsWithoutAValueAreLeftOutNotTheRows) {
    std::vector<std::string> warnings;
    const std::string vsdb =
        convertText("t;x;;\n0;1,5;;\n1;2,5;;\n", converter::MeasuredChoices{}, &warnings);
    EXPECT_EQ(vsdb, "2\r\n3\r\nt\r\n0\r\n1\r\nx\r\n1.5\r\n2.5\r\n");
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_NE(warnings.front().find("has no value and is left out"), std::string::npos);
}

TEST_F(ConverterMeasured, WhatTheFileCannotTellIsRefusedUntilChosen) {
    const std::string text = "Date,Value\n2020-01-01,\"10,844\"\n2020-01-02,\"9,120\"\n";
    try {
        convertText(text, {});
        FAIL() << "an ambiguous separator was read without a choice";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"Value\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"10,844\""), std::string::npos) << message;
        EXPECT_NE(message.find("--thousands"), std::string::npos) << message;
    }
    converter::MeasuredChoices choices;
    choices.thousands = ',';
    EXPECT_NE(convertText(text, choices).find("Value\r\n10844\r\n9120\r\n"), std::string::npos);
}

TEST_F(ConverterMeasured, TheCommandLineTakesTheChoices) {
    const std::string input = write("m.csv", "# logger 7\nt;x\n0;1,5\n1;-999\n2;2,5\n");
    const std::string output = file("m.vsdb");
    auto run = [&](const std::string& arguments) {
        return std::system(("LC_ALL=C '" VELKORA_CONVERTER "' " + arguments + " '" + input + "' '" +
                            output + "' 2>/dev/null")
                               .c_str());
    };
    ASSERT_EQ(run("--header-line 2 --delimiter semicolon --decimal , --missing -999 "
                  "--gaps fill-linear"),
              0);
    EXPECT_EQ(read(output), "2\r\n4\r\nt\r\n0\r\n1\r\n2\r\nx\r\n1.5\r\n2\r\n2.5\r\n");
    EXPECT_NE(run("--gaps sideways"), 0);
    EXPECT_NE(run("--header-line 0"), 0);
    // Separators no number is written with are refused, not read in a way nobody was shown.
    for (const char* separators :
         {"--decimal x", "--decimal ';'", "--thousands 5", "--decimal , --thousands ,"})
        EXPECT_NE(run(std::string("--delimiter semicolon --header-line 2 ") + separators), 0)
            << separators;
    EXPECT_EQ(run("--delimiter semicolon --header-line 2 --decimal , --thousands space"), 0);
}

// A sampling interval given on the command line is kept as the data base's time base, for a
// one-column text as for a measured text without a time column; a text that is none is refused.
TEST_F(ConverterMeasured, TheIntervalGivenIsKeptAsTheTimeBase) {
    const std::string output = file("i.vsdb");
    auto run = [&](const std::string& input, const std::string& interval) {
        return std::system(("LC_ALL=C '" VELKORA_CONVERTER "' --interval '" + interval + "' '" +
                            input + "' '" + output + "' 2>/dev/null")
                               .c_str());
    };
    ASSERT_EQ(run(write("ecg.txt", "I\n1\n2\n"), "250 Hz"), 0);
    EXPECT_EQ(read(output), "1\r\n3\r\nI\r\n1\r\n2\r\nvelkora:interval 0.004\r\n");
    ASSERT_EQ(run(write("two.csv", "a,b\n1,2\n3,4\n"), "4ms"), 0);
    EXPECT_NE(read(output).find("velkora:interval 0.004\r\n"), std::string::npos);
    EXPECT_NE(run(write("bad.csv", "a,b\n1,2\n"), "soon"), 0);
}

}  // namespace
}  // namespace velkora
