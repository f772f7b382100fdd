#include "settings/options_settings.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "data/number_format.h"
#include "data/utf8.h"

namespace velkora {

namespace {

struct BoxValue {
    std::string_view readName;
    std::string_view writeName;  // the phase legends are written with a capital L
    bool OptionsState::*member;
    OptionsItem item;
};

// The check boxes, in reading order: the first eight come before the line types, the last
// two (the companion charts) after them.
constexpr std::array<BoxValue, 10> kBoxes = {{
    {"ScreenForm", "ScreenForm", &OptionsState::managementWindow, OptionsItem::ManagementWindow},
    {"HT", "HT", &OptionsState::hideToolbar, OptionsItem::HideToolbar},
    {"GraphLegend", "GraphLegend", &OptionsState::scheduleLegend, OptionsItem::ScheduleLegend},
    {"Graph3D", "Graph3D", &OptionsState::schedule3D, OptionsItem::Schedule3D},
    {"PPlegend", "PPLegend", &OptionsState::phaseLegend, OptionsItem::PhaseLegend},
    {"PPPlegend", "PPPLegend", &OptionsState::pseudoPhaseLegend, OptionsItem::PseudoPhaseLegend},
    {"5GRGraphsProperties", "5GRGraphsProperties", &OptionsState::scheduleProperties,
     OptionsItem::ScheduleProperties},
    {"5GRTimeShow", "5GRTimeShow", &OptionsState::showTime, OptionsItem::ShowTime},
    {"PP2GS", "PP2GS", &OptionsState::phaseCompanion, OptionsItem::PhaseCompanion},
    {"PPP2GS", "PPP2GS", &OptionsState::pseudoPhaseCompanion, OptionsItem::PseudoPhaseCompanion},
}};
constexpr std::size_t kBoxesBeforeLineTypes = 8;
// Written: every box but ScreenForm in reading order, then ScreenForm.
constexpr std::array<std::size_t, 10> kBoxWriteOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

struct PairValue {
    std::string_view thinName;
    std::string_view fatName;
    LineType OptionsState::*member;
    OptionsItem item;
};

constexpr std::array<PairValue, 4> kPairs = {{
    {"GraphLineTypeThin", "GraphLineTypeFat", &OptionsState::scheduleLine,
     OptionsItem::ScheduleLine},
    {"PPLineTypeThin", "PPLineTypeFat", &OptionsState::phaseLine, OptionsItem::PhaseLine},
    {"PPPLineTypeThin", "PPPLineTypeFat", &OptionsState::pseudoPhaseLine,
     OptionsItem::PseudoPhaseLine},
    {"5GraphsLineTypeThin", "5GraphsLineTypeFat", &OptionsState::fiveLine, OptionsItem::FiveLine},
}};

// The values of each view's scales, in the order they are read and written after the
// encoding; the names start as the view's designed values do.
struct ScalesValues {
    ScaledView view;
    std::string_view scalesName;
    std::string_view normalisationName;
    std::string_view equalUnitsName;  // empty: the view has no "1:1"
};

constexpr std::array<ScalesValues, kScaledViews> kScalesValues = {{
    {ScaledView::Schedule, "GraphScales", "GraphNormalisation", ""},
    {ScaledView::Phase, "PPScales", "PPNormalisation", "PPEqualUnits"},
    {ScaledView::PseudoPhase, "PPPScales", "PPPNormalisation", "PPPEqualUnits"},
    {ScaledView::Five, "5GraphsScales", "5GraphsNormalisation", ""},
}};

// The start of a value for a message: NUL bytes shown as "\0", at most kQuotedSettingBytes.
std::string quotedValue(const std::string& text) {
    std::string visible;
    for (const char c : text.substr(0, kQuotedSettingBytes + 1)) {
        if (c == '\0')
            visible += "\\0";
        else
            visible += c;
    }
    return "\"" + shortenedUtf8(visible, kQuotedSettingBytes) + "\"";
}

std::string describe(std::string_view name, SettingsError::Problem problem,
                     const std::string& text) {
    std::string quoted(1, '"');
    quoted.append(name).push_back('"');
    switch (problem) {
        case SettingsError::Problem::Missing:
            return "The setting " + quoted + " is missing from the settings file.";
        case SettingsError::Problem::NotInteger:
            return "The setting " + quoted + " holds " + quotedValue(text) +
                   ", which is not a whole number (0 for off, 1 for on).";
        case SettingsError::Problem::UnknownEncoding:
            return "The setting " + quoted + " holds " + quotedValue(text) +
                   ", which is none of Automatic, UTF-8, Windows-1251, Windows-1252, KOI8-R, "
                   "CP866.";
        case SettingsError::Problem::UnknownNormalisation:
            return "The setting " + quoted + " holds " + quotedValue(text) +
                   ", which is none of Magnitude, Range, Measured.";
        case SettingsError::Problem::NotSampleCount:
            return "The setting " + quoted + " holds " + quotedValue(text) +
                   ", which is not a number of samples (0 for all points, or a whole number up "
                   "to 2147483647).";
        case SettingsError::Problem::TooLong:
            return "The setting " + quoted + " holds " + std::to_string(text.size()) +
                   " bytes, more than any setting can (" + std::to_string(kMaxSettingBytes) +
                   "): " + quotedValue(text) + ".";
    }
    return quoted;
}

// The stored text of name, refused when it is longer than any real value.
std::optional<std::string> boundedValue(const SettingsStore& store, std::string_view name) {
    std::optional<std::string> text = store.value(name);
    if (text && text->size() > kMaxSettingBytes)
        throw SettingsError(std::string(name), SettingsError::Problem::TooLong, *text);
    return text;
}

bool readBoolean(const SettingsStore& store, std::string_view name) {
    const std::optional<std::string> text = boundedValue(store, name);
    if (!text) throw SettingsError(std::string(name), SettingsError::Problem::Missing);
    const std::optional<bool> value = storedBoolean(*text);
    if (!value) throw SettingsError(std::string(name), SettingsError::Problem::NotInteger, *text);
    return *value;
}

// A value beyond the designed ones: missing gives `missing`, as a file of an older version
// holds none.
bool readOptionalBoolean(const SettingsStore& store, std::string_view name, bool missing) {
    const std::optional<std::string> text = boundedValue(store, name);
    if (!text) return missing;
    const std::optional<bool> value = storedBoolean(*text);
    if (!value) throw SettingsError(std::string(name), SettingsError::Problem::NotInteger, *text);
    return *value;
}

void readScales(const SettingsStore& store, OptionsState& state,
                const std::function<void(OptionsItem)>& applied) {
    for (const ScalesValues& v : kScalesValues) {
        ViewScales& scales = state.of(v.view);
        const ViewScales designed = designedScales(v.view);
        const OptionsItem item = scalesItem(v.view);
        scales.scales = readOptionalBoolean(store, v.scalesName, designed.scales);
        applied(item);
        scales.normalisation = designed.normalisation;
        if (const auto name = boundedValue(store, v.normalisationName)) {
            const auto normalisation = normalisationNamed(trimBlanks(*name));
            if (!normalisation)
                throw SettingsError(std::string(v.normalisationName),
                                    SettingsError::Problem::UnknownNormalisation, *name);
            scales.normalisation = *normalisation;
        }
        applied(item);
        if (v.equalUnitsName.empty()) continue;
        scales.equalUnits = readOptionalBoolean(store, v.equalUnitsName, designed.equalUnits);
        applied(item);
    }
}

// Setting one radio button of a pair: checking selects it, unchecking clears it only when it
// was the selected one.
LineType setRadio(LineType current, LineType radio, bool checked) {
    if (checked) return radio;
    return current == radio ? LineType::Neither : current;
}

std::string booleanText(bool value) { return value ? "1" : "0"; }

}  // namespace

ViewScales designedScales(ScaledView view) {
    ViewScales s;
    if (view == ScaledView::Five) s.normalisation = Normalisation::Range;
    return s;
}

OptionsItem scalesItem(ScaledView view) {
    return static_cast<OptionsItem>(static_cast<int>(OptionsItem::ScheduleScales) +
                                    static_cast<int>(view));
}

SettingsError::SettingsError(std::string valueName, Problem problem, const std::string& text)
    : std::runtime_error(describe(valueName, problem, text)),
      valueName_(std::move(valueName)),
      problem_(problem) {}

std::optional<bool> storedBoolean(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    if (value < INT32_MIN || value > UINT32_MAX) return {};
    return value != 0;
}

void readSettings(const SettingsStore& store, OptionsState& state,
                  const std::function<void(OptionsItem)>& applied) {
    state.language = boundedValue(store, kLanguagesValue).value_or("");
    applied(OptionsItem::Language);

    auto readBox = [&](const BoxValue& box) {
        state.*box.member = readBoolean(store, box.readName);
        applied(box.item);
    };
    for (std::size_t i = 0; i < kBoxesBeforeLineTypes; ++i) readBox(kBoxes[i]);
    for (const PairValue& pair : kPairs) {
        LineType& line = state.*pair.member;
        line = setRadio(line, LineType::Thin, readBoolean(store, pair.thinName));
        applied(pair.item);
        line = setRadio(line, LineType::Fat, readBoolean(store, pair.fatName));
        applied(pair.item);
    }
    for (std::size_t i = kBoxesBeforeLineTypes; i < kBoxes.size(); ++i) readBox(kBoxes[i]);

    if (const auto name = boundedValue(store, kOldTextEncodingValue)) {
        const auto encoding = encodingNamed(*name);
        if (!encoding)
            throw SettingsError(std::string(kOldTextEncodingValue),
                                SettingsError::Problem::UnknownEncoding, *name);
        state.oldTextEncoding = *encoding;
    }
    applied(OptionsItem::OldTextEncoding);
    readScales(store, state, applied);

    if (const auto text = boundedValue(store, kTrailValue)) {
        const std::string_view digits = trimBlanks(*text);
        int samples = -1;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), samples);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            samples < 0)
            throw SettingsError(std::string(kTrailValue), SettingsError::Problem::NotSampleCount,
                                *text);
        state.trail = samples;
    }
    applied(OptionsItem::Trail);
}

