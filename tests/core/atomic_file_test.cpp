// The atomic file writer: what it keeps of the file it replaces, and what a failure leaves.
#include "data/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "tests/core/test_files.h"

namespace velkora {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

using AtomicWrite = TestFiles;

std::string messageOf(const std::string& path, const std::string& content) {
    try {
        writeTextFileAtomically(path, content);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(AtomicWrite, ReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::string path = write("out.vsdb", "old content that is longer than the new one");
    writeTextFileAtomically(path, "1\r\n2\r\n");
    EXPECT_EQ(read(path), "1\r\n2\r\n");
    EXPECT_EQ(entries(), 1u);
}

class KeptMode : public TestFiles, public testing::WithParamInterface<mode_t> {};

TEST_P(KeptMode, TheFileReplacedKeepsItsMode) {
    const std::string path = write("out.vsdb", "old");
    ASSERT_EQ(::chmod(path.c_str(), GetParam()), 0);
    writeTextFileAtomically(path, "new");
    EXPECT_EQ(read(path), "new");
    EXPECT_EQ(modeOf(path), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptMode, testing::Values(0600, 0640, 0664, 0755));

class Umask : public TestFiles, public testing::WithParamInterface<std::pair<mode_t, mode_t>> {};

TEST_P(Umask, ANewFileFollowsTheUmask) {
    const mode_t previous = ::umask(GetParam().first);
    writeTextFileAtomically(file("new.vsdb"), "new");
    ::umask(previous);
    EXPECT_EQ(modeOf(file("new.vsdb")), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Masks, Umask,
                         testing::Values(std::pair<mode_t, mode_t>{022, 0644},
                                         std::pair<mode_t, mode_t>{077, 0600},
                                         std::pair<mode_t, mode_t>{002, 0664}));

TEST_F(AtomicWrite, WritesThroughSymbolicLinksToTheirTarget) {
    fs::create_directory(dir / "real");
    const std::string target = write("real/data.vsdb", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    fs::create_symlink("real/data.vsdb", dir / "link.vsdb");
    fs::create_symlink(file("link.vsdb"), dir / "link-to-link.vsdb");

    writeTextFileAtomically(file("link-to-link.vsdb"), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.vsdb"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-link.vsdb"));
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(modeOf(target), 0600u);

    // A link to a file not made yet makes that file.
    fs::create_symlink("real/made.vsdb", dir / "dangling.vsdb");
    writeTextFileAtomically(file("dangling.vsdb"), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.vsdb"));
    EXPECT_EQ(read(file("real/made.vsdb")), "made");
    EXPECT_EQ(entries(), 4u);  // real/ and three links: no temporary file left
}

TEST_F(AtomicWrite, ARefusedTargetIsKeptAndNamed) {
    const std::string readOnly = write("read-only.vsdb", "kept");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    fs::create_directory(dir / "folder.vsdb");
    fs::create_symlink("loop-b.vsdb", dir / "loop-a.vsdb");
    fs::create_symlink("loop-a.vsdb", dir / "loop-b.vsdb");
    struct Case {
        std::string path;
        std::string says;
    };
    for (const Case& c :
         {Case{readOnly, "read-only"}, Case{file("folder.vsdb"), "folder"},
          Case{file("loop-a.vsdb"), "symbolic links"},
          Case{file("missing/new.vsdb"), "the folder \"" + file("missing") + "\" does not exist"},
          Case{file("read-only.vsdb/new.vsdb"),
               "the folder \"" + readOnly + "\" is not a folder"}}) {
        const std::string message = messageOf(c.path, "new");
        EXPECT_NE(message.find(fs::path(c.path).filename().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_EQ(read(readOnly), "kept");
    EXPECT_EQ(modeOf(readOnly), 0444u);
    EXPECT_EQ(entries(), 4u);  // nothing was added
}

TEST_F(AtomicWrite, UntilCommittedTheTargetStaysAndTheTemporaryIsRecognisable) {
    const std::string path = write("data.vsdb", "old");
    const std::string large(3 << 20, 'x');  // more than the writer buffers
    std::string temporary;
    {
        AtomicFile file(path);
        temporary = file.temporaryPath();
        file.write("begin ");
        file.write(large);
        EXPECT_EQ(read(path), "old");
        EXPECT_TRUE(fs::exists(temporary));
        // Beside the target, named after it, with an extension no reader takes for its own.
        EXPECT_EQ(fs::path(temporary).parent_path(), dir);
        const std::string name = fs::path(temporary).filename().string();
        EXPECT_TRUE(name.starts_with("data.vsdb.unfinished-")) << name;
        EXPECT_EQ(fs::path(temporary).extension(), ".tmp");
    }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(read(path), "old");

    AtomicFile file(path);
    file.write("begin ");
    file.write(large);
    file.commit();
    EXPECT_EQ(read(path), "begin " + large);
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace velkora
