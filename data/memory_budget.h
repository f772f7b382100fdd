// What reading one workbook may keep in memory: its strings, formats and cells, counted before
// they are stored. A small file can ask for a thousandfold its size (one long shared string
// named by every cell), so the limit follows the file's size, not what its records expand to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velkora {

class MemoryBudget {
  public:
    static constexpr std::uint64_t kMinimum = 200'000'000;
    static constexpr std::uint64_t kPerFileByte = 16;

    explicit MemoryBudget(std::uint64_t fileBytes)
        : limit_(std::max(kMinimum, kPerFileByte * fileBytes)) {}

    void charge(std::uint64_t bytes) {
        used_ += bytes;
        if (used_ > limit_)
            throw std::runtime_error("its cells and strings would take more than " +
                                     std::to_string(limit_ / 1'000'000) +
                                     " MB of memory, the most for a workbook of its size");
    }

  private:
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
};

}  // namespace velkora
