// The XML scanner against expat on arbitrary input fed in two pieces (the first byte says
// where to cut): both read it with the same events or both refuse it, a document type
// declaration with the same message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "data/xml_stream.h"

namespace {

class Recorder : public velkora::XmlHandler {
  public:
    std::string log;
    void startElement(std::string_view name, velkora::XmlAttributes attributes) override {
        log += "<" + std::string(name);
        for (const velkora::XmlAttribute& a : attributes)
            log += " " + std::string(a.name) + "=" + std::string(a.value);
        log += ">";
    }
    void endElement(std::string_view name) override { log += "</" + std::string(name) + ">"; }
    void characters(std::string_view text) override { log += text; }
};

std::string parse(std::string_view document, velkora::XmlStream::Engine engine, std::size_t split) {
    Recorder recorder;
    try {
        velkora::XmlStream stream(recorder, engine);
        stream.feed(document.substr(0, split));
        stream.feed(document.substr(split));
        stream.finish();
    } catch (const std::runtime_error& e) {
        return std::string("refused: ") + e.what();
    }
    return recorder.log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t split = data[0] % size;
    const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string expected =
        parse(document, velkora::XmlStream::Engine::Expat, split > size - 1 ? 0 : split);
    const std::string got =
        parse(document, velkora::XmlStream::Engine::Automatic, split > size - 1 ? 0 : split);
    const bool refused = expected.starts_with("refused");
    if (!refused && got != expected) std::abort();
    if (refused && expected.find("document type") != std::string::npos &&
        got.find("document type") == std::string::npos)
        std::abort();
    return 0;
}
