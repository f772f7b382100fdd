// libFuzzer target: the BIFF reader. An input that is not a compound file is put into one as its
// Workbook stream, so that the fuzzer's changes reach the records rather than the container;
// compound files (the real workbooks the corpus starts from) are read as they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/load_error.h"
#include "data/workbook_reader.h"
#include "tests/support/xls_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string bytes = input.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")
                                  ? std::string(input)
                                  : velkora::xls::compoundFile({{"Workbook", std::string(input)}});
    try {
        velkora::readWorkbookBytes(bytes, velkora::NumberFormat{}, "fuzz.xls");
    } catch (const velkora::LoadError&) {
    }
    return 0;
}
