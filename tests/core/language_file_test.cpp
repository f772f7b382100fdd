// The language files: the order in which their lines are assigned, short and long files, the
// files' reading, and the two files the program ships.

#include "settings/language_file.h"

#include <gtest/gtest.h>

#include <set>

#include "test_files.h"

using velkora::LanguageFileError;
using velkora::TextAssignment;
using velkora::TextTarget;
using velkora::TextWindow;

namespace {

struct Assigned {
    TextTarget target;
    std::string text;
    friend bool operator==(const Assigned&, const Assigned&) = default;
};

// Each line's number as its text.
std::vector<std::string> numberedLines(std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

std::vector<Assigned> apply(const std::vector<std::string>& lines) {
    std::vector<Assigned> made;
    velkora::applyLanguageLines(lines, [&](const TextTarget& target, const std::string& text) {
        made.push_back({target, text});
    });
    return made;
}

std::vector<std::string> readShipped(const char* language) {
    return velkora::readLanguageFile(velkora::languageFilePath(VELKORA_SOURCE_DIR, language),
                                     language);
}

}  // namespace

TEST(LanguageFile, LinesAreReadInTheDesignedOrder) {
    std::vector<std::size_t> read;
    for (const TextAssignment& a : velkora::languageAssignments())
        if (!a.copy) read.push_back(a.line);
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i <= 33; ++i) expected.push_back(i);
    for (std::size_t i : {45, 49, 50, 51, 52, 54, 21, 34, 35, 36, 37, 38, 39,
                          24, 40, 41, 42, 43, 44, 23, 14, 46, 47, 48, 53, 53})
        expected.push_back(i);
    EXPECT_EQ(read, expected);
}

TEST(LanguageFile, CopiesFollowTheirWindowsLines) {
    // The main and Management windows' copies come right after the main window's lines, the
    // Options window's copies last; no copy comes before the line it copies is read.
    const auto& all = velkora::languageAssignments();
    std::set<std::size_t> readSoFar;
    bool optionsRead = false;
    for (const TextAssignment& a : all) {
        if (!a.copy) {
            readSoFar.insert(a.line);
            optionsRead = optionsRead || a.target.window == TextWindow::Options;
            continue;
        }
        EXPECT_TRUE(readSoFar.count(a.line)) << a.target.control;
        EXPECT_EQ(a.target.window == TextWindow::Options, optionsRead) << a.target.control;
    }
    EXPECT_TRUE(all.back().copy);
}

TEST(LanguageFile, EveryLineIsUsedAndNoControlTwice) {
    std::set<std::size_t> lines;
    std::set<std::tuple<TextWindow, std::string_view, velkora::TextProperty>> targets;
    for (const TextAssignment& a : velkora::languageAssignments()) {
        lines.insert(a.line);
        EXPECT_TRUE(targets.insert({a.target.window, a.target.control, a.target.property}).second)
            << a.target.control;
    }
    EXPECT_EQ(lines.size(), velkora::kLanguageLines);
    EXPECT_EQ(*lines.rbegin(), velkora::kLanguageLines - 1);
}

TEST(LanguageFile, AFileOf40LinesStopsAtLine45WithTheLinesBeforeItAssigned) {
    const std::vector<std::string> lines = numberedLines(40);
    std::vector<Assigned> made;
    try {
        velkora::applyLanguageLines(lines, [&](const TextTarget& target, const std::string& text) {
            made.push_back({target, text});
        });
        FAIL() << "no error";
    } catch (const LanguageFileError& e) {
        EXPECT_NE(std::string(e.what()).find("line 45"), std::string::npos) << e.what();
    }
    // Lines 0 to 33, each on its receiver, and nothing else: no copies, no Options window.
    ASSERT_EQ(made.size(), 34u);
    const auto& all = velkora::languageAssignments();
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].target, all[i].target);
        EXPECT_EQ(made[i].text, "line " + std::to_string(i));
        EXPECT_EQ(made[i].target.window, TextWindow::Main);
    }
}

TEST(LanguageFile, LinesFrom55OnAreIgnored) {
    const std::vector<Assigned> full = apply(numberedLines(55));
    EXPECT_EQ(apply(numberedLines(60)), full);
    EXPECT_EQ(full.size(), velkora::languageAssignments().size());
    // A copy carries the text of the line it copies.
    for (std::size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(full[i].text, "line " + std::to_string(velkora::languageAssignments()[i].line));
}

TEST(LanguageFile, ShippedEnglishFileHoldsTheDesignedTexts) {
    const std::vector<std::string> lines = readShipped("Eng");
    ASSERT_EQ(lines.size(), velkora::kLanguageLines);
    const auto& designed = velkora::designedEnglishLines();
    ASSERT_EQ(designed.size(), velkora::kLanguageLines);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], designed[i]) << i;
    EXPECT_EQ(lines[4], "Construct");
    EXPECT_EQ(lines[7], "Stop");
}

TEST(LanguageFile, ShippedRussianFileIsComplete) {
    const std::vector<std::string> lines = readShipped("Rus");
    ASSERT_EQ(lines.size(), velkora::kLanguageLines);
    EXPECT_EQ(lines[4], "Построить");  // the help page follows this caption
    EXPECT_EQ(lines[7], "Пауза");      // the pause buttons toggle with "Возобн."
    // Every line is Russian: it holds Cyrillic letters (UTF-8 lead bytes 0xD0, 0xD1).
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].find('\xD0') != std::string::npos ||
                    lines[i].find('\xD1') != std::string::npos)
            << i << ": " << lines[i];
    // The access keys of the menu items stay marked.
    for (std::size_t i : {11, 12, 18, 19, 21})
        EXPECT_NE(lines[i].find('&'), std::string::npos) << i;
}

class LanguageFileReading : public TestFiles {};

TEST_F(LanguageFileReading, AMissingFileIsReportedWithItsPath) {
    const std::string path = velkora::languageFilePath(dir.string(), "Rus");
    EXPECT_EQ(path, dir.string() + "/Languages/Rus.ln");
    try {
        velkora::readLanguageFile(path, "Rus");
        FAIL() << "no error";
    } catch (const LanguageFileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(velkora::languageFilePath(dir.string(), "Deu"), "");
}

TEST_F(LanguageFileReading, AFileLargerThanAnyLanguageIsNotRead) {
    const std::string path = write("big.ln", std::string((1 << 20) + 1, 'a'));
    try {
        velkora::readLanguageFile(path, "Eng");
        FAIL() << "no error";
    } catch (const LanguageFileError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than 1 MB"), std::string::npos) << e.what();
    }
    EXPECT_EQ(velkora::readLanguageFile(write("a.ln", std::string(1 << 20, 'a')), "Eng").size(),
              1u);
}

TEST_F(LanguageFileReading, LineEndsAndEncodingsAsTextFilesHaveThem) {
    // Windows-1251 without a mark: "Пауза" is CF E0 F3 E7 E0.
    const std::string cp1251 = write("a.ln", "Stop\r\n\xCF\xE0\xF3\xE7\xE0\rlast");
    EXPECT_EQ(velkora::readLanguageFile(cp1251, "Rus"),
              (std::vector<std::string>{"Stop", "Пауза", "last"}));
    // UTF-16 LE with its mark; blanks are part of the line.
    const std::string utf16 = write("b.ln", std::string("\xFF\xFE"
                                                        " \0a\0\n\0b\0",
                                                        10));
    EXPECT_EQ(velkora::readLanguageFile(utf16, "Eng"), (std::vector<std::string>{" a", "b"}));
}
