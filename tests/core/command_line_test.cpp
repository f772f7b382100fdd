// The three programs' command lines: --help and --version answer on standard output with exit
// status 0 and need no display; an unknown option gives the usage on standard error and exit
// status 2; "--" lets a file name start with '-'.
#include <sys/wait.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "test_files.h"

namespace {

// The expected results fix how the arguments are told apart. A lone "-" counts as a file name,
// "--" ends the options, and what follows it is taken literally, even a second "--". An option is
// refused after a file as well, as in "a.vsdb --bogus".
TEST(FileToOpen, TakesTheFirstFileAndRefusesOptionsBeforeIt) {
    using Arguments = std::vector<std::string>;
    EXPECT_EQ(velkora::fileToOpen({}), std::nullopt);
    EXPECT_EQ(velkora::fileToOpen(Arguments{"a.vsdb"}), "a.vsdb");
    EXPECT_EQ(velkora::fileToOpen(Arguments{"a.vsdb", "b.vsp"}), "a.vsdb");
    EXPECT_EQ(velkora::fileToOpen(Arguments{"-"}), "-");
    EXPECT_EQ(velkora::fileToOpen(Arguments{"--", "-a.vsdb"}), "-a.vsdb");
    EXPECT_EQ(velkora::fileToOpen(Arguments{"--", "--"}), "--");
    EXPECT_EQ(velkora::fileToOpen(Arguments{"--"}), std::nullopt);
    for (const Arguments& wrong :
         {Arguments{"--bogus"}, Arguments{"-x", "a.vsdb"}, Arguments{"a.vsdb", "--bogus"},
          Arguments{"-platform", "offscreen"}})
        EXPECT_THROW(velkora::fileToOpen(wrong), velkora::UsageError) << wrong.front();
}

// The status stays -1 unless the shell exited normally, so a run that was cut short matches
// neither of the expected codes, 0 and 2.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

class ProgramCommandLine : public TestFiles {
  protected:
    // Runs program with arguments, without a display.
    ProgramRun run(const std::string& program, const std::string& arguments) {
        // The paths are quoted here, but the arguments go to the shell as they are, so a caller
        // quotes a file name itself and "--bogus a b" arrives as three arguments.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                    program + "' " + arguments + " >'" + file("out") + "' 2>'" +
                                    file("err") + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. WEXITSTATUS has a meaning only
        // where WIFEXITED holds.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(file("out")), read(file("err"))};
    }
};

TEST_F(ProgramCommandLine, HelpVersionAndUnknownOptions) {
    struct Case {
        const char* program;
        const char* name;
    };
    // The leading space and the final line break let program.name + version be compared with the
    // whole output, so one extra line would fail the test.
    const std::string version = " " VELKORA_VERSION "\n";
    for (const Case& program :
         {Case{VELKORA_MAIN_PROGRAM, "velkora"}, Case{VELKORA_CONVERTER, "VELKORA_converter"},
          Case{VELKORA_GRAPH_MAKING, "Graph_making"}}) {
        SCOPED_TRACE(program.name);
        const std::string usage = std::string("Usage: ") + program.name + " ";
        for (const char* help : {"--help", "-h"}) {
            // The local variable run hides the method of that name, hence this->run.
            const ProgramRun run = this->run(program.program, help);
            EXPECT_EQ(run.status, 0);
            // rfind with position 0 looks at the start alone: the usage must come first, not just
            // somewhere in the text.
            EXPECT_EQ(run.out.rfind(usage, 0), 0u) << run.out;
            EXPECT_NE(run.out.find("--version"), std::string::npos);
            EXPECT_EQ(run.err, "");
        }
        const ProgramRun shown = run(program.program, "--version");
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out, program.name + version);
        EXPECT_EQ(shown.err, "");
        for (const char* wrong : {"--bogus", "-x", "--bogus a b", "x.vsp out --bogus"}) {
            const ProgramRun refused = run(program.program, wrong);
            EXPECT_EQ(refused.status, 2) << wrong;
            EXPECT_EQ(refused.out, "") << wrong;
            EXPECT_NE(refused.err.find(usage), std::string::npos) << wrong << ": " << refused.err;
        }
    }
}

TEST_F(ProgramCommandLine, TheConverterTakesAFileNamedAfterTwoDashes) {
    const std::string input = write("-one.txt", "x\n1\n2\n");
    const ProgramRun run = this->run(VELKORA_CONVERTER, "-- '" + input + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    // No output is named, so the result is looked for beside the input. Its first 9 bytes are one
    // column, three rows with the header counted, and the header x, each ended by CR LF.
    EXPECT_EQ(read(file("-one.vsdb")).substr(0, 9), "1\r\n3\r\nx\r\n");
    // A valid option in front does not hide the unknown one after it.
    EXPECT_EQ(this->run(VELKORA_CONVERTER, "--encoding UTF-8 --bogus x.txt").status, 2);
}

}  // namespace
