// libFuzzer target: zip packages through the workbook reader. Other bytes are left to the xls
// and text targets, so that the time goes to the archive, the XML and the cells.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/load_error.h"
#include "data/workbook_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.starts_with(std::string_view("PK\x03\x04", 4))) return 0;
    try {
        velkora::readWorkbookBytes(bytes, velkora::NumberFormat{}, "fuzz.xlsx");
    } catch (const velkora::LoadError&) {
    }
    return 0;
}
