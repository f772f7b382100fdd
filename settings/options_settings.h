// The Options window's persisted settings without the toolkit: what each stored value holds,
// the order in which they are read at start-up and written at the end, and what reading does
// to the window's state, value by value. A store (the GUI's INI file, a test's map) supplies
// and keeps the values' texts; names are found there without regard to case.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_file.h"
#include "views/normalisation.h"

namespace velkora {

// Where the values are kept. Booleans are stored as integers ("1" and "0" when written).
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The text stored under name, whatever the case of either; nothing when it is missing.
    virtual std::optional<std::string> value(std::string_view name) const = 0;
    // Stores text under name, replacing a value whose name differs only in case.
    virtual void setValue(std::string_view name, const std::string& text) = 0;
};

// The selection of a "Thin" / "Fat" pair of radio buttons; Neither when the stored values
// left both unchecked.
enum class LineType { Thin, Fat, Neither };

// The views that show axis numbers ("Scales") and choose their normalisation.
enum class ScaledView : unsigned char { Schedule, Phase, PseudoPhase, Five };
inline constexpr std::size_t kScaledViews = 4;

// A view's scales as designed: no numbers, by magnitude, but the five stacked charts from each
// curve's range.
ViewScales designedScales(ScaledView view);

// The Options window's state, as designed at the start.
struct OptionsState {
    std::string language;  // LanguageName: "Eng", "Rus" or empty
    bool managementWindow = true;
    bool hideToolbar = false;
    bool scheduleLegend = true;
    bool schedule3D = false;
    bool phaseLegend = false;
    bool pseudoPhaseLegend = false;
    bool scheduleProperties = true;  // the 5 Schedules' label pairs
    bool showTime = true;
    LineType scheduleLine = LineType::Thin;
    LineType phaseLine = LineType::Thin;
    LineType pseudoPhaseLine = LineType::Thin;
    LineType fiveLine = LineType::Thin;
    bool phaseCompanion = false;  // "Show 2 schedules"
    bool pseudoPhaseCompanion = false;
    TextEncoding oldTextEncoding = TextEncoding::Automatic;
    std::array<ViewScales, kScaledViews> scales = {
        designedScales(ScaledView::Schedule), designedScales(ScaledView::Phase),
        designedScales(ScaledView::PseudoPhase), designedScales(ScaledView::Five)};
    int trail = 0;  // "Trail" of both portraits: the last N samples, 0 for all points

    ViewScales& of(ScaledView view) { return scales[static_cast<std::size_t>(view)]; }
    const ViewScales& of(ScaledView view) const { return scales[static_cast<std::size_t>(view)]; }

    friend bool operator==(const OptionsState&, const OptionsState&) = default;
};

// The part of the state one stored value sets: the reader reports each after setting it, so
// that the window shows it (and runs its effect) before the next value is read.
enum class OptionsItem {
    Language,
    ManagementWindow,
    HideToolbar,
    ScheduleLegend,
    Schedule3D,
    PhaseLegend,
    PseudoPhaseLegend,
    ScheduleProperties,
    ShowTime,
    ScheduleLine,
    PhaseLine,
    PseudoPhaseLine,
    FiveLine,
    PhaseCompanion,
    PseudoPhaseCompanion,
    OldTextEncoding,
    // A view's ViewScales: each of its values was read.
    ScheduleScales,
    PhaseScales,
    PseudoPhaseScales,
    FiveScales,
    Trail,
};
OptionsItem scalesItem(ScaledView view);

// The name under which the old texts' encoding is kept; read and written after the others.
inline constexpr std::string_view kOldTextEncodingValue = "OldTextEncoding";
inline constexpr std::string_view kLanguagesValue = "Languages";
// The portraits' trail, a whole number of samples (0 for all points); read and written last.
inline constexpr std::string_view kTrailValue = "Trail";
// A settings file larger than this is refused before it is read.
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
// No real value comes near this length; a longer one is refused as soon as it is read.
inline constexpr std::size_t kMaxSettingBytes = 4096;
// A message quotes at most this many bytes of a value.
inline constexpr std::size_t kQuotedSettingBytes = 100;

// A stored value that cannot be used: the reading stops there.
class SettingsError : public std::runtime_error {
  public:
    enum class Problem {
        Missing,
        NotInteger,
        UnknownEncoding,
        UnknownNormalisation,
        TooLong,
        NotSampleCount
    };
    SettingsError(std::string valueName, Problem problem, const std::string& text = {});
    const std::string& valueName() const { return valueName_; }
    Problem problem() const { return problem_; }

  private:
    std::string valueName_;
    Problem problem_;
};

// Reads the store into state in the designed order: Languages (missing gives ""), the
// Boolean values, then the old texts' encoding (missing gives Automatic), then each view's
// scales (missing values give the designed drawing, as older files hold none), then the trail
// (missing gives 0). After each value, applied(item) runs. A Boolean value that is missing or
// not an integer, an encoding name that is none of encodingName's, a trail that is not a whole
// number from 0 to 2147483647, or any value longer than kMaxSettingBytes throws SettingsError:
// what was read before it stays.
// A line type's Thin value is read before its Fat value, each acting as setting its radio
// button: true checks it (and unchecks the other), false only unchecks it.
void readSettings(const SettingsStore& store, OptionsState& state,
                  const std::function<void(OptionsItem)>& applied);

// What start-up needs before a command-line file is read: the language and the encoding of
// old texts. Never throws; a value that cannot be used gives its default.
struct EarlySettings {
    std::string language;
    TextEncoding oldTextEncoding = TextEncoding::Automatic;
};
EarlySettings readEarlySettings(const SettingsStore& store);

// Writes every value but Languages in the designed order, then the encoding, the views' scales
// and the trail. A line type's Thin value is whether Thin is checked, its Fat value the
// opposite.
void writeSettings(SettingsStore& store, const OptionsState& state);

// The language switch stores its choice at once.
void writeLanguage(SettingsStore& store, const std::string& language);

// The file dialogs that remember their last folder and filter in the settings file, under
// "<dialog>Folder" and "<dialog>Filter" (the filter counted from 1). These values are never
// required: a missing or unusable one leaves the dialog as it starts.
inline constexpr std::array<std::string_view, 4> kRememberingDialogs = {
    "OpenDialog1", "OpenDialog2", "SaveDialog1", "SaveDialog2"};

// The names of the stored values in the order a file keeps them: Languages, then the others
// as writeSettings writes them, then the dialogs' memories.
std::vector<std::string> storedValueOrder();

// A stored Boolean: an integer in 32 bits (signed or unsigned), blanks around it allowed;
// nonzero is true. Nothing when the text is not such an integer.
std::optional<bool> storedBoolean(std::string_view text);

}  // namespace velkora
