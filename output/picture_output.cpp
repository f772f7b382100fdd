/*
 * Works out the plain values that saving and printing need: the chart of a tab, a picture format,
 * a file name, print margins and the rectangle they leave. The functions keep no state and touch
 * neither file nor printer. pictureExtension is the one table of extensions, used both to
 * recognise a format's name and to build a file name, and what printMargins gives is what
 * printArea takes off the page.
 */
#include "output/picture_output.h"

#include <algorithm>
#include <cctype>

namespace velkora {

std::optional<PictureChart> pictureChartOfPage(int pageIndex) {
    switch (pageIndex) {
        case 1:
            return PictureChart::Schedule;
        case 2:
            return PictureChart::Phase;
        case 3:
            return PictureChart::PseudoPhase;
        case 4:
            return PictureChart::FiveSchedules;
        default:
            return std::nullopt;
    }
}

std::optional<PictureFormat> pictureFormatNamed(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Compared with the extension less its dot, so "PNG" is found but ".png" is not.
    for (PictureFormat format :
         {PictureFormat::Bmp, PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf})
        if (pictureExtension(format).substr(1) == lower) return format;
    return std::nullopt;
}

std::string_view pictureExtension(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return ".png";
        case PictureFormat::Svg:
            return ".svg";
        case PictureFormat::Pdf:
            return ".pdf";
        case PictureFormat::Bmp:
            break;
    }
    return ".bmp";
}

std::string pictureFileName(std::string_view chosen, PictureChart chart, PictureFormat format) {
    std::string name(chosen);
    if (chart == PictureChart::Phase) name += "-Phase portait";
    if (chart == PictureChart::PseudoPhase) name += "-Pseudo-phase portait";
    if (chart == PictureChart::FiveSchedules) name += "-5 Schedules";
    name += pictureExtension(format);
    return name;
}

PrintMargins printMargins(PictureChart chart) {
    if (chart == PictureChart::Schedule) return {5, 5, 5, 5};
    return {};
}

PageArea printArea(int pageWidth, int pageHeight, const PrintMargins& margins) {
    // Each margin is rounded down: 5 percent of a width of 1123 is 5615 / 100 = 56, so the area
    // runs from 56 to 1067. Margins that overlap give a size of 0.
    const int left = pageWidth * margins.left / 100;
    const int top = pageHeight * margins.top / 100;
    const int right = pageWidth - pageWidth * margins.right / 100;
    const int bottom = pageHeight - pageHeight * margins.bottom / 100;
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace velkora
