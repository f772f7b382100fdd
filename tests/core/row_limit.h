// The table's row limit lowered for one test, so that a small file reaches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/data_table.h"

class LoweredRowLimit {
  public:
    static constexpr std::size_t kRows = 20'000;

    LoweredRowLimit() { velkora::DataTable::setMaxRows(kRows); }
    ~LoweredRowLimit() { velkora::DataTable::setMaxRows(0); }
    LoweredRowLimit(const LoweredRowLimit&) = delete;
    LoweredRowLimit& operator=(const LoweredRowLimit&) = delete;

    // How the messages name the memory the limit follows: "24 GB of memory".
    static std::string memoryText() {
        const double gib = static_cast<double>(velkora::DataTable::memoryBytes()) / (1 << 30);
        return std::to_string(static_cast<std::uint64_t>(gib + 0.5)) + " GB of memory";
    }
};
