// libFuzzer target: the compound-file reader alone, every byte of the streams a workbook reader
// asks for read through the pieces that their chains give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const velkora::CompoundFile file(
            std::string_view(reinterpret_cast<const char*>(data), size));
        for (const char* name : {"Workbook", "Book", "EncryptedPackage"}) {
            const auto stream = file.rootStream(name);
            if (!stream) continue;
            if (stream->bytes.size() > stream->declaredSize || stream->declaredSize > size)
                __builtin_trap();  // a stream is never longer than it says or than the file
            std::string scratch;
            for (std::uint64_t at = 0; at < stream->bytes.size(); at += 1000)
                stream->bytes.read(at,
                                   static_cast<std::size_t>(
                                       std::min<std::uint64_t>(1000, stream->bytes.size() - at)),
                                   scratch);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
