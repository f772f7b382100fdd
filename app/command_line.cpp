/*
 * Holds two independent passes over the argument list: one prints help or the version and yields
 * an exit status, the other picks the file to open and rejects unknown options.
 */
#include "app/command_line.h"

namespace velkora {

std::string_view programVersion() { return VELKORA_VERSION; }

bool isOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

std::optional<int> answerHelpOrVersion(const std::vector<std::string>& arguments,
                                       std::string_view program, std::string_view help,
                                       std::FILE* out) {
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (argument == "--help" || argument == "-h") {
            std::fwrite(help.data(), 1, help.size(), out);
            return 0;
        }
        if (argument == "--version") {
            // A string_view need not end in a zero byte, so %.*s is given the length, as the int
            // it requires.
            std::fprintf(out, "%.*s %.*s\n", static_cast<int>(program.size()), program.data(),
                         static_cast<int>(programVersion().size()), programVersion().data());
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<std::string> fileToOpen(const std::vector<std::string>& arguments) {
    std::optional<std::string> file;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Only the first "--" ends the options: after it "-x", or a second "--", is taken as the
        // file name.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && isOption(argument)) {
            throw UsageError("Unknown option \"" + argument + "\".");
        } else if (!file) {
            file = argument;
        }
    }
    return file;
}

}  // namespace velkora
