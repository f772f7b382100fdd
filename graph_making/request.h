// What Graph_making is asked to do, from its command line:
//   Graph_making PROJECT.vsp OUTDIR [--format bmp|png|svg|pdf] [--size WxH]
// and the names of the pictures it writes: one per chart, named as "Save to file" names them,
// with the project's name (without its extension) in OUTDIR as the chosen name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "output/picture_output.h"

namespace velkora {

struct PictureSize {
    int width = 0, height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

struct GraphMakingRequest {
    std::string project;
    std::string outputFolder;
    PictureFormat format = PictureFormat::Bmp;  // the default of "Save to file"
    // Every picture this size; without it, each chart's size in the program's window at its
    // designed size.
    std::optional<PictureSize> size;
    friend bool operator==(const GraphMakingRequest&, const GraphMakingRequest&) = default;
};

// The largest width and height a picture may have.
inline constexpr int kMaxPictureSide = 10000;

// The request of the arguments after the program's name. Throws UsageError.
GraphMakingRequest parseGraphMakingArguments(const std::vector<std::string>& arguments);

// "WxH" with whole numbers from 1 to kMaxPictureSide; nothing for anything else.
std::optional<PictureSize> pictureSizeNamed(const std::string& text);

// The charts Graph_making writes, in the order it writes them.
inline constexpr std::array<PictureChart, 3> kGraphMakingCharts = {
    PictureChart::Schedule, PictureChart::Phase, PictureChart::PseudoPhase};

// The picture file of each chart, in the order of kGraphMakingCharts.
std::vector<std::string> graphMakingPictureNames(const GraphMakingRequest& request);

}  // namespace velkora
