// Numbers stored little-endian in files, read at a byte offset that the caller has checked to
// lie within the bytes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velkora {

template <typename T>
T littleEndian(std::string_view bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        auto* byte = reinterpret_cast<unsigned char*>(&value);
        std::reverse(byte, byte + sizeof value);
    }
    return value;
}

inline std::uint16_t le16(std::string_view bytes, std::size_t at) {
    return littleEndian<std::uint16_t>(bytes, at);
}

inline std::uint32_t le32(std::string_view bytes, std::size_t at) {
    return littleEndian<std::uint32_t>(bytes, at);
}

}  // namespace velkora
