// Measured texts: the layout guessed from small fixtures and the table read with it. The
// expected values are those pandas.read_csv gives with the options written beside each case.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/column_series.h"
#include "data/data_base_notes.h"
#include "data/date_time_text.h"
#include "data/load_error.h"
#include "data/measured_text.h"
#include "data/text_sink.h"
#include "data/vsdb_writer.h"
#include "project/project_file.h"
#include "test_files.h"

using velkora::ColumnKind;
using velkora::MeasuredGuess;
using velkora::MeasuredOptions;

namespace {

// Marks a missing cell in the expected columns; expectSameValues checks it with std::isnan.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// One text with the layout expected from the guess and the values expected from the read. The last
// members have defaults, so a case lists them only as far as it needs; an empty {} in the place of
// choose steps over it to reach units or kinds.
struct Case {
    const char* what;
    std::string text;
    char delimiter;
    std::size_t namesLine;
    std::vector<std::string> names;
    std::size_t column;                                 // the column whose values are checked
    std::vector<double> values;                         // its values by row, kGap for a gap
    std::function<void(MeasuredOptions&)> choose = {};  // what the user changes in the guess
    // As many columns are checked as are listed here and in kinds, so an empty list checks none.
    std::vector<std::string> units = {};
    std::vector<ColumnKind> kinds = {};
};

// Spreads the present values back over the data rows: a column 1, empty, 3 gives {1, NaN, 3}.
// KeepRows is needed because without it an empty cell ends the series.
std::vector<double> valuesByRow(const velkora::DataBase& db, std::size_t column) {
    const velkora::ColumnSeries series = velkora::columnSeries(
        db.table, static_cast<long long>(column), {}, velkora::Gaps::KeepRows);
    // Row 0 of the table holds the names and is counted in dbRowCount, hence the minus one. Rows
    // that receive no value stay gaps.
    std::vector<double> rows(db.dbRowCount - 1, kGap);
    for (std::size_t i = 0; i < series.values.size(); ++i)
        rows[series.sampleOf(i)] = series.values[i];
    return rows;
}

// Compares row by row with gaps matching gaps. The size is asserted first, so a shorter column is
// reported before anything is indexed past its end. The printed row counts from 1.
void expectSameValues(const std::vector<double>& got, const std::vector<double>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "row " << i + 1;
        else
            EXPECT_DOUBLE_EQ(got[i], expected[i]) << "row " << i + 1;
    }
}

}  // namespace

