// Graph_making: the pictures of a project's graphs.
//
//   Graph_making PROJECT.vsp OUTDIR [--format bmp|png|svg|pdf] [--size WxH]
//
// With arguments it needs no display: it prints the files it wrote, one a line, and exits with
// 0; with 1 when the project or a picture failed, with 2 for a wrong command line, the reason on
// standard error. Without arguments, where there is a display, it shows a window to pick them.

#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "companions/companion_form.h"
#include "graph_making/graph_making_window.h"
#include "graph_making/graph_pictures.h"

namespace {

constexpr const char* kUsage =
    "Usage: Graph_making PROJECT.vsp OUTDIR [--format bmp|png|svg|pdf] [--size WxH]\n";

int makePictures(const velkora::GraphMakingRequest& request) {
    try {
        for (const QString& file : velkora::makeGraphPictures(request))
            std::printf("%s\n", qUtf8Printable(file));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Graph_making: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        if (!velkora::displayAvailable()) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        QApplication app(argc, argv);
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
    return makePictures(request);
}
