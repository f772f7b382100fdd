// The persisted settings: the order in which the values are read and written, what a missing
// or mistyped value leaves, the Thin/Fat pairs, and the stored Booleans.

#include "settings/options_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

using velkora::LineType;
using velkora::OptionsItem;
using velkora::OptionsState;
using velkora::SettingsError;
using velkora::TextEncoding;

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A store in memory that records the names asked for and written, in order.
class MemoryStore : public velkora::SettingsStore {
  public:
    std::vector<std::pair<std::string, std::string>> values;
    mutable std::vector<std::string> asked;
    std::vector<std::string> written;

    std::optional<std::string> value(std::string_view name) const override {
        asked.emplace_back(name);
        for (const auto& [key, text] : values)
            if (sameName(key, name)) return text;
        return {};
    }
    void setValue(std::string_view name, const std::string& text) override {
        written.emplace_back(name);
        std::erase_if(values, [name](const auto& v) { return sameName(v.first, name); });
        values.emplace_back(name, text);
    }
    void set(const std::string& name, const std::string& text) {
        std::erase_if(values, [&name](const auto& v) { return sameName(v.first, name); });
        values.emplace_back(name, text);
    }
    void remove(const std::string& name) {
        std::erase_if(values, [&name](const auto& v) { return sameName(v.first, name); });
    }
};

// The names as the designed reader asks for them.
const std::vector<std::string> kReadingOrder = {"Languages",
                                                "ScreenForm",
                                                "HT",
                                                "GraphLegend",
                                                "Graph3D",
                                                "PPlegend",
                                                "PPPlegend",
                                                "5GRGraphsProperties",
                                                "5GRTimeShow",
                                                "GraphLineTypeThin",
                                                "GraphLineTypeFat",
                                                "PPLineTypeThin",
                                                "PPLineTypeFat",
                                                "PPPLineTypeThin",
                                                "PPPLineTypeFat",
                                                "5GraphsLineTypeThin",
                                                "5GraphsLineTypeFat",
                                                "PP2GS",
                                                "PPP2GS",
                                                "OldTextEncoding",
                                                "GraphScales",
                                                "GraphNormalisation",
                                                "PPScales",
                                                "PPNormalisation",
                                                "PPEqualUnits",
                                                "PPPScales",
                                                "PPPNormalisation",
                                                "PPPEqualUnits",
                                                "5GraphsScales",
                                                "5GraphsNormalisation",
                                                "Trail"};

// The names as the designed writer writes them.
const std::vector<std::string> kWritingOrder = {"HT",
                                                "GraphLegend",
                                                "Graph3D",
                                                "PPLegend",
                                                "PPPLegend",
                                                "5GRGraphsProperties",
                                                "5GRTimeShow",
                                                "PP2GS",
                                                "PPP2GS",
                                                "ScreenForm",
                                                "GraphLineTypeThin",
                                                "GraphLineTypeFat",
                                                "PPLineTypeThin",
                                                "PPLineTypeFat",
                                                "PPPLineTypeThin",
                                                "PPPLineTypeFat",
                                                "5GraphsLineTypeThin",
                                                "5GraphsLineTypeFat",
                                                "OldTextEncoding",
                                                "GraphScales",
                                                "GraphNormalisation",
                                                "PPScales",
                                                "PPNormalisation",
                                                "PPEqualUnits",
                                                "PPPScales",
                                                "PPPNormalisation",
                                                "PPPEqualUnits",
                                                "5GraphsScales",
                                                "5GraphsNormalisation",
                                                "Trail"};