// Each case goes through the same two steps as a user's import: the layout is guessed, perhaps
// changed, and the text is read with the resulting options.
TEST(MeasuredText, GuessesTheLayoutAndReadsTheValuesAtTheirRows) {
    using K = ColumnKind;
    const std::vector<Case> cases = {
        // pd.read_csv(skiprows=2)
        {"notes above the names",
         "Sampling Rate (Hz): 500\nGain (digit/millivolt): 2048 "
         "\nI,II,III\n50,-100,-150\n10,0,10\n",
         ',',
         2,
         {"I", "II", "III"},
         2,
         {-150, 10}},
        // pd.read_csv(skiprows=[1])
        {"a units row",
         "time,T,p\ns,°C,kPa\n0,20.5,101.3\n1,20.7,101.2\n",
         ',',
         0,
         {"time", "T", "p"},
         2,
         {101.3, 101.2},
         {},
         {"s", "°C", "kPa"}},
        // pd.read_csv(sep=';', decimal=',')
        {"semicolons and decimal commas",
         "Datum;Wert\n01.02.2020;1,5\n02.02.2020;-2,25\n",
         ';',
         0,
         {"Datum", "Wert"},
         1,
         {1.5, -2.25},
         {},
         {},
         {K::Time, K::Number}},
        // pd.read_csv(sep=';', decimal=',', thousands='.')
        {"grouped digits beside decimal commas",
         "t;v\n0;1.234,5\n1;2.000,25\n",
         ';',
         0,
         {"t", "v"},
         1,
         {1234.5, 2000.25}},
        // pd.read_csv(thousands=',')
        {"quoted thousands that another cell decides",
         "a,b\n\"1,234.5\",2\n\"10,844\",3\n",
         ',',
         0,
         {"a", "b"},
         0,
         {1234.5, 10844}},
        // pd.read_csv(sep=r'\s+')
        {"columns aligned by blanks",
         "  t    x\n  0.0  1.5\n\n  0.5  -2.0  \n",
         velkora::kBlanks,
         0,
         {"t", "x"},
         1,
         {1.5, -2.0}},
        // pd.read_csv(na_values=['-', '-999'])
        {"missing values and a typed marker",
         "t,x\n0,1\n1,NA\n2,-\n3,-999\n4,5\n",
         ',',
         0,
         {"t", "x"},
         1,
         {1, kGap, kGap, kGap, 5},
         [](MeasuredOptions& o) { o.missing.emplace_back("-999"); }},
        // pd.read_csv()
        {"a text column",
         "t,dir,v\n0,N,1\n1,NE,2\n",
         ',',
         0,
         {"t", "dir", "v"},
         2,
         {1, 2},
         {},
         {},
         {K::Number, K::Text, K::Number}},
        {"a short last row, padded", "a,b,c\n1,2,3\n4,5\n", ',', 0, {"a", "b", "c"}, 2, {3, kGap}},
        {"units in the names",
         "Temperature [°C],p (kPa)\n1,2\n",
         ',',
         0,
         {"Temperature [°C]", "p (kPa)"},
         1,
         {2},
         {},
         {"°C", "kPa"}},
        {"a word in parentheses that is no unit",
         "CO(GT);T(°C);p(kPa)\n1;2;3\n",
         ';',
         0,
         {"CO(GT)", "T(°C)", "p(kPa)"},
         1,
         {2},
         {},
         {"", "°C", "kPa"}},
        {"no names", "1.5\t2\n2.5\t3\n", '\t', 0, {"Column 1", "Column 2"}, 0, {1.5, 2.5}},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\r\n1,2\r\n",
         ',',
         0,
         {"a", "b"},
         1,
         {2}},
        // pd.read_csv(): year, month, day and hour in columns of their own
        {"year, month, day and hour columns",
         "year,month,day,hour,pm2.5\n2010,1,1,0,NA\n2010,1,1,1,5\n",
         ',',
         0,
         {"year", "month", "day", "hour", "pm2.5"},
         4,
         {kGap, 5}},
        // pd.read_csv(na_values=['-200']): dates and times of day in columns of their own
        {"separate date and time columns",
         "Date,Time,CO\n10/03/2004,18.00.00,2.6\n10/03/2004,19.00.00,-200\n",
         ',',
         0,
         {"Date", "Time", "CO"},
         2,
         {2.6, kGap},
         [](MeasuredOptions& o) { o.missing.emplace_back("-200"); },
         {},
         {K::Time, K::Time, K::Number}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument says that the text is complete, as atEnd does where only the head of
        // a file is at hand.
        MeasuredGuess guess = velkora::guessMeasuredLayout(c.text, true);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(guess.questions.empty()) << guess.questions.front();
        EXPECT_EQ(guess.options.delimiter, c.delimiter);
        EXPECT_EQ(guess.options.namesLine, c.namesLine);
        // The user's changes come after the guess has been checked and before the read: "-999"
        // becomes a gap only because its case adds the marker here. An empty std::function would
        // throw if called, hence the test.
        if (c.choose) c.choose(guess.options);
        const velkora::MeasuredImport read =
            velkora::readMeasuredText(c.text, guess.options, "m.csv");
        // Asserted, because the loops and valuesByRow below index columns by the expected names.
        ASSERT_EQ(read.db.dbColCount, c.names.size());
        for (std::size_t col = 0; col < c.names.size(); ++col)
            EXPECT_EQ(read.db.table.cell(col, 0), c.names[col]);
        expectSameValues(valuesByRow(read.db, c.column), c.values);
        for (std::size_t col = 0; col < c.units.size(); ++col)
            EXPECT_EQ(read.db.columnInfo(col).unit, c.units[col]);
        for (std::size_t col = 0; col < c.kinds.size(); ++col)
            EXPECT_EQ(read.db.columnInfo(col).kind, c.kinds[col]) << "column " << col;
    }
}

TEST(MeasuredText, YearMonthDayHourColumnsAreJoinedIntoTheTimeBase) {
    // pd.to_datetime(df[["year", "month", "day", "hour"]]).astype("int64") / 1e9
    const std::string text = "year,month,day,hour,x\n2010,1,1,0,1\n2010,1,1,23,2\n2012,2,29,1,3\n";
    const MeasuredGuess guess = velkora::guessMeasuredLayout(text, true);
    // Indices of the month, day and hour columns. The year, column 0, is not among them, and x
    // must not be taken for a part.
    EXPECT_EQ(guess.options.timeParts, (std::vector<std::size_t>{1, 2, 3}));
    const velkora::MeasuredImport read = velkora::readMeasuredText(text, guess.options, "y.csv");
    // The first two rows differ by 23 hours, 82800 s, which shows that the hour column counts; the
    // third lies on a leap day.
    EXPECT_EQ(read.db.timeBase.times,
              (std::vector<double>{1262304000.0, 1262386800.0, 1330477200.0}));
}

