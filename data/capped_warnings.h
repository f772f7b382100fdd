// Warnings of one kind as the converter reports them: the first few in full, then one line with
// the count of the rest, so that a column of ten thousand text cells gives four lines, not ten
// thousand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

class CappedWarnings {
  public:
    static constexpr std::size_t kShownInFull = 3;

    explicit CappedWarnings(std::vector<std::string>& out) : out_(out) {}

    // Counts one warning; message() makes its text, only while it is among the first few.
    template <class Message>
    void add(Message&& message) {
        if (count_++ < kShownInFull) out_.push_back(message());
    }

    // Adds summary(n) for the n warnings beyond the first few, if any, and starts counting anew.
    template <class Summary>
    void close(Summary&& summary) {
        if (count_ > kShownInFull) out_.push_back(summary(count_ - kShownInFull));
        count_ = 0;
    }

  private:
    std::vector<std::string>& out_;
    std::size_t count_ = 0;
};

// A count and the words that follow it in the number it takes: "1 field", "7 fields".
inline std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace velkora
