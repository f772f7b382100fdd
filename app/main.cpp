// The program:
//
//   velkora [--help] [--version] [[--] FILE]
//
// The splash shows for 3000 ms (skipped with VELKORA_NO_SPLASH=1), then the main window opens
// maximised with FILE loaded as FormCreate says. --help and --version answer without a display;
// an unknown option ends it with the usage and exit status 2.

#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/splash.h"

namespace {

constexpr const char* kUsage = "Usage: velkora [--help] [--version] [[--] FILE]\n";

constexpr const char* kHelp =
    "Usage: velkora [--help] [--version] [[--] FILE]\n"
    "Shows measured time series: a data base in a grid, Schedules, Phase and\n"
    "Pseudo-phase portraits and five stacked Schedules built from its columns.\n"
    "\n"
    "FILE is opened by its extension: .vsdb or .VSDB as a data base, .txt or .TXT\n"
    "as a one-column text, .xls, .XLS, .xlsx or .XLSX as a workbook, .vsp or .VSP\n"
    "as a project.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         the next argument is the FILE, also when it starts with '-'\n"
    "\n"
    "Environment:\n"
    "  VELKORA_NO_SPLASH=1  start without the start-up picture and its wait\n"
    "\n"
    "Files:\n"
    "  $XDG_CONFIG_HOME/SoftWare/Velkora System.ini  the settings (~/.config when\n"
    "                                                XDG_CONFIG_HOME is not set)\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto status = velkora::answerHelpOrVersion(arguments, "velkora", kHelp, stdout))
        return *status;
    std::optional<std::string> file;
    try {
        file = velkora::fileToOpen(arguments);
    } catch (const velkora::UsageError& e) {
        std::fprintf(stderr, "velkora: %s\n%s", e.what(), kUsage);
        return velkora::kUsageStatus;
    }

    // The application object comes first: Qt creates no window without it.
    velkora::Application app(argc, argv);
    velkora::showSplash(3000);

    TForm1 form1;
    const QString argument = file ? QString::fromLocal8Bit(*file) : QString();
    velkora::runReportingErrors([&] { form1.FormCreate(argument); });
    // Centred at its design size, so that it comes back there when the user restores it.
    if (const QScreen* screen = form1.screen())
        form1.move(screen->availableGeometry().center() - form1.rect().center());
    form1.showMaximized();
    return app.exec();
}
