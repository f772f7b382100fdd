// Graph_making: the pictures of a project's graphs.
//
//   Graph_making PROJECT.vsp OUTDIR [--format bmp|png|svg|pdf] [--size WxH]
//
// With arguments it needs no display: it prints the files it wrote, one a line, and exits with
// 0; with 1 when the project or a picture failed, with 2 for a wrong command line, the reason on
// standard error. Without arguments, where there is a display, it shows a window to pick them.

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
    "Usage: Graph_making PROJECT.vsp OUTDIR [--format bmp|png|svg|pdf] [--size WxH]\n";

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
    if (arguments.empty()) {
        if (!velkora::displayAvailable()) {
            std::fputs(kUsage, stderr);
            return 2;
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
        return 2;
    }
    // The charts are drawn offscreen: no display is needed, and none is used when there is one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int status = makePictures(request);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
