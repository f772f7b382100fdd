// The window under the user's locale: the shipped examples open as the same numbers whether
// the locale's decimal separator is a point or a comma. ctest runs this program once per
// locale (LC_ALL) and names the separator that locale must give in VELKORA_EXPECTED_POINT.

#include <charconv>
#include <fstream>
#include <string>
#include <vector>

#include <QLocale>

#include "app/main_window.h"
#include "data/column_series.h"
#include "gui_test_support.h"
#include "views/locale_format.h"

namespace {

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
    }
    return result;
}

double number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        qFatal("not a number in an example: %s", text.c_str());
    return value;
}

// Each column's numbers as the file holds them, read without any locale: a .vsdb holds the
// column count, the row count, then each column's name and cells; a .txt one name and cells.
std::vector<velkora::Samples> expectedColumns(const std::string& path, bool vsdb) {
    const std::vector<std::string> text = lines(path);
    std::vector<velkora::Samples> columns;
    if (!vsdb) {
        columns.emplace_back();
        for (std::size_t i = 1; i < text.size(); ++i) columns[0].push_back(number(text[i]));
        return columns;
    }
    const auto count = static_cast<std::size_t>(number(text[0]));
    const auto rows = static_cast<std::size_t>(number(text[1]));
    for (std::size_t c = 0; c < count; ++c) {
        columns.emplace_back();
        for (std::size_t r = 1; r < rows; ++r) columns[c].push_back(number(text[2 + c * rows + r]));
    }
    return columns;
}

}  // namespace

class LocaleTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void theLocaleGivesItsSeparator();
    void examplesReadAsTheirNumbers_data();
    void examplesReadAsTheirNumbers();
};

void LocaleTest::theLocaleGivesItsSeparator() {
    const QByteArray expected = qgetenv("VELKORA_EXPECTED_POINT");
    QCOMPARE(expected.size(), 1);
    QCOMPARE(velkora::numberFormatFromLocale().decimalSeparator, expected.at(0));
}

void LocaleTest::examplesReadAsTheirNumbers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filterIndex");
    QTest::newRow("pendulum.vsdb") << "pendulum.vsdb" << 2;
    QTest::newRow("weather.vsdb") << "weather.vsdb" << 2;
    QTest::newRow("temperature.txt") << "temperature.txt" << 3;
}

void LocaleTest::examplesReadAsTheirNumbers() {
    QFETCH(QString, name);
    QFETCH(int, filterIndex);
    const std::string path = std::string(VELKORA_SOURCE_DIR) + "/examples/" + name.toStdString();
    const auto expected = expectedColumns(path, filterIndex == 2);
    TForm1 form;
    form.openDataBase(QString::fromStdString(path), filterIndex);
    for (std::size_t c = 0; c < expected.size(); ++c) {
        const auto series = form.CM(static_cast<int>(c));
        QVERIFY(series);
        QCOMPARE(series->values, expected[c]);
    }
}

VELKORA_GUI_TEST_MAIN(LocaleTest)
#include "locale_test.moc"
