// libFuzzer target: compound-file bytes through the .xls reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/load_error.h"
#include "data/workbook_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input is taken as a compound file, so that the fuzzer does not spend its time on
    // the signature.
    std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (size >= 8) bytes.assign(reinterpret_cast<const char*>(data), size).replace(0, 8, bytes);
    try {
        velkora::readWorkbookBytes(bytes, velkora::NumberFormat{}, "fuzz.xls");
    } catch (const velkora::LoadError&) {
    }
    return 0;
}
