// Which chart each tab gives to "Save to file" and "Print", the picture names and print areas.
#include "output/picture_output.h"

#include <gtest/gtest.h>

#include <tuple>

using velkora::PictureChart;
using velkora::PictureFormat;

// Tabs are passed as zero-based indices. Only 1 to 4 give a chart, and an index past either end
// gives nullopt, just as tab 0 does, so a caller has one empty case to handle.
TEST(PictureOutput, EveryTabButTheDataBaseGivesAChart) {
    EXPECT_EQ(velkora::pictureChartOfPage(0), std::nullopt);  // "Data Base"
    EXPECT_EQ(velkora::pictureChartOfPage(1), PictureChart::Schedule);
    EXPECT_EQ(velkora::pictureChartOfPage(2), PictureChart::Phase);
    EXPECT_EQ(velkora::pictureChartOfPage(3), PictureChart::PseudoPhase);
    EXPECT_EQ(velkora::pictureChartOfPage(4), PictureChart::FiveSchedules);
    EXPECT_EQ(velkora::pictureChartOfPage(5), std::nullopt);
    EXPECT_EQ(velkora::pictureChartOfPage(-1), std::nullopt);
}

// The tuple holds the chosen name, the chart, the format and the whole expected file name, in that
// order.
class PictureName : public testing::TestWithParam<
                        std::tuple<const char*, PictureChart, PictureFormat, const char*>> {};

TEST_P(PictureName, AppendsTheSuffixAndExtensionToTheChosenName) {
    const auto& [chosen, chart, format, expected] = GetParam();
    EXPECT_EQ(velkora::pictureFileName(chosen, chart, format), expected);
}

// The schedule adds only the extension, while the other three charts put their own suffix before
// it. One chosen name can therefore serve several charts without their files overwriting each
// other.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureName,
    testing::Values(
        std::make_tuple("out/run1", PictureChart::Schedule, PictureFormat::Bmp, "out/run1.bmp"),
        std::make_tuple("out/run1", PictureChart::Phase, PictureFormat::Bmp,
                        "out/run1-Phase portait.bmp"),
        std::make_tuple("out/run1", PictureChart::PseudoPhase, PictureFormat::Bmp,
                        "out/run1-Pseudo-phase portait.bmp"),
        // The suffixes are appended whatever the name ends with.
        std::make_tuple("/tmp/run1.bmp", PictureChart::Schedule, PictureFormat::Bmp,
                        "/tmp/run1.bmp.bmp"),
        std::make_tuple("run1.bmp", PictureChart::Phase, PictureFormat::Bmp,
                        "run1.bmp-Phase portait.bmp"),
        std::make_tuple("a.b/run", PictureChart::Schedule, PictureFormat::Png, "a.b/run.png"),
        std::make_tuple("run", PictureChart::PseudoPhase, PictureFormat::Svg,
                        "run-Pseudo-phase portait.svg"),
        std::make_tuple("Отчёт", PictureChart::Phase, PictureFormat::Pdf,
                        "Отчёт-Phase portait.pdf"),
        std::make_tuple("out/run1", PictureChart::FiveSchedules, PictureFormat::Png,
                        "out/run1-5 Schedules.png"),
        std::make_tuple("", PictureChart::Schedule, PictureFormat::Bmp, ".bmp")));

// Case is ignored, but the name must match as a whole.
TEST(PictureOutput, FormatsByName) {
    EXPECT_EQ(velkora::pictureFormatNamed("bmp"), PictureFormat::Bmp);
    EXPECT_EQ(velkora::pictureFormatNamed("PNG"), PictureFormat::Png);
    EXPECT_EQ(velkora::pictureFormatNamed("Svg"), PictureFormat::Svg);
    EXPECT_EQ(velkora::pictureFormatNamed("pdf"), PictureFormat::Pdf);
    // A leading dot is not stripped, so an extension taken from a path has to lose its dot first.
    EXPECT_EQ(velkora::pictureFormatNamed(".png"), std::nullopt);
    EXPECT_EQ(velkora::pictureFormatNamed("jpg"), std::nullopt);
    EXPECT_EQ(velkora::pictureFormatNamed(""), std::nullopt);
}

// The last check has left and right margins of 60 on a width of 100. They overlap by 20, so the
// width stops at 0 while the left offset stays 60 and the height stays 50.
TEST(PictureOutput, PrintAreaLiesInsideTheChartsMargins) {
    // An A4 page in landscape at 1200 dpi: 14031 x 9921 dots.
    const velkora::PageArea schedule =
        velkora::printArea(14031, 9921, velkora::printMargins(PictureChart::Schedule));
    // 5 % of 14031 is 701.55 and 5 % of 9921 is 496.05; the offsets are these without the
    // fraction. What is left is 12629 x 8929 dots.
    EXPECT_EQ(schedule, (velkora::PageArea{701, 496, 14031 - 701 - 701, 9921 - 496 - 496}));
    // Both portraits have no margins, so their area is the whole page.
    for (PictureChart portrait : {PictureChart::Phase, PictureChart::PseudoPhase})
        EXPECT_EQ(velkora::printArea(14031, 9921, velkora::printMargins(portrait)),
                  (velkora::PageArea{0, 0, 14031, 9921}));
    // Margins that leave nothing give an empty area, not a negative one.
    EXPECT_EQ(velkora::printArea(100, 50, {60, 0, 60, 0}), (velkora::PageArea{60, 0, 0, 50}));
}
