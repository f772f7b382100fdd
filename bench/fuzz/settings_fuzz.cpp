// libFuzzer target: the settings and the language files. The input is read as an INI file's
// values (one "name=value" a line) through the settings reader, and as a language file through
// the decoder and the assignment of its lines. A refused value throws SettingsError with a
// message of bounded length, and what the writer makes of a state read back without one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/load_error.h"
#include "data/text_file.h"
#include "settings/language_file.h"
#include "settings/options_settings.h"

namespace {

class MapStore : public velkora::SettingsStore {
  public:
    std::optional<std::string> value(std::string_view name) const override {
        for (const auto& [key, text] : values_)
            if (sameName(key, name)) return text;
        return {};
    }
    void setValue(std::string_view name, const std::string& text) override {
        values_[std::string(name)] = text;
    }

  private:
    static bool sameName(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    std::map<std::string, std::string> values_;
};

MapStore storeOf(std::string_view text) {
    MapStore store;
    velkora::LineSplitter lines(text);
    for (std::string_view line; lines.next(line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            store.setValue(line.substr(0, equals), std::string(line.substr(equals + 1)));
    }
    return store;
}

void settings(std::string_view text) {
    const MapStore store = storeOf(text);
    velkora::readEarlySettings(store);
    velkora::OptionsState state;
    try {
        velkora::readSettings(store, state, [](velkora::OptionsItem) {});
    } catch (const velkora::SettingsError& e) {
        // A message quotes a cut value: it never grows with the value.
        if (std::string_view(e.what()).size() > 1000) std::abort();
        return;
    }
    MapStore written;
    velkora::writeSettings(written, state);
    velkora::OptionsState back;  // what was written reads back (a throw here is a fault)
    velkora::readSettings(written, back, [](velkora::OptionsItem) {});
}

void languageFile(std::string bytes) {
    std::string text;
    try {
        text = velkora::decodeText(std::move(bytes), "fuzz.ln", {velkora::TextEncoding::Automatic,
                                                                 true});
    } catch (const velkora::LoadError&) {
        return;
    }
    std::vector<std::string> lines;
    velkora::LineSplitter splitter(text);
    for (std::string_view line; splitter.next(line);) lines.emplace_back(line);
    try {
        velkora::applyLanguageLines(lines, [](const velkora::TextTarget&, const std::string&) {});
    } catch (const velkora::LanguageFileError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    settings(bytes);
    languageFile(bytes);
    return 0;
}