TEST(MeasuredText, TheNotesSamplingRateGivesTheInterval) {
    const std::string text = "Sampling Rate (Hz): 500\nGain: 2048\nI,II\n1,2\n3,4\n";
    const MeasuredGuess guess = velkora::guessMeasuredLayout(text, true);
    const velkora::MeasuredImport read = velkora::readMeasuredText(text, guess.options, "e.csv");
    // No column here holds times, so the time base is an interval: 500 Hz gives 1/500 = 0.002 s.
    EXPECT_EQ(read.db.timeBase.kind, velkora::TimeBase::Kind::Interval);
    // Sample 3 lies past the two data rows. Its time is computed from the interval, 3 * 0.002, and
    // needs no row.
    EXPECT_DOUBLE_EQ(read.db.timeBase.timeOf(3), 0.006);
}

// An oscilloscope's export: notes of several words above tab-delimited names and a units row.
// The blank runs in the notes do not make blanks the delimiter, and "1 kHz" is a thousand.
TEST(MeasuredText, TabDelimitedNamesUnderNotesOfWords) {
    const std::string text =
        "# scope export\n# rate 1 kHz\ntime\tch1\tch2\ns\tV\tV\n0.000\t1.5\t2.5\n0.001\t1.6\t2.4\n";
    const MeasuredGuess guess = velkora::guessMeasuredLayout(text, true);
    EXPECT_EQ(guess.options.delimiter, '\t');
    // The two lines of notes are 0 and 1.
    EXPECT_EQ(guess.options.namesLine, 2U);
    EXPECT_TRUE(guess.options.unitsRow);
    const velkora::DataBase db = velkora::readMeasuredText(text, guess.options, "s.tsv").db;
    ASSERT_EQ(db.dbColCount, 3U);
    EXPECT_EQ(db.table.cell(1, 0), "ch1");
    EXPECT_EQ(db.columnInfo(1).unit, "V");
    // The first value is 2.5, so the units row has not been read as data.
    expectSameValues(valuesByRow(db, 2), {2.5, 2.4});
    // 1 kHz gives 1/1000 s, which is also the step of the time column.
    EXPECT_DOUBLE_EQ(db.timeBase.interval, 0.001);
}

TEST(MeasuredText, SeparatorsTheFileCannotTellAreAskedFor) {
    // "10,844" in a comma-delimited file, quoted: ten thousand or ten? "1.234": either reading.
    for (const std::string& text :
         {std::string("Date,Value\n2020-01-01,\"10,844\"\n2020-01-02,\"9,120\"\n"),
          std::string("a;b\n1.234;x\n2.500;y\n")}) {
        // One question for each text, since one column in each is open to two readings. The guess
        // still returns options, which the user's answer then completes.
        const MeasuredGuess guess = velkora::guessMeasuredLayout(text, true);
        ASSERT_EQ(guess.questions.size(), 1U) << text;
        // The question has to say which column it is about, or the user could not answer it.
        EXPECT_NE(guess.questions.front().find("column"), std::string::npos);
    }
    // Chosen: pd.read_csv(thousands=',') gives 10844 and 9120.
    const std::string text = "Date,Value\n2020-01-01,\"10,844\"\n2020-01-02,\"9,120\"\n";
    // Starts from the guess and sets the one option the question was about, as the user's answer
    // would.
    MeasuredOptions options = velkora::guessMeasuredLayout(text, true).options;
    options.thousands = ',';
    expectSameValues(valuesByRow(velkora::readMeasuredText(text, options, "q.csv").db, 1),
                     {10844, 9120});
    // Separators that no number is written with are refused, naming the file.
    for (const auto& [decimal, thousands] :
         {std::pair{',', ','}, std::pair{'x', '\0'}, std::pair{'.', '5'}}) {
        // The three pairs use one character for both roles, a letter as the decimal sign, and a
        // digit between the thousands. Each would make a written number ambiguous or unreadable.
        options.decimal = decimal;
        options.thousands = thousands;
        // Caught by hand and not with EXPECT_THROW, because the text of the error is checked too.
        // FAIL is reached only when the read returns.
        try {
            velkora::readMeasuredText(text, options, "q.csv");
            FAIL() << "read with decimal " << decimal << " thousands " << thousands;
        } catch (const velkora::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("\"q.csv\" cannot be read"), std::string::npos);
        }
    }
}

