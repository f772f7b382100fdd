// Writing a file so that a crash or a power cut leaves either the file it replaces or the whole
// new one, never a mix of the two.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/text_sink.h"

namespace velkora {

// The text goes to a temporary file beside the target, which commit() syncs to the disk and
// renames over the target; the folder is synced after the rename. Until then the target is
// untouched, and an AtomicFile destroyed without commit() removes its temporary file.
//
// The new file keeps what the old one was: its mode, owner and group (a new file follows the
// umask), and a symbolic link stays a link, the file it points at being replaced. A target that
// is read-only, a folder or not a regular file is refused. Errors throw std::runtime_error with
// a message naming the file.
class AtomicFile final : public TextSink {
  public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::string_view text) override;
    // Writes text at offset of the new file, for a writer that knows where each piece goes
    // instead of calling write(). Threads may write pieces that do not overlap side by side.
    void writeAt(std::uint64_t offset, std::string_view text);
    // Starts writing what was written so far to the disk, without waiting for it, so that
    // commit() has less to wait for.
    void startWriteBack() const;
    void commit();

    // Where the text goes until commit(): "<target name>.unfinished-XXXXXX.tmp" in the target's
    // folder, a name a user recognises and no reader takes for a data base or project.
    const std::string& temporaryPath() const { return temporary_; }

  private:
    void flush();
    [[noreturn]] void fail(int error) const;
    // Refuses a folder that is missing or is no folder, naming it.
    void requireFolder(const std::filesystem::path& folder) const;

    std::string name_;  // the file name as given, for messages
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    std::string buffer_;
    bool committed_ = false;
};

// Writes content to path through an AtomicFile.
void writeTextFileAtomically(const std::string& path, std::string_view content);

}  // namespace velkora
