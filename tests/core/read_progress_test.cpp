// The readers report how far they are and stop when asked: progress only goes forward within
// 0..1, and a cancelled reading throws ReadCancelled, not an error.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "data/data_base.h"
#include "data/read_progress.h"
#include "data/vsdb_writer.h"
#include "project/project_file.h"
#include "tests/core/test_files.h"
#include "tests/core/xlsx_package.h"

namespace {

using velkora::DataBaseKind;
using velkora::ReadProgress;

// Checks that progress reports inside nested stages are scaled to the whole reading, then runs
// real readers against the same mechanism. A ProgressScope ties a ReadProgress to the current
// thread, stages narrow the range that readingAt fills, and the fraction is read back from the
// ReadProgress. The second test polls that fraction from another thread while a reader works, then
// repeats the reading with progress cancelled beforehand.
TEST(ReadProgress, StagesScaleTheReportsAndOnlyTheOwnThreadReports) {
    ReadProgress progress;
    velkora::readingAt(1, 2);  // no scope: nothing happens
    EXPECT_EQ(progress.fraction(), 0);
    const velkora::ProgressScope scope(progress);
    {
        const velkora::ProgressStage first(0, 0.25);
        velkora::readingAt(2, 4);
        EXPECT_DOUBLE_EQ(progress.fraction(), 0.125);
        {
            const velkora::ProgressStage inner(0.5, 1);  // 0.125..0.25 of the whole
            velkora::readingAt(1, 2);
            EXPECT_DOUBLE_EQ(progress.fraction(), 0.1875);
        }
    }
    const velkora::ProgressStage second(0.25, 1);
    velkora::readingAt(0, 0);  // nothing to do is done
    EXPECT_DOUBLE_EQ(progress.fraction(), 1);
    // Within this stage 1 of 10 would be 0.25 + 0.1 * 0.75 = 0.325, below the 1 already reached,
    // so the report is dropped.
    velkora::readingAt(1, 10);  // never back
    EXPECT_DOUBLE_EQ(progress.fraction(), 1);
    std::thread([] { velkora::readingAt(1, 1); }).join();  // another thread has no scope
    progress.cancel();
    EXPECT_THROW(velkora::readingAt(1, 1), velkora::ReadCancelled);
}

class ReadersProgress : public TestFiles {};

TEST_F(ReadersProgress, ReportForwardAndStopWhenCancelled) {
    // Long enough for several reports of each reader.
    constexpr int kRows = 300000;
    std::string vsdb = "2\n" + std::to_string(kRows + 1) + "\nt\n", txt = "x\n", cells;
    for (int i = 0; i < kRows; ++i) {
        vsdb += std::to_string(i) + "\n";
        txt += std::to_string(i) + "\n";
    }
    vsdb += "x\n";
    for (int i = 0; i < kRows; ++i) vsdb += "1.5\n";
    for (int r = 1; r <= kRows / 10; ++r)
        cells += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                 std::to_string(r) + "</v></c></row>";
    // The second line counts the header with the values, 300001 in all, and the 31 slots of -1
    // record no construction, so loading is all the work there is.
    std::string project = "1\n" + std::to_string(kRows + 1) + "\n";
    for (int i = 0; i < 31; ++i) project += "-1\n";
    project += txt;
    struct Case {
        std::string file;
        std::function<void(const std::string&)> read;
    };
    const velkora::NumberFormat format;
    // The kind is captured by value because the parameter is gone once load returns; the format is
    // captured by reference and outlives every case.
    const auto load = [&format](DataBaseKind kind) {
        return
            [&format, kind](const std::string& path) { velkora::loadDataBase(path, kind, format); };
    };
    const std::vector<Case> cases = {
        {write("a.vsdb", vsdb), load(DataBaseKind::Vsdb)},
        {write("a.txt", txt), load(DataBaseKind::Text)},
        {write("a.xlsx", velkora::test::oneSheet(cells)), load(DataBaseKind::Workbook)},
        {write("a.vsp", project),
         [&format](const std::string& path) { velkora::loadProject(path, format); }},
        {write("a.csv", txt), [&format, this](const std::string& path) {
             velkora::convertToVsdb(path, file("out.vsdb"), format);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ReadProgress progress;
        std::vector<double> seen;
        std::atomic<bool> done = false;
        // The scope has to be opened inside the new thread, since a scope on the test's thread
        // would not receive the reader's reports.
        std::thread reader([&] {
            const velkora::ProgressScope scope(progress);
            c.read(c.file);
            done = true;
        });
        while (!done) {
            seen.push_back(progress.fraction());
            std::this_thread::yield();
        }
        reader.join();
        // Sampled once more after the join, because the loop may end before it has seen the last
        // report.
        seen.push_back(progress.fraction());
        EXPECT_GT(seen.back(), 0.5);
        EXPECT_LE(seen.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

        ReadProgress stopped;
        // Cancelled before the reading starts, so the throw does not depend on timing: the
        // reader's first report already finds it.
        stopped.cancel();
        const velkora::ProgressScope scope(stopped);
        EXPECT_THROW(c.read(c.file), velkora::ReadCancelled);
    }
}

}  // namespace