TEST(MeasuredText, TimeFormatsAreGuessedAndRead) {
    // A cell is guessed together with the name of its column, then parsed, and both results are
    // compared.
    struct TimeCase {
        std::string cell, name, format;
        double seconds;  // pd.to_datetime(cell, utc=True).value / 1e9, or the epoch count's
    };
    const std::vector<TimeCase> cases = {
        {"2021-01-01T10:20:30Z", "t", "yyyy-MM-ddTHH:mm:ss", 1609496430.0},
        {"2021-01-01 10:20:30.250", "t", "yyyy-MM-dd HH:mm:ss.f", 1609496430.25},
        {"2021-01-01", "t", "yyyy-MM-dd", 1609459200.0},
        {"2021-06-01T12:00:00+02:00", "t", "yyyy-MM-ddTHH:mm:ss", 1622541600.0},
        {"01.02.2021 10:20", "t", "dd.MM.yyyy HH:mm", 1612174800.0},
        {"13/02/2021", "t", "dd/MM/yyyy", 1613174400.0},
        {"02/13/2021", "t", "MM/dd/yyyy", 1613174400.0},
        {"1981-01", "Month", "yyyy-MM", 347155200.0},
        {"1749", "Year", "yyyy", -6974035200.0},
        {"10:20:30.5", "t", "HH:mm:ss.f", 37230.5},  // pd.to_timedelta
        {"1609459200", "timestamp", "unix-s", 1609459200.0},
        {"1609459200123", "t", "unix-ms", 1609459200.123},
        {"1609459200123456", "t", "unix-us", 1609459200.123456},
        {"1760565906248623000", "time", "unix-ns", 1760565906.248623},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.cell);
        // The name matters for bare numbers: 1609459200 is a time under "timestamp" but not under
        // "value", as the last check of this test shows.
        EXPECT_EQ(velkora::guessTimeFormat({c.cell}, c.name), c.format);
        // Parsed with the expected format and not with the guessed one, so a wrong guess and a
        // wrong parse fail separately.
        const auto time = velkora::parseWrittenTime(c.cell, c.format);
        ASSERT_TRUE(time.has_value());
        // The parser returns the clock time as written and its offset apart. For 12:00+02:00 that
        // is 1622548800 - 120 * 60 = 1622541600; a cell without an offset is taken as UTC.
        const double utc = time->seconds - time->offsetMinutes.value_or(0) * 60.0;
        // Doubles near 1.6e9 lie about 2.4e-7 apart, so a microsecond is close to the finest
        // tolerance that can hold.
        EXPECT_NEAR(utc, c.seconds, 1e-6);
    }
    // A day and a month the calendar lacks, an hour past the end of the day, a plain decimal
    // number and a word: none may be given a format.
    for (const char* notATime : {"2021-02-30", "2021-13-01", "25:00", "12.5", "x"})
        EXPECT_EQ(velkora::guessTimeFormat({notATime}, "t"), "") << notATime;
    EXPECT_EQ(velkora::guessTimeFormat({"1609459200"}, "value"), "");  // no word of time
}

TEST(MeasuredText, LocalTimesAtDaylightSavingChangesAreReadAsChosen) {
    // pd.Series(...).dt.tz_localize("Europe/Berlin", ambiguous=..., nonexistent=Timedelta("1h"))
    const std::string text = "t,x\n2021-03-28 02:30:00,1\n2021-10-31 02:30:00,2\n";
    MeasuredOptions options = velkora::guessMeasuredLayout(text, true).options;
    options.timeZone = "Europe/Berlin";
    // The earlier 02:30 is still summer time, 00:30 UTC; the later one is winter time, 01:30 UTC,
    // 3600 s after it.
    for (const auto& [repeated, second] :
         {std::pair{velkora::RepeatedTimes::Earlier, 1635640200.0},
          std::pair{velkora::RepeatedTimes::Later, 1635643800.0}}) {
        options.repeated = repeated;
        const velkora::MeasuredImport read = velkora::readMeasuredText(text, options, "d.csv");
        // The time that does not exist moves on by an hour to 03:30 summer time, 01:30 UTC,
        // whichever choice is made for repeated times.
        EXPECT_EQ(read.db.timeBase.times, (std::vector<double>{1616895000.0, second}));
        ASSERT_EQ(read.warnings.size(), 1U);  // both rows are kept, and the change is told
    }
    // This computer's zone, here made Berlin's: the same times.
    const char* const zone = std::getenv("TZ");
    // Copied before the change, because setenv may invalidate the pointer that getenv returned.
    const std::string before = zone ? zone : "";
    setenv("TZ", "Europe/Berlin", 1);
    options.timeZone = velkora::kLocalTimeZone;
    const velkora::MeasuredImport local = velkora::readMeasuredText(text, options, "d.csv");
    // The zone belongs to the whole process, so it is put back before the checks. A TZ that was
    // not set is removed again, not left empty, since the C library tells the two apart.
    if (zone)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    // The options still hold Later from the last turn of the loop, hence the second of the two
    // times.
    EXPECT_EQ(local.db.timeBase.times, (std::vector<double>{1616895000.0, 1635643800.0}));
    // A zone name that does not exist is refused with a LoadError; the read must not fall back to
    // another zone.
    options.timeZone = "Mars/Olympus";
    EXPECT_THROW(velkora::readMeasuredText(text, options, "d.csv"), velkora::LoadError);
}

