// libFuzzer target: workbook bytes (a zip package, or anything else) through the workbook reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/load_error.h"
#include "data/workbook_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        velkora::readWorkbookBytes(bytes, velkora::NumberFormat{}, "fuzz.xlsx");
    } catch (const velkora::LoadError&) {
    }
    return 0;
}
