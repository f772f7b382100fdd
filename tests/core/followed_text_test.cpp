// Following a file that grows: whole lines come as they are appended, a line cut short waits
// for its line break, and a file that shrinks or is replaced asks to be read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/followed_text.h"
#include "tests/core/test_files.h"

namespace {

using velkora::FollowedText;
using Change = FollowedText::Change;
using Lines = std::vector<std::string>;

class Following : public TestFiles {
  protected:
    void append(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }
};

TEST_F(Following, WholeLinesAsTheyComeAndACutLineWhenItIsWhole) {
    struct Step {
        std::string appended;
        Change change;
        std::string continued;
        Lines lines;
    };
    struct Case {
        const char* start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Lines appended whole, then one in two pieces, with CR LF split between them.
        {"x\n1\n",
         {{"2\n3\n", Change::Appended, "", {"2", "3"}},
          {"", Change::None, "", {}},
          {"4", Change::None, "", {}},
          {"5\r", Change::None, "", {}},
          {"\n", Change::Appended, "", {"45"}}}},
        // The file read ended inside a line: its end comes as the continuation.
        {"x\r\n1\r\n2",
         {{"5", Change::None, "", {}}, {"\r\n7\r\n", Change::Appended, "5", {"7"}}}},
        // An empty file.
        {"", {{"x\n", Change::Appended, "", {"x"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const std::string path = write("f.txt", c.start);
        FollowedText followed(path);
        for (const Step& step : c.steps) {
            append(path, step.appended);
            const FollowedText::Growth growth = followed.look();
            EXPECT_EQ(growth.change, step.change) << step.appended;
            EXPECT_EQ(growth.continued, step.continued) << step.appended;
            EXPECT_EQ(growth.lines, step.lines) << step.appended;
        }
    }
}

TEST_F(Following, AShrunkOrReplacedFileIsReadAgain) {
    const std::string path = write("f.txt", "x\n1\n2\n");
    FollowedText truncated(path);
    write("f.txt", "x\n");
    EXPECT_EQ(truncated.look().change, Change::Restart);

    FollowedText replaced(path);
    const std::string other = write("g.txt", "x\n1\n2\n3\n");
    std::filesystem::rename(other, path);  // a writer's new file put in its place
    EXPECT_EQ(replaced.look().change, Change::Restart);

    FollowedText gone(path);
    std::filesystem::remove(path);  // between a removal and the new file: wait
    EXPECT_EQ(gone.look().change, Change::None);
}

}  // namespace
