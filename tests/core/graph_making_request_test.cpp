// Graph_making's command line and the names of the pictures it writes.
#include "graph_making/request.h"

#include <gtest/gtest.h>

#include <sstream>

using velkora::GraphMakingRequest;
using velkora::PictureFormat;
using velkora::PictureSize;

namespace {

// Splits on whitespace with no quoting, so an empty line gives no arguments at all, and an
// argument holding a blank can't be written in these tables.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

TEST(GraphMakingRequest, ReadsTheProjectTheFolderAndTheOptionsInAnyOrder) {
    struct Case {
        const char* line;
        GraphMakingRequest expected;
    };
    // Without options the format is Bmp and the size stays empty. A value may follow its option as
    // the next word or after "=", and "SVG" and "800X600" show that letter case doesn't matter
    // there.
    const Case cases[] = {
        {"p.vsp out", {"p.vsp", "out", PictureFormat::Bmp, std::nullopt}},
        {"--format png p.vsp out", {"p.vsp", "out", PictureFormat::Png, std::nullopt}},
        {"p.vsp out --format=SVG --size 640x480",
         {"p.vsp", "out", PictureFormat::Svg, PictureSize{640, 480}}},
        {"p.vsp --size=800X600 out --format pdf",
         {"p.vsp", "out", PictureFormat::Pdf, PictureSize{800, 600}}},
        {"p.vsp out --size 10000x1", {"p.vsp", "out", PictureFormat::Bmp, PictureSize{10000, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(velkora::parseGraphMakingArguments(words(c.line)), c.expected) << c.line;
}

TEST(GraphMakingRequest, RefusesWhatItCannotDoSayingWhat) {
    struct Case {
        const char* line;
        const char* said;
    };
    // The size rows mark the limits: 10001 is refused as a width where the test above accepts
    // 10000, and zero, a missing side, a fraction and a sign are refused too.
    const Case cases[] = {
        {"", "Name a project"},
        {"p.vsp", "Name a project"},
        {"p.vsp out extra", "Name a project"},
        {"p.vsp out --format jpg", "jpg"},
        {"p.vsp out --format", "needs a value"},
        {"p.vsp out --size 0x10", "0x10"},
        {"p.vsp out --size 10x", "10x"},
        {"p.vsp out --size 10001x10", "10001x10"},
        {"p.vsp out --size 12.5x10", "12.5x10"},
        {"p.vsp out --size -5x10", "-5x10"},
        {"p.vsp out --colour red", "--colour"},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE doesn't end the test, so one accepted line still lets the remaining rows
        // run.
        try {
            velkora::parseGraphMakingArguments(words(c.line));
            ADD_FAILURE() << c.line << ": accepted";
        } catch (const velkora::UsageError& e) {
            // Only a fragment is looked for, so a message can be reworded as long as it still
            // quotes the offending word.
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos)
                << c.line << ": " << e.what();
        }
    }
}

TEST(GraphMakingRequest, NamesThePicturesAsSaveToFileDoesAfterTheProject) {
    GraphMakingRequest request{"projects/run1.vsp", "out", PictureFormat::Png, std::nullopt};
    EXPECT_EQ(velkora::graphMakingPictureNames(request),
              (std::vector<std::string>{"out/run1.png", "out/run1-Phase portait.png",
                                        "out/run1-Pseudo-phase portait.png"}));
    // Only the last extension is dropped, so "run.v2.vsp" gives "run.v2", and the folder's
    // trailing slash is not doubled.
    request.project = "run.v2.vsp";
    request.outputFolder = "/tmp/a b/";
    request.format = PictureFormat::Bmp;
    EXPECT_EQ(velkora::graphMakingPictureNames(request).front(), "/tmp/a b/run.v2.bmp");
}
