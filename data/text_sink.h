// A destination for text written piece by piece: a file, or a string in memory.
#pragma once

#include <string>
#include <string_view>

namespace velkora {

class TextSink {
  public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view text) = 0;
};

class StringSink final : public TextSink {
  public:
    void write(std::string_view piece) override { text.append(piece); }
    std::string text;
};

}  // namespace velkora
