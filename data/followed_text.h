// A text file followed while a program appends to it: what was added since the last look, in
// whole lines. A last line without its line break yet is left until it is complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkora {

class FollowedText {
  public:
    // Starts at the file's end as it is now: what is there has been read (a last line without
    // its line break included, as the readers take it).
    explicit FollowedText(std::string path);

    enum class Change {
        None,      // nothing new, or only part of a line
        Appended,  // whole lines were added
        Restart,   // the file shrank or was replaced: it must be read again from the start
    };
    struct Growth {
        Change change = Change::None;
        // The end of the line the text read so far ended in, when that line had no line
        // break yet ("" otherwise); then the lines after it.
        std::string continued;
        std::vector<std::string> lines;
    };
    Growth look();

  private:
    std::string path_;
    std::uint64_t offset_ = 0;  // read up to here: after a line break, or the file's end
    std::uint64_t device_ = 0, inode_ = 0;
    bool lineOpen_ = false;  // the text read ends inside a line
};

}  // namespace velkora
