// Every reader of files meets names that are no regular files: it refuses them at once, saying
// what they are, and never waits on a named pipe or reads a device without end.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

#include "data/data_base.h"
#include "data/vsdb_writer.h"
#include "project/project_file.h"
#include "settings/language_file.h"
#include "tests/core/test_files.h"

namespace {

struct Reader {
    const char* name;
    std::function<void(const std::string& path, const std::string& folder)> read;
};

void PrintTo(const Reader& r, std::ostream* out) { *out << r.name; }

const Reader kReaders[] = {
    {"Vsdb", [](const std::string& p,
                const std::string&) { velkora::loadDataBase(p, velkora::DataBaseKind::Vsdb, {}); }},
    {"Text", [](const std::string& p,
                const std::string&) { velkora::loadDataBase(p, velkora::DataBaseKind::Text, {}); }},
    {"Workbook",
     [](const std::string& p, const std::string&) {
         velkora::loadDataBase(p, velkora::DataBaseKind::Workbook, {});
     }},
    {"Project", [](const std::string& p, const std::string&) { velkora::loadProject(p, {}); }},
    {"LanguageFile",
     [](const std::string& p, const std::string&) { velkora::readLanguageFile(p, "Eng"); }},
    {"Converter",
     [](const std::string& p, const std::string& folder) {
         velkora::convertToVsdb(p, folder + "/out.vsdb", {});
     }},
};

class SpecialFile : public TestFiles, public testing::WithParamInterface<Reader> {
  protected:
    // The reader's message on path; a reader still waiting after ten seconds is released by a
    // writer opening the pipe, and the test fails.
    std::string refusal(const std::string& path) {
        auto reading = std::async(std::launch::async, [&]() -> std::string {
            try {
                GetParam().read(path, dir.string());
            } catch (const std::runtime_error& e) {
                return e.what();
            }
            return "read without error";
        });
        if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            reading.wait();
            return "waited on the file";
        }
        return reading.get();
    }

    std::string socketFile() {
        const std::string path = file("socket");
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        return path;
    }
};

TEST_P(SpecialFile, IsRefusedSayingWhatItIs) {
    const std::string pipe = file("pipe.vsdb");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zeros = file("zeros.vsdb");
    std::filesystem::create_symlink("/dev/zero", zeros);
    std::filesystem::create_directory(file("folder.vsdb"));
    const struct {
        std::string path;
        const char* says;
    } kinds[] = {
        {pipe, "it is a named pipe"},
        {zeros, "it is a device"},
        {file("folder.vsdb"), "it is a folder"},
        {socketFile(), "it is a socket"},
        {"/proc/self/status", "status file of the system"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.path);
        const std::string message = refusal(kind.path);
        EXPECT_NE(message.find(kind.says), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, SpecialFile, testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