// Every value stored, none at its design state.
MemoryStore everyValueChanged() {
    MemoryStore store;
    store.values = {{"Languages", "Rus"},
                    {"ScreenForm", "0"},
                    {"HT", "1"},
                    {"GraphLegend", "0"},
                    {"Graph3D", "1"},
                    {"PPLegend", "1"},
                    {"PPPLegend", "1"},
                    {"5GRGraphsProperties", "0"},
                    {"5GRTimeShow", "0"},
                    {"GraphLineTypeThin", "0"},
                    {"GraphLineTypeFat", "1"},
                    {"PPLineTypeThin", "0"},
                    {"PPLineTypeFat", "1"},
                    {"PPPLineTypeThin", "0"},
                    {"PPPLineTypeFat", "1"},
                    {"5GraphsLineTypeThin", "0"},
                    {"5GraphsLineTypeFat", "1"},
                    {"PP2GS", "1"},
                    {"PPP2GS", "1"},
                    {"OldTextEncoding", "KOI8-R"},
                    {"GraphScales", "1"},
                    {"GraphNormalisation", "Measured"},
                    {"PPScales", "1"},
                    {"PPNormalisation", "Range"},
                    {"PPEqualUnits", "1"},
                    {"PPPScales", "1"},
                    {"PPPNormalisation", "Measured"},
                    {"PPPEqualUnits", "1"},
                    {"5GraphsScales", "1"},
                    {"5GraphsNormalisation", "Magnitude"},
                    {"Trail", " 250 "}};
    return store;
}

OptionsState everyStateChanged() {
    OptionsState s;
    s.language = "Rus";
    s.managementWindow = false;
    s.hideToolbar = true;
    s.scheduleLegend = false;
    s.schedule3D = true;
    s.phaseLegend = true;
    s.pseudoPhaseLegend = true;
    s.scheduleProperties = false;
    s.showTime = false;
    s.scheduleLine = s.phaseLine = s.pseudoPhaseLine = s.fiveLine = LineType::Fat;
    s.phaseCompanion = s.pseudoPhaseCompanion = true;
    s.oldTextEncoding = TextEncoding::Koi8R;
    using velkora::Normalisation;
    s.scales = {{{true, Normalisation::Measured, false},
                 {true, Normalisation::Range, true},
                 {true, Normalisation::Measured, true},
                 {true, Normalisation::Magnitude, false}}};
    s.trail = 250;
    return s;
}

std::vector<OptionsItem> readRecording(const MemoryStore& store, OptionsState& state) {
    std::vector<OptionsItem> applied;
    velkora::readSettings(store, state, [&](OptionsItem item) { applied.push_back(item); });
    return applied;
}

}  // namespace

TEST(OptionsSettings, ReadsEveryValueInTheDesignedOrder) {
    const MemoryStore store = everyValueChanged();
    OptionsState state;
    const std::vector<OptionsItem> applied = readRecording(store, state);
    EXPECT_EQ(store.asked, kReadingOrder);
    EXPECT_EQ(state, everyStateChanged());
    using I = OptionsItem;
    EXPECT_EQ(applied, (std::vector<I>{I::Language,
                                       I::ManagementWindow,
                                       I::HideToolbar,
                                       I::ScheduleLegend,
                                       I::Schedule3D,
                                       I::PhaseLegend,
                                       I::PseudoPhaseLegend,
                                       I::ScheduleProperties,
                                       I::ShowTime,
                                       I::ScheduleLine,
                                       I::ScheduleLine,
                                       I::PhaseLine,
                                       I::PhaseLine,
                                       I::PseudoPhaseLine,
                                       I::PseudoPhaseLine,
                                       I::FiveLine,
                                       I::FiveLine,
                                       I::PhaseCompanion,
                                       I::PseudoPhaseCompanion,
                                       I::OldTextEncoding,
                                       I::ScheduleScales,
                                       I::ScheduleScales,
                                       I::PhaseScales,
                                       I::PhaseScales,
                                       I::PhaseScales,
                                       I::PseudoPhaseScales,
                                       I::PseudoPhaseScales,
                                       I::PseudoPhaseScales,
                                       I::FiveScales,
                                       I::FiveScales,
                                       I::Trail}));
}

TEST(OptionsSettings, WritesEveryValueButTheLanguageInTheDesignedOrder) {
    MemoryStore store;
    store.set("Languages", "Rus");
    OptionsState state = everyStateChanged();
    state.language = "Eng";  // the writer leaves the stored language alone
    velkora::writeSettings(store, state);
    EXPECT_EQ(store.written, kWritingOrder);
    EXPECT_EQ(store.value("Languages"), "Rus");

    // What it wrote reads back as it was.
    OptionsState back;
    readRecording(store, back);
    state.language = "Rus";
    EXPECT_EQ(back, state);
}

