// The atomic file writer: what it keeps of the file it replaces, and what a failure leaves.
#include "data/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "tests/core/temp_dir.h"

namespace velkora {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

std::string messageOf(const std::string& path, const std::string& content) {
    try {
        writeTextFileAtomically(path, content);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.write("out.vsdb", "old content that is longer than the new one");
    writeTextFileAtomically(path, "1\r\n2\r\n");
    EXPECT_EQ(TempDir::read(path), "1\r\n2\r\n");
    EXPECT_EQ(dir.entries(), 1u);
}

class KeptMode : public testing::TestWithParam<mode_t> {};

TEST_P(KeptMode, TheFileReplacedKeepsItsMode) {
    TempDir dir;
    const std::string path = dir.write("out.vsdb", "old");
    ASSERT_EQ(::chmod(path.c_str(), GetParam()), 0);
    writeTextFileAtomically(path, "new");
    EXPECT_EQ(TempDir::read(path), "new");
    EXPECT_EQ(modeOf(path), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptMode, testing::Values(0600, 0640, 0664, 0755));

class Umask : public testing::TestWithParam<std::pair<mode_t, mode_t>> {};

TEST_P(Umask, ANewFileFollowsTheUmask) {
    TempDir dir;
    const mode_t previous = ::umask(GetParam().first);
    writeTextFileAtomically(dir.file("new.vsdb"), "new");
    ::umask(previous);
    EXPECT_EQ(modeOf(dir.file("new.vsdb")), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Masks, Umask,
                         testing::Values(std::pair<mode_t, mode_t>{022, 0644},
                                         std::pair<mode_t, mode_t>{077, 0600},
                                         std::pair<mode_t, mode_t>{002, 0664}));

TEST(AtomicFile, WritesThroughSymbolicLinksToTheirTarget) {
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    const std::string target = dir.write("real/data.vsdb", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    fs::create_symlink("real/data.vsdb", dir.path() / "link.vsdb");
    fs::create_symlink(dir.file("link.vsdb"), dir.path() / "link-to-link.vsdb");

    writeTextFileAtomically(dir.file("link-to-link.vsdb"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.vsdb"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link-to-link.vsdb"));
    EXPECT_EQ(TempDir::read(target), "new");
    EXPECT_EQ(modeOf(target), 0600u);

    // A link to a file not made yet makes that file.
    fs::create_symlink("real/made.vsdb", dir.path() / "dangling.vsdb");
    writeTextFileAtomically(dir.file("dangling.vsdb"), "made");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.vsdb"));
    EXPECT_EQ(TempDir::read(dir.file("real/made.vsdb")), "made");
    EXPECT_EQ(dir.entries(), 4u);  // real/ and three links: no temporary file left
}

TEST(AtomicFile, ARefusedTargetIsKeptAndNamed) {
    TempDir dir;
    const std::string readOnly = dir.write("read-only.vsdb", "kept");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    fs::create_directory(dir.path() / "folder.vsdb");
    fs::create_symlink("loop-b.vsdb", dir.path() / "loop-a.vsdb");
    fs::create_symlink("loop-a.vsdb", dir.path() / "loop-b.vsdb");
    struct Case {
        std::string path;
        std::string says;
    };
    for (const Case& c : {Case{readOnly, "read-only"}, Case{dir.file("folder.vsdb"), "folder"},
                          Case{dir.file("loop-a.vsdb"), "symbolic links"},
                          Case{dir.file("missing/new.vsdb"), "No such file"}}) {
        const std::string message = messageOf(c.path, "new");
        EXPECT_NE(message.find(fs::path(c.path).filename().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_EQ(TempDir::read(readOnly), "kept");
    EXPECT_EQ(modeOf(readOnly), 0444u);
    EXPECT_EQ(dir.entries(), 4u);  // nothing was added
}

TEST(AtomicFile, UntilCommittedTheTargetStaysAndTheTemporaryIsRecognisable) {
    TempDir dir;
    const std::string path = dir.write("data.vsdb", "old");
    const std::string large(3 << 20, 'x');  // more than the writer buffers
    std::string temporary;
    {
        AtomicFile file(path);
        temporary = file.temporaryPath();
        file.write("begin ");
        file.write(large);
        EXPECT_EQ(TempDir::read(path), "old");
        EXPECT_TRUE(fs::exists(temporary));
        // Beside the target, named after it, with an extension no reader takes for its own.
        EXPECT_EQ(fs::path(temporary).parent_path(), dir.path());
        const std::string name = fs::path(temporary).filename().string();
        EXPECT_TRUE(name.starts_with("data.vsdb.unfinished-")) << name;
        EXPECT_EQ(fs::path(temporary).extension(), ".tmp");
    }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(TempDir::read(path), "old");

    AtomicFile file(path);
    file.write("begin ");
    file.write(large);
    file.commit();
    EXPECT_EQ(TempDir::read(path), "begin " + large);
    EXPECT_EQ(dir.entries(), 1u);
}

}  // namespace
}  // namespace velkora