TEST(MeasuredText, TimeCellsThatDoNotReadAreListedNotRefused) {
    const std::string text = "Date,x\n2020-01-01,1\nsoon,2\n2020-01-03,3\n";
    const MeasuredGuess guess = velkora::guessMeasuredLayout(text, true);
    // One unreadable cell in three does not stop the column from being taken as the time column.
    ASSERT_EQ(guess.options.timeColumn, 0U);
    const velkora::MeasuredImport read = velkora::readMeasuredText(text, guess.options, "t.csv");
    ASSERT_EQ(read.db.timeBase.times.size(), 3U);
    // The unreadable cell keeps its place as NaN, so that times stays in step with the rows; the
    // date after it is still at index 2.
    EXPECT_TRUE(std::isnan(read.db.timeBase.times[1]));
    EXPECT_EQ(read.db.timeBase.times[2], 1578009600.0);
    ASSERT_EQ(read.warnings.size(), 1U);
    // The row in the warning counts the names as row 1, so "soon", the second data row, is in row
    // 3.
    EXPECT_NE(read.warnings.front().find("row 3"), std::string::npos) << read.warnings.front();
}

TEST(MeasuredText, TimeCellsHoldSecondsThatReadBackAsTheTimes) {
    // Nanosecond counts of 19 digits are beyond 2^53, where a double no longer holds every
    // integer, so the time base keeps seconds.
    const std::string text = "time,x\n1760565906248623000,1\n1760565916648687900,2\n";
    const velkora::MeasuredImport read =
        velkora::readMeasuredText(text, velkora::guessMeasuredLayout(text, true).options, "a.csv");
    EXPECT_EQ(read.db.columnInfo(0).kind, ColumnKind::Time);
    const std::vector<double>& times = read.db.timeBase.times;
    // Cell row 2 is the second data row, times[1]. The equality is exact: the cell must carry
    // enough digits to give back the same double.
    EXPECT_EQ(velkora::parseNumber(read.db.table.cell(0, 2), {}), times[1]);
    EXPECT_EQ(velkora::timeText(times[0], true, 6), "2025-10-15 22:05:06.248623");
    // epochText is given the written digits, not a double, so it can show the seventh decimal,
    // which is finer than the spacing of doubles at this time.
    EXPECT_EQ(velkora::epochText("1760565916648687900", "unix-ns"), "2025-10-15 22:05:16.6486879");
}