TEST(OptionsSettings, DesignStatesWriteAsDesigned) {
    MemoryStore store;
    velkora::writeSettings(store, OptionsState{});
    const std::map<std::string, std::string> expected = {{"HT", "0"},
                                                         {"GraphLegend", "1"},
                                                         {"Graph3D", "0"},
                                                         {"PPLegend", "0"},
                                                         {"PPPLegend", "0"},
                                                         {"5GRGraphsProperties", "1"},
                                                         {"5GRTimeShow", "1"},
                                                         {"PP2GS", "0"},
                                                         {"PPP2GS", "0"},
                                                         {"ScreenForm", "1"},
                                                         {"GraphLineTypeThin", "1"},
                                                         {"GraphLineTypeFat", "0"},
                                                         {"PPLineTypeThin", "1"},
                                                         {"PPLineTypeFat", "0"},
                                                         {"PPPLineTypeThin", "1"},
                                                         {"PPPLineTypeFat", "0"},
                                                         {"5GraphsLineTypeThin", "1"},
                                                         {"5GraphsLineTypeFat", "0"},
                                                         {"OldTextEncoding", "Automatic"},
                                                         {"GraphScales", "0"},
                                                         {"GraphNormalisation", "Magnitude"},
                                                         {"PPScales", "0"},
                                                         {"PPNormalisation", "Magnitude"},
                                                         {"PPEqualUnits", "0"},
                                                         {"PPPScales", "0"},
                                                         {"PPPNormalisation", "Magnitude"},
                                                         {"PPPEqualUnits", "0"},
                                                         {"5GraphsScales", "0"},
                                                         {"5GraphsNormalisation", "Range"},
                                                         {"Trail", "0"}};
    const std::map<std::string, std::string> written(store.values.begin(), store.values.end());
    EXPECT_EQ(written, expected);
}

// ---- The Thin / Fat pairs

struct PairCase {
    const char* name;
    LineType before;
    const char* thin;
    const char* fat;
    LineType after;
    const char* writtenThin;
    const char* writtenFat;
};

class LineTypePair : public testing::TestWithParam<PairCase> {};

TEST_P(LineTypePair, ThinIsSetBeforeFat) {
    const PairCase& c = GetParam();
    MemoryStore store = everyValueChanged();
    store.set("GraphLineTypeThin", c.thin);
    store.set("GraphLineTypeFat", c.fat);
    OptionsState state;
    state.scheduleLine = c.before;
    readRecording(store, state);
    EXPECT_EQ(state.scheduleLine, c.after);

    MemoryStore written;
    velkora::writeSettings(written, state);
    EXPECT_EQ(written.value("GraphLineTypeThin"), c.writtenThin);
    EXPECT_EQ(written.value("GraphLineTypeFat"), c.writtenFat);
}

