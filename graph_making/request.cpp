/*
 * Turns command-line arguments into a request, or throws UsageError with the reason, and derives
 * the picture paths from a request. Options and the two paths may come in any order. Whether the
 * paths exist is not checked here.
 */
#include "graph_making/request.h"

#include <charconv>
#include <filesystem>

namespace velkora {

namespace {

std::optional<int> side(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "12a" fails because parsing stops before the end, and an empty or overflowing text because
    // of the error code; "-5" parses but is below 1.
    if (error != std::errc() || stop != end || value < 1 || value > kMaxPictureSide)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<PictureSize> pictureSizeNamed(const std::string& text) {
    // Only the first x splits, so "800x600x2" leaves "600x2" as the height, which side refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto width = side(text.substr(0, x));
    const auto height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PictureSize{*width, *height};
}

GraphMakingRequest parseGraphMakingArguments(const std::vector<std::string>& arguments) {
    GraphMakingRequest request;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::string value;
        const std::size_t equals = option.find('=');
        // "--size=800x600" becomes "--size" and "800x600"; a path containing "=" stays whole
        // unless it starts with "--".
        const bool inlineValue = option.starts_with("--") && equals != std::string::npos;
        if (inlineValue) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        if (option != "--format" && option != "--size") {
            if (isOption(arguments[i]))
                throw UsageError("Unknown option \"" + arguments[i] + "\".");
            positional.push_back(arguments[i]);
            continue;
        }
        if (!inlineValue) {
            if (i + 1 == arguments.size()) throw UsageError(option + " needs a value.");
            // The next argument is taken whatever it looks like, and advancing i keeps it from
            // being read again as a path.
            value = arguments[++i];
        }
        if (option == "--format") {
            const auto format = pictureFormatNamed(value);
            if (!format)
                throw UsageError("Unknown picture format \"" + value + "\": bmp, png, svg or pdf.");
            request.format = *format;
        } else {
            request.size = pictureSizeNamed(value);
            // An empty size in the request means the charts' own sizes, so a bad value must throw
            // instead of passing as that.
            if (!request.size)
                throw UsageError("The size \"" + value + "\" is not WIDTHxHEIGHT with whole " +
                                 "numbers from 1 to " + std::to_string(kMaxPictureSide) + ".");
        }
    }
    if (positional.size() != 2) throw UsageError("Name a project and the folder for its pictures.");
    request.project = positional[0];
    request.outputFolder = positional[1];
    return request;
}

std::vector<std::string> graphMakingPictureNames(const GraphMakingRequest& request) {
    // Only the last extension goes: "run.v2.vsp" in "out" gives "run.v2" inside "out".
    const std::string chosen = (std::filesystem::path(request.outputFolder) /
                                std::filesystem::path(request.project).stem())
                                   .string();
    std::vector<std::string> names;
    // makeGraphPictures pairs these names with kGraphMakingCharts by index, so the order must
    // match.
    for (PictureChart chart : kGraphMakingCharts)
        names.push_back(pictureFileName(chosen, chart, request.format));
    return names;
}

}  // namespace velkora
