// Graph_making: the pictures of a project's graphs.
//
//   Graph_making PROJECT.vsp OUTDIR [--format bmp|png|svg|pdf] [--size WxH]
//
// With arguments it needs no display: it prints the files it wrote, one a line, and exits with
// 0; with 1 when the project or a picture failed, with 2 for a wrong command line, the reason on
// standard error. --help and --version answer and end. Without arguments, where there is a display,
// it shows a window to pick them.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/translations.h"
#include "companions/companion_form.h"
#include "graph_making/graph_making_window.h"
#include "graph_making/graph_pictures.h"

namespace {

constexpr const char* kUsage =
    "Usage: Graph_making PROJECT.vsp OUTDIR [--format bmp|png|svg|pdf] [--size WxH]\n"
    "       Graph_making [--help] [--version]\n";

constexpr const char* kHelp =
    "Usage: Graph_making PROJECT.vsp OUTDIR [--format bmp|png|svg|pdf] [--size WxH]\n"
    "Draws the graphs of a project as pictures, without a display: the Schedule,\n"
    "the Phase and the Pseudo-phase portrait, named as the program's \"Save to\n"
    "file\" names them, in OUTDIR. Prints the files written, one a line.\n"
    "Without arguments, where there is a display, it opens a window to pick them.\n"
    "\n"
    "Options:\n"
    "      --format FORMAT  bmp (the default), png, svg or pdf\n"
    "      --size WxH       every picture this size (1 to 10000 pixels a side);\n"
    "                       without it, each chart's size in the program's window\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when every picture was written, 1 when the project or a\n"
    "picture failed, 2 for a wrong command line.\n";

int makePictures(const velkora::GraphMakingRequest& request) {
    // The project is read while the window is made: each takes long, neither needs the other.
    std::future<velkora::ProjectFile> reading =
        std::async(std::launch::async, velkora::readGraphProject, std::cref(request));
    try {
        // Never deleted: the process ends without taking the window and its curves apart,
        // which would cost more than writing the pictures.
        TForm1& form = *new TForm1;
        const QStringList files = velkora::makeGraphPictures(form, request, reading.get());
        for (const QString& file : files) std::printf("%s\n", qUtf8Printable(file));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Graph_making: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    velkora::keepToolkitQuiet();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto status = velkora::answerHelpOrVersion(arguments, "Graph_making", kHelp, stdout))
        return *status;
    if (arguments.empty()) {
        if (!velkora::displayAvailable()) {
            std::fputs(kUsage, stderr);
            return velkora::kUsageStatus;
        }
        QApplication app(argc, argv);
        velkora::showTranslatedTexts(velkora::companionsInRussian(),
                                     QCoreApplication::applicationDirPath());
        velkora::GraphMakingWindow window;
        window.show();
        return app.exec();
    }
    velkora::GraphMakingRequest request;
    try {
        request = velkora::parseGraphMakingArguments(arguments);
    } catch (const velkora::UsageError& e) {
        std::fprintf(stderr, "Graph_making: %s\n%s", e.what(), kUsage);
        return velkora::kUsageStatus;
    }
    // The charts are drawn offscreen: no display is needed, and none is used when there is one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int status = makePictures(request);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
