// libFuzzer target: text through the .vsdb and .txt readers and through the converter's
// delimited-text reader and .vsdb writer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/data_base.h"
#include "data/load_error.h"
#include "data/text_file.h"
#include "data/vsdb_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velkora::NumberFormat format{size % 2 ? ',' : '.'};
    try {
        const std::string text =
            velkora::decodeText(std::string(reinterpret_cast<const char*>(data), size), "f");
        try {
            velkora::readVsdb(text, format, "fuzz.vsdb");
        } catch (const velkora::LoadError&) {
        }
        try {
            velkora::readTextColumn(text, "fuzz.txt");
        } catch (const velkora::LoadError&) {
        }
        std::vector<std::string> warnings;
        const auto records = velkora::readDelimitedText(text, velkora::detectDelimiter(text));
        if (!records.empty())
            velkora::writeVsdb(velkora::tableFromRecords(records, warnings), format);
    } catch (const velkora::LoadError&) {
    }
    return 0;
}
