// libFuzzer target: text through the measured-text guess and reader, and its cells through the
// time parser. It stops on a breach of two properties: the guess's options read the text
// without anything but a LoadError, and a date that parses shows as a text that parses back to
// the same time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/date_time_text.h"
#include "data/load_error.h"
#include "data/measured_text.h"
#include "data/text_file.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// A time read from text shows as a text that reads back as the same time.
void timeRoundTrip(std::string_view cell, std::string_view format) {
    const auto time = velkora::parseWrittenTime(cell, format);
    if (!time || !velkora::formatHasDate(format) || std::fabs(time->seconds) > 1e11) return;
    const std::string shown = velkora::timeText(time->seconds, true, 6);
    const auto back = velkora::parseWrittenTime(shown, "yyyy-MM-dd HH:mm:ss.f");
    check(back && std::fabs(back->seconds - time->seconds) < 1e-5,
          "a time shown does not read back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    try {
        text = velkora::decodeText(std::string(reinterpret_cast<const char*>(data), size), "f");
    } catch (const velkora::LoadError&) {
        return 0;
    }
    const velkora::MeasuredGuess guess = velkora::guessMeasuredLayout(text, size % 2 == 0);
    velkora::MeasuredOptions options = guess.options;
    options.timeZone = size % 3 == 0 ? "Europe/Berlin" : "";
    try {
        velkora::readMeasuredText(text, options, "fuzz.csv");
    } catch (const velkora::LoadError&) {
    }
    // Each line through every time form the guess knows, and the one it guessed.
    std::string_view rest = text;
    for (int lines = 0; lines < 8 && !rest.empty(); ++lines) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        for (const char* format : {"yyyy-MM-dd HH:mm:ss.f", "dd.MM.yyyy HH:mm", "MM/dd/yyyy",
                                   "yyyy", "HH:mm:ss.f", "unix-ns", "unix-s"})
            timeRoundTrip(line, format);
        if (!options.timeFormat.empty()) timeRoundTrip(line, options.timeFormat);
        velkora::guessTimeFormat({line}, line);
    }
    return 0;
}