INSTANTIATE_TEST_SUITE_P(
    OptionsSettings, LineTypePair,
    testing::Values(
        PairCase{"thin", LineType::Fat, "1", "0", LineType::Thin, "1", "0"},
        PairCase{"fat", LineType::Thin, "0", "1", LineType::Fat, "0", "1"},
        // Fat, read second, wins.
        PairCase{"bothTrue", LineType::Thin, "1", "1", LineType::Fat, "0", "1"},
        // Neither is checked; the writer then stores Thin false and Fat true.
        PairCase{"bothFalseFromThin", LineType::Thin, "0", "0", LineType::Neither, "0", "1"},
        PairCase{"bothFalseFromFat", LineType::Fat, "0", "0", LineType::Neither, "0", "1"}),
    [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

// ---- Values that cannot be used

TEST(OptionsSettings, AMissingBooleanStopsTheReadingThere) {
    MemoryStore store = everyValueChanged();
    store.remove("PPLineTypeFat");
    OptionsState state;
    std::vector<OptionsItem> applied;
    try {
        velkora::readSettings(store, state, [&](OptionsItem item) { applied.push_back(item); });
        FAIL() << "no error";
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.valueName(), "PPLineTypeFat");
        EXPECT_EQ(e.problem(), SettingsError::Problem::Missing);
        EXPECT_NE(std::string(e.what()).find("\"PPLineTypeFat\""), std::string::npos);
    }
    // Everything before it stays applied, the phase portrait's Thin value included; the rest
    // keeps its design state.
    EXPECT_EQ(applied.back(), OptionsItem::PhaseLine);
    EXPECT_TRUE(state.hideToolbar);
    EXPECT_EQ(state.scheduleLine, LineType::Fat);
    EXPECT_EQ(state.phaseLine, LineType::Neither);  // Thin false unchecked the design's Thin
    EXPECT_EQ(state.pseudoPhaseLine, LineType::Thin);
    EXPECT_FALSE(state.phaseCompanion);
    EXPECT_EQ(state.oldTextEncoding, TextEncoding::Automatic);
}

TEST(OptionsSettings, ABooleanThatIsNoIntegerStopsTheReadingThere) {
    for (const char* text : {"yes", "true", "1.0", ""}) {
        MemoryStore store = everyValueChanged();
        store.set("GraphLegend", text);
        OptionsState state;
        try {
            readRecording(store, state);
            FAIL() << text;
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.valueName(), "GraphLegend");
            EXPECT_EQ(e.problem(), SettingsError::Problem::NotInteger);
        }
        EXPECT_TRUE(state.hideToolbar) << text;     // read before it
        EXPECT_TRUE(state.scheduleLegend) << text;  // unchanged
        EXPECT_FALSE(state.schedule3D) << text;     // never read
    }
}

TEST(OptionsSettings, LanguageEncodingAndTrailMayBeMissing) {
    MemoryStore store = everyValueChanged();
    store.remove("Languages");
    store.remove("OldTextEncoding");
    store.remove("Trail");
    OptionsState state;
    state.language = "Rus";
    readRecording(store, state);
    EXPECT_EQ(state.language, "");
    EXPECT_EQ(state.oldTextEncoding, TextEncoding::Automatic);
    EXPECT_EQ(state.trail, 0);
}

// A trail is a whole number of samples; anything else is refused, last, with everything before
// it read.
TEST(OptionsSettings, ATrailThatIsNoSampleCountIsRefused) {
    for (const char* text : {"-5", "1.5", "many", "", "2147483648"}) {
        MemoryStore store = everyValueChanged();
        store.set("Trail", text);
        OptionsState state;
        try {
            readRecording(store, state);
            ADD_FAILURE() << text << " read without error";
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.valueName(), "Trail");
            EXPECT_EQ(e.problem(), SettingsError::Problem::NotSampleCount);
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(text) + "\""),
                      std::string::npos)
                << e.what();
        }
        OptionsState expected = everyStateChanged();
        expected.trail = 0;
        EXPECT_EQ(state, expected) << text;
    }
}

TEST(OptionsSettings, FilesWithoutScalesReadAsDesignedAndBadScalesStopTheReading) {
    MemoryStore old = everyValueChanged();
    for (const char* name : {"GraphScales", "GraphNormalisation", "PPScales", "PPNormalisation",
                             "PPEqualUnits", "PPPScales", "PPPNormalisation", "PPPEqualUnits",
                             "5GraphsScales", "5GraphsNormalisation"})
        old.remove(name);
    OptionsState state = everyStateChanged();
    readRecording(old, state);
    EXPECT_EQ(state.scales, OptionsState{}.scales);
    EXPECT_EQ(state.of(velkora::ScaledView::Five).normalisation, velkora::Normalisation::Range);

    struct Bad {
        const char* name;
        const char* text;
        SettingsError::Problem problem;
    };
    for (const Bad& bad : {Bad{"PPScales", "on", SettingsError::Problem::NotInteger},
                           Bad{"PPPNormalisation", "measured values",
                               SettingsError::Problem::UnknownNormalisation}}) {
        MemoryStore store = everyValueChanged();
        store.set(bad.name, bad.text);
        OptionsState read;
        try {
            readRecording(store, read);
            FAIL() << bad.name;
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.valueName(), bad.name);
            EXPECT_EQ(e.problem(), bad.problem);
            EXPECT_NE(std::string(e.what()).find(bad.text), std::string::npos);
        }
        EXPECT_TRUE(read.of(velkora::ScaledView::Schedule).scales) << "read before it";
        EXPECT_FALSE(read.of(velkora::ScaledView::Five).scales) << "never read";
    }
}

