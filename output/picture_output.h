// What "Save to file" and "Print" do with the chart of the active tab, without the chart itself:
// which chart a tab gives, the picture file's name, and the page area a print fills.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkora {

// The charts that pictures and prints take: Chart1, Chart2 and Chart3, and the five stacked
// charts of the "5 Schedules" tab with their labels, which make one picture (and no print).
enum class PictureChart { Schedule, Phase, PseudoPhase, FiveSchedules };

// The chart of the tab at pageIndex of PageControl1 (1 to 4); the "Data Base" tab and any
// other index give none.
std::optional<PictureChart> pictureChartOfPage(int pageIndex);

// Picture formats; BMP is the default.
enum class PictureFormat { Bmp, Png, Svg, Pdf };

// The format by its name as given on a command line: "bmp", "png", "svg" or "pdf", in any case.
std::optional<PictureFormat> pictureFormatNamed(std::string_view name);
// ".bmp", ".png", ".svg" or ".pdf".
std::string_view pictureExtension(PictureFormat format);

// The picture file for the chosen name: the name exactly as given, folder included, then the
// chart's suffix ("", "-Phase portait", "-Pseudo-phase portait", "-5 Schedules") and the
// format's extension.
// They are appended whatever the name ends with, so "run1.bmp" gives "run1.bmp.bmp": scripts
// that collect the pictures rely on the names being built one way only.
std::string pictureFileName(std::string_view chosen, PictureChart chart, PictureFormat format);

// Print margins in percent of the page: 5 on every side for the Schedule, none for the
// portraits.
struct PrintMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PrintMargins&, const PrintMargins&) = default;
};
PrintMargins printMargins(PictureChart chart);

// A rectangle in device units.
struct PageArea {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const PageArea&, const PageArea&) = default;
};
// The area inside the margins of a page of the given size; the chart is stretched to fill it.
PageArea printArea(int pageWidth, int pageHeight, const PrintMargins& margins);

}  // namespace velkora