EarlySettings readEarlySettings(const SettingsStore& store) {
    EarlySettings early;
    // A value too long to be real gives its default here; reading the settings refuses it.
    auto value = [&store](std::string_view name) {
        std::optional<std::string> text = store.value(name);
        return text && text->size() <= kMaxSettingBytes ? text : std::nullopt;
    };
    early.language = value(kLanguagesValue).value_or("");
    if (const auto name = value(kOldTextEncodingValue))
        early.oldTextEncoding = encodingNamed(*name).value_or(TextEncoding::Automatic);
    return early;
}

void writeSettings(SettingsStore& store, const OptionsState& state) {
    for (std::size_t i : kBoxWriteOrder)
        store.setValue(kBoxes[i].writeName, booleanText(state.*kBoxes[i].member));
    for (const PairValue& pair : kPairs) {
        const bool thin = state.*pair.member == LineType::Thin;
        store.setValue(pair.thinName, booleanText(thin));
        store.setValue(pair.fatName, booleanText(!thin));
    }
    store.setValue(kOldTextEncodingValue, encodingName(state.oldTextEncoding));
    for (const ScalesValues& v : kScalesValues) {
        const ViewScales& scales = state.of(v.view);
        store.setValue(v.scalesName, booleanText(scales.scales));
        store.setValue(v.normalisationName, std::string(normalisationName(scales.normalisation)));
        if (!v.equalUnitsName.empty())
            store.setValue(v.equalUnitsName, booleanText(scales.equalUnits));
    }
    store.setValue(kTrailValue, std::to_string(state.trail));
}

void writeLanguage(SettingsStore& store, const std::string& language) {
    store.setValue(kLanguagesValue, language);
}

std::vector<std::string> storedValueOrder() {
    struct NameRecorder final : SettingsStore {
        std::optional<std::string> value(std::string_view) const override { return {}; }
        void setValue(std::string_view name, const std::string&) override {
            names.emplace_back(name);
        }
        std::vector<std::string> names;
    };
    NameRecorder recorder;
    writeLanguage(recorder, {});
    writeSettings(recorder, OptionsState{});
    for (std::string_view dialog : kRememberingDialogs) {
        recorder.names.push_back(std::string(dialog) + "Folder");
        recorder.names.push_back(std::string(dialog) + "Filter");
    }
    return recorder.names;
}

}  // namespace velkora
