#include "graph_making/graph_pictures.h"

#include <QDir>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/settings_file.h"
#include "output/chart_output.h"
#include "settings/options_settings.h"

namespace velkora {

ProjectFile readGraphProject(const GraphMakingRequest& request) {
    // The settings the window reads before it reads a file: the language and the encoding.
    EarlySettings early;
    if (SettingsFile::exists()) {
        try {
            early = readEarlySettings(SettingsFile());
        } catch (const std::exception&) {
            // The window reports a settings file that cannot be read; the defaults hold.
        }
    }
    return TForm1::readProject(QString::fromStdString(request.project),
                               TextDecoding{early.oldTextEncoding, early.language == "Rus"});
}

QStringList makeGraphPictures(TForm1& form, const GraphMakingRequest& request,
                              ProjectFile project) {
    if (!QDir(QString::fromStdString(request.outputFolder)).exists())
        throw std::runtime_error("The folder \"" + request.outputFolder + "\" does not exist.");
    std::string noNumber;
    form.setNoNumberReport([&noNumber](const std::string& message) {
        if (noNumber.empty()) noNumber = message;
    });
    // Settings or a language file that cannot be used: said, and the pictures are made with
    // what the window then shows, as the program goes on with it.
    form.setStartUpReport([](const QString& message) {
        std::fprintf(stderr, "Graph_making: %s\n", qUtf8Printable(message));
    });
    // Laid out at its designed size, with the user's settings as the program reads them when
    // it shows its window (the encoding of old texts among them, before the project is read).
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    form.openReadProject(QString::fromStdString(request.project), std::move(project));
    if (!noNumber.empty()) throw RebuildError(request.project + ": " + noNumber);

    const std::vector<std::string> names = graphMakingPictureNames(request);
    const QSize size = request.size ? QSize(request.size->width, request.size->height) : QSize();
    QStringList files;
    std::vector<std::future<void>> writes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        QCustomPlot& chart = *form.pictureChart(kGraphMakingCharts[i]);
        const QString file = QString::fromStdString(names[i]);
        files.append(file);
        if (!gui::isRaster(request.format)) {
            gui::saveChartPicture(chart, file, request.format, size);
            continue;
        }
        // Charts are drawn here, on the GUI thread; their images are encoded meanwhile.
        writes.push_back(std::async(std::launch::async, gui::writeChartImage,
                                    gui::chartImage(chart, size), file, request.format));
    }
    for (std::future<void>& write : writes) write.get();
    return files;
}

}  // namespace velkora
