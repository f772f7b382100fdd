// What the three programs' command lines share: --help and --version, answered before anything
// else is set up (no display is needed for them), and exit status 2 for a wrong command line.
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

// A command line that asks for something that cannot be done; the message says what is wrong.
class UsageError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The exit status of a wrong command line.
inline constexpr int kUsageStatus = 2;

// The version of the programs, as the build names it.
std::string_view programVersion();

// An argument that reads as an option: it starts with '-' and is not "-" alone.
bool isOption(std::string_view argument);

// Answers --help (or -h) with help and --version with "PROGRAM VERSION" on out, the first of
// them that comes before a "--"; returns the exit status (0) then, nothing when neither is
// asked for.
std::optional<int> answerHelpOrVersion(const std::vector<std::string>& arguments,
                                       std::string_view program, std::string_view help,
                                       std::FILE* out);

// The main program's command line, [--] [FILE]: the file to open, nothing without one. Any
// option before "--" is unknown and throws UsageError; further files are left unread.
std::optional<std::string> fileToOpen(const std::vector<std::string>& arguments);

}  // namespace velkora