TEST(MeasuredText, RowsOfAnotherLengthAreKeptSkippedOrRefused) {
    const std::string text = "a,b,c\n1,2,3\n4,5\n6,7,8\n";
    MeasuredOptions options = velkora::guessMeasuredLayout(text, true).options;
    // The names and three data rows: with the guessed options the row of two cells is kept.
    EXPECT_EQ(velkora::readMeasuredText(text, options, "s.csv").db.dbRowCount, 4U);
    options.otherLength = velkora::OtherLengthRows::Skip;
    const velkora::MeasuredImport skipped = velkora::readMeasuredText(text, options, "s.csv");
    // A skipped row leaves no gap behind; the row after it moves up, so the columns hold two
    // values.
    expectSameValues(valuesByRow(skipped.db, 0), {1, 6});
    expectSameValues(valuesByRow(skipped.db, 2), {3, 8});
    ASSERT_FALSE(skipped.warnings.empty());
    EXPECT_NE(skipped.warnings.back().find("line 3"), std::string::npos) << skipped.warnings.back();
    // With the same text, Refuse turns the one short row into an error for the whole read.
    options.otherLength = velkora::OtherLengthRows::Refuse;
    EXPECT_THROW(velkora::readMeasuredText(text, options, "s.csv"), velkora::LoadError);
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need files on disk get
// a fixture name of their own.
class MeasuredFile : public TestFiles {};

TEST_F(MeasuredFile, OldCodePageNamesAreDecoded) {
    // These bytes are not valid UTF-8, so the name can come out right only if the chosen code page
    // is used.
    const std::string path = write("w.csv", "\xC2\xF0\xE5\xEC\xFF;x\n1;2,5\n");  // "Время"
    const velkora::TextDecoding decoding{velkora::TextEncoding::Windows1251, false};
    bool atEnd = false;
    // The limit of 65536 is far above the length of this file, so its head is the whole of it and
    // atEnd comes back true.
    const std::string head = velkora::readTextHead(path, 1 << 16, decoding, atEnd);
    EXPECT_TRUE(atEnd);
    const MeasuredGuess guess = velkora::guessMeasuredLayout(head, atEnd);
    // The file is opened again by its path, so it needs the same decoding as the head; otherwise
    // the names would differ from those the guess saw.
    const velkora::MeasuredImport read = velkora::readMeasuredFile(path, guess.options, decoding);
    EXPECT_EQ(read.db.table.cell(0, 0), "Время");
    expectSameValues(valuesByRow(read.db, 1), {2.5});
}

TEST(MeasuredText, GapsKeepTheirSamplesAndPairOnlyWhereBothArePresent) {
    // x is empty in data rows 1 and 4 and y in rows 2 and 4, counted from 0, which leaves rows 0
    // and 3 with both.
    const std::string text = "t,x,y\n0,1,10\n1,,11\n2,3,\n3,4,13\n4,,\n";
    const velkora::MeasuredImport read =
        velkora::readMeasuredText(text, velkora::guessMeasuredLayout(text, true).options, "g.csv");
    const auto series = [&](long long c) {
        return velkora::columnSeries(read.db.table, c, {}, velkora::Gaps::KeepRows);
    };
    const velkora::ColumnSeries x = series(1), y = series(2);
    EXPECT_EQ(x.values, (velkora::Samples{1, 3, 4}));
    // Each value carries the index of its data row, so the gap at row 1 shows as the step from 0
    // to 2.
    EXPECT_EQ(x.samples, (std::vector<std::size_t>{0, 2, 3}));
    // One more than the last present sample, 3, although the table has five data rows.
    EXPECT_EQ(x.sampleCount(), 4U);  // the gap of the last row ends the series
    EXPECT_FALSE(series(0).hasGaps());
    // Matched by sample and not by position: the second values of the two series, 3 and 11, come
    // from different rows and must not form a pair.
    const velkora::PairedValues pairs = velkora::pairAtSamples(x, y);
    EXPECT_EQ(pairs.a, (std::vector<double>{1, 4}));
    EXPECT_EQ(pairs.b, (std::vector<double>{10, 13}));
    EXPECT_EQ(pairs.samples, (std::vector<std::size_t>{0, 3}));
    // Where empty cells end a series, as in a .vsdb, nothing changes.
    EXPECT_EQ(velkora::columnSeries(read.db.table, 1, {}).values, (velkora::Samples{1}));
}

namespace {

const std::filesystem::path kTimeSeries = std::filesystem::path(VELKORA_CASES_DIR) / "timeseries";

// What INDEX.md of the cases folder gives for each real file.
struct RealCase {
    const char* file;
    std::vector<std::string> names;
    // Data rows only, one fewer than dbRowCount, which counts the names too.
    std::size_t rows;
    std::string firstTime, lastTime;  // the grid's text of the time column, or "" without one
    double interval;                  // without a time column: seconds per sample
    std::size_t column;               // a column with its first and last value
    double first, last;
};

}  // namespace

TEST(MeasuredText, RealFilesOpenWithTheirNamesRowsAndTimes) {
    // The folder may be absent on a machine; the test then reports itself as skipped and does not
    // pass unseen.
    if (!std::filesystem::is_directory(kTimeSeries))
        GTEST_SKIP() << "no cases folder at " << kTimeSeries;
    const std::vector<RealCase> cases = {
        {"BennyJHui__Accelerometer.csv",
         {"time", "seconds_elapsed", "z", "y", "x"},
         1038,
         "2025-10-15 22:05:06.248623",
         "2025-10-15 22:05:16.648688",
         0,
         1,
         0.103623046875,
         10.50368798828125},
        {"jbrownlee__daily-min-temperatures.csv",
         {"Date", "Temp"},
         3650,
         "1981-01-01",
         "1990-12-31",
         0,
         1,
         20.7,
         13.0},
        {"DenisMot__ECG_12L.csv",
         {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"},
         5000,
         "",
         "",
         0.002,
         0,
         50,
         -10},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (kTimeSeries / c.file).string();
        bool atEnd = false;
        // The layout is guessed from the head alone, and atEnd tells the guess whether its last
        // line may be cut off. The whole file is read afterwards with those options.
        const std::string head = velkora::readTextHead(path, 1 << 16, {}, atEnd);
        const MeasuredGuess guess = velkora::guessMeasuredLayout(head, atEnd);
        EXPECT_TRUE(guess.questions.empty());
        const velkora::MeasuredImport read = velkora::readMeasuredFile(path, guess.options);
        const velkora::DataBase& db = read.db;
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        ASSERT_EQ(db.dbColCount, c.names.size());
        for (std::size_t col = 0; col < c.names.size(); ++col)
            EXPECT_EQ(db.table.cell(col, 0), c.names[col]);
        EXPECT_EQ(db.dbRowCount - 1, c.rows);
        // An empty first time marks a file without a time column. Its last sample is then at 4999
        // * 0.002 = 9.998 s.
        if (c.firstTime.empty()) {
            EXPECT_EQ(db.timeBase.kind, velkora::TimeBase::Kind::Interval);
            EXPECT_DOUBLE_EQ(db.timeBase.timeOf(c.rows - 1), 9.998);
        } else {
            ASSERT_EQ(db.timeBase.kind, velkora::TimeBase::Kind::Column);
            ASSERT_EQ(db.timeBase.times.size(), c.rows);
            // The same call prints a time at midnight as the date alone, which is why the daily
            // file expects "1981-01-01".
            EXPECT_EQ(velkora::timeText(db.timeBase.times.front(), true, 6), c.firstTime);
            EXPECT_EQ(velkora::timeText(db.timeBase.times.back(), true, 6), c.lastTime);
        }
        const std::vector<double> values = valuesByRow(db, c.column);
        // valuesByRow keeps one entry per data row, so front and back are the file's first and
        // last rows. The comparison is exact, because the written digits must give the nearest
        // double.
        EXPECT_EQ(values.front(), c.first);
        EXPECT_EQ(values.back(), c.last);
    }
}

TEST(DataBaseNotes, TheTimeBaseAndUnitsGoThroughAVsdbUnseenByItsCells) {
    const std::string text = "t [s],Date,T (°C)\n0,2020-01-01 10:00,1.5\n1,2020-01-01 10:01,2.5\n";
    MeasuredOptions options = velkora::guessMeasuredLayout(text, true).options;
    // Both the first and the second column could serve as time; the one with dates is chosen over
    // the plain seconds.
    ASSERT_EQ(options.timeColumn, 1U);
    const velkora::DataBase db = velkora::readMeasuredText(text, options, "n.csv").db;
    velkora::StringSink out;
    std::vector<std::string> warnings;
    // Written to a string in memory and read back from it, so the round trip needs no file.
    velkora::writeVsdb(db, {}, {}, out, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const velkora::DataBase back = velkora::readVsdb(out.text, {}, "n.vsdb");
    // The cells the grid shows are those written; the notes stay past the column count.
    ASSERT_EQ(back.dbColCount, 3U);
    // Row 0 is the names and rows 1 and 2 the data. The cells are compared as text, so a changed
    // spelling of a number would show.
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(back.table.cell(c, r), db.table.cell(c, r));
    // The notes take cells of the table itself, so code that walks the stored columns instead of
    // stopping at dbColCount would meet them.
    EXPECT_GT(back.table.storedColumnCount(), 3U);
    EXPECT_EQ(back.timeBase.kind, velkora::TimeBase::Kind::Column);
    EXPECT_EQ(back.timeBase.column, 1U);
    // Exact equality: the times must not lose digits on the way through the text.
    EXPECT_EQ(back.timeBase.times, db.timeBase.times);
    EXPECT_EQ(back.columnInfo(0).unit, "s");
    EXPECT_EQ(back.columnInfo(2).unit, "°C");
    // A .vsdb without notes has no time base, as before.
    EXPECT_EQ(velkora::readVsdb("1\n3\nt\n0\n1\n", {}, "old.vsdb").timeBase.kind,
              velkora::TimeBase::Kind::None);
}

TEST(DataBaseNotes, AProjectKeepsTheTimeBaseAndUnits) {
    const std::string text = "Date,T (°C)\n2020-01-01,1.5\n2020-01-02,2.5\n";
    const velkora::DataBase db =
        velkora::readMeasuredText(text, velkora::guessMeasuredLayout(text, true).options, "p.csv")
            .db;
    const std::vector<std::string> record;
    const velkora::PortraitRecord none;
    // The notes are passed beside the table because the time base and units are not among its
    // counted cells; the empty record and portraits leave them as the main thing under test.
    const velkora::ProjectText written = velkora::writeProject(
        {db.table, db.dbColCount, db.dbRowCount, record, none, none, velkora::dataBaseNotes(db)},
        {});
    // Nothing in this data should be reported as lost in the project text.
    EXPECT_FALSE(written.lossy.has_value());
    const velkora::DataBase back = velkora::readProject(written.content, {}, "p.vsp").data;
    EXPECT_EQ(back.timeBase.times, db.timeBase.times);
    EXPECT_EQ(back.columnInfo(1).unit, "°C");
}

// A time base chosen from a column of plain seconds goes through a project as seconds: its
// cells stay the numbers they are, not dates.
TEST(DataBaseNotes, PlainSecondsStayNumbers) {
    // Built by hand, not read from a text: one column with its name in row 0 and two data rows, so
    // dbRowCount is 3.
    velkora::DataBase db;
    db.table.setCell(0, 0, "t");
    db.table.setCell(0, 1, "0.5");
    db.table.setCell(0, 2, "x");
    db.dbColCount = 1;
    db.dbRowCount = 3;
    // The 2 is the number of data rows, without the name, and false says that the numbers are not
    // dates. The cell "x" is no number and becomes NaN.
    db.timeBase = velkora::columnTimeBase(db.table, 0, 2, false);
    EXPECT_EQ(db.timeBase.times[0], 0.5);
    EXPECT_TRUE(std::isnan(db.timeBase.times[1]));
    const std::vector<std::string> notes = velkora::dataBaseNotes(db);
    // The note counts columns from 1, so column 0 is written as 1. The word "seconds" carries the
    // difference from a column of dates.
    ASSERT_EQ(notes, std::vector<std::string>{"velkora:time-column 1 seconds"});
    // Column 1 is the first past dbColCount, the place where the notes are kept.
    db.table.setCell(1, 0, notes.front());
    velkora::readDataBaseNotes(db);
    EXPECT_EQ(db.timeBase.kind, velkora::TimeBase::Kind::Column);
    EXPECT_FALSE(db.timeBase.dates);
    // Choosing the column as time base must not turn its kind into Time, or its cells would be
    // shown as dates.
    EXPECT_EQ(db.columnInfo(0).kind, velkora::ColumnKind::Number);
}

// The sampling interval a user types, with its unit or as a rate; anything else is refused.
TEST(TimeBase, IntervalsTypedWithTheirUnits) {
    // A rate is turned into its inverse: 250 Hz is 1/250 = 0.004 s and 2 kHz is 0.0005 s. A number
    // without a unit is in seconds, and the decimal sign may be a comma. Zero, a negative
    // interval, an unknown unit, a unit without a number and grouped digits give no value.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0.004 s", 0.004},     {"0,004", 0.004},      {" 4 ms ", 0.004},
        {"250 Hz", 0.004},      {"4ms", 0.004},        {"2 kHz", 0.0005},
        {"10 µs", 1e-5},        {"1 min", 60.0},       {"0,5 с", 0.5},
        {"4 мс", 0.004},        {"50 Гц", 0.02},       {"1e-3 s", 1e-3},
        {"", std::nullopt},     {"0 s", std::nullopt}, {"-1 s", std::nullopt},
        {"4 mm", std::nullopt}, {"s", std::nullopt},   {"1,000.5 s", std::nullopt},
    };
    for (const auto& [typed, seconds] : cases) {
        const std::optional<double> read = velkora::intervalSeconds(typed);
        // Asserted first, so that *read below is dereferenced only when it holds a value.
        ASSERT_EQ(read.has_value(), seconds.has_value()) << typed;
        if (seconds) {
            EXPECT_DOUBLE_EQ(*read, *seconds) << typed;
        }
    }
}

TEST_F(MeasuredFile, DelimitedTextIsRecognisedAsMeasuredData) {
    // So that a text refused under another file type is told the type that reads it.
    const std::string path = write("data.csv", "t,x\n0,1\n");
    EXPECT_EQ(velkora::recognisedKind(path), velkora::DataBaseKind::Measured);
    // A single column has no delimiter to recognise it by, so no kind is claimed for it.
    EXPECT_EQ(velkora::recognisedKind(write("column.txt", "t\n0\n1\n")), std::nullopt);
    // The names and one data row.
    EXPECT_EQ(velkora::loadDataBase(path, velkora::DataBaseKind::Measured, {}).dbRowCount, 2U);
}