TEST(OptionsSettings, AnUnknownEncodingIsReportedAfterEverythingElse) {
    MemoryStore store = everyValueChanged();
    store.set("OldTextEncoding", "cp1251");
    OptionsState state;
    try {
        readRecording(store, state);
        FAIL() << "no error";
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.valueName(), "OldTextEncoding");
        EXPECT_NE(std::string(e.what()).find("cp1251"), std::string::npos);
    }
    OptionsState expected = everyStateChanged();
    expected.oldTextEncoding = TextEncoding::Automatic;
    expected.scales = OptionsState{}.scales;  // read after the encoding
    expected.trail = 0;
    EXPECT_EQ(state, expected);
}

// A message quotes at most 100 bytes of the value, NUL bytes shown and not ending it; a value
// longer than any real one is refused whatever it holds, also where it would otherwise do.
TEST(OptionsSettings, MessagesQuoteAShortStartOfTheValue) {
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    const std::string x100(100, 'x');
    const Case cases[] = {
        {"HT", std::string("yes\0no", 6), "\"yes\\0no\""},
        {"OldTextEncoding",
         std::string("cp\0"
                     "866",
                     6),
         "\"cp\\0866\", which is none"},
        {"HT", x100 + "y", "\"" + x100 + "...\""},
        {"OldTextEncoding", std::string(4096, 'z'), "\"" + std::string(100, 'z') + "...\""},
        {"OldTextEncoding", "UTF-8" + std::string(5000, ' '), "holds 5005 bytes"},
        {"Languages", std::string(4097, 'L'), "holds 4097 bytes, more than any setting can"},
    };
    for (const Case& c : cases) {
        MemoryStore store = everyValueChanged();
        store.set(c.name, c.text);
        OptionsState state;
        try {
            velkora::readSettings(store, state, [](OptionsItem) {});
            ADD_FAILURE() << c.name << " read without error";
        } catch (const SettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.quoted), std::string::npos) << message;
            EXPECT_LT(message.size(), 300u) << message;
        }
    }
}

TEST(OptionsSettings, EarlyReadingTakesLanguageAndEncodingOnly) {
    MemoryStore store;
    store.set("languages", "Rus");
    store.set("oldtextencoding", "cp866");
    store.set("HT", "not a number");
    velkora::EarlySettings early = velkora::readEarlySettings(store);
    EXPECT_EQ(early.language, "Rus");
    EXPECT_EQ(early.oldTextEncoding, TextEncoding::Cp866);
    EXPECT_EQ(store.asked, (std::vector<std::string>{"Languages", "OldTextEncoding"}));

    store.set("OldTextEncoding", "no such code page");
    early = velkora::readEarlySettings(store);
    EXPECT_EQ(early.oldTextEncoding, TextEncoding::Automatic);
}

TEST(OptionsSettings, StoredBooleansAreIntegersOf32Bits) {
    struct Case {
        const char* text;
        std::optional<bool> value;
    };
    const Case cases[] = {
        {"1", true},        {"0", false},        {" 7 ", true},        {"-1", true},
        {"+1", true},       {"00", false},       {"4294967295", true}, {"-2147483648", true},
        {"4294967296", {}}, {"-2147483649", {}}, {"1.0", {}},          {"0x1", {}},
        {"", {}},           {"   ", {}},         {"yes", {}},          {"1 1", {}}};
    for (const Case& c : cases) EXPECT_EQ(velkora::storedBoolean(c.text), c.value) << c.text;
}
