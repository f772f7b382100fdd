// Which constructions opening a project replays, in which order, and how each one sets the
// tab's controls before its "Construct" is pressed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "project/project_file.h"
#include "views/portrait.h"
#include "views/schedule_curve.h"

namespace velkora {

// One Schedule group. What it leaves unset keeps the tab's current setting: the smoothing for
// an unknown code, the degree unless the group is LSM or S-G, the window unless it is a local
// kind. The derivative box is always set.
struct ScheduleReplay {
    int column = 0;
    std::optional<Smoothing> smoothing;
    bool derivative = false;
    std::optional<int> degree;
    std::optional<int> window = std::nullopt;
    friend bool operator==(const ScheduleReplay&, const ScheduleReplay&) = default;
};

// One portrait construction; the same rule for what it leaves unset.
struct PortraitReplay {
    int columnX = 0;
    int columnY = 0;  // the Pseudo-phase portrait's Y column
    std::optional<Smoothing> smoothing;
    std::optional<int> degree;
    std::optional<int> window = std::nullopt;
    friend bool operator==(const PortraitReplay&, const PortraitReplay&) = default;
};

struct RebuildPlan {
    // The groups up to the first one with a negative column, in file order.
    std::vector<ScheduleReplay> schedule;
    // Nothing: no portrait is constructed, and its column selectors go to the second column.
    std::optional<PortraitReplay> phase;
    std::optional<PortraitReplay> pseudo;
    friend bool operator==(const RebuildPlan&, const RebuildPlan&) = default;
};

// The highest smoothing codes this version knows: a Schedule group's (6, the smoothing spline)
// and a portrait's (5). readProject refuses higher ones.
inline constexpr int kHighestScheduleSmoothingCode = 6;
inline constexpr int kHighestPortraitSmoothingCode = 5;

// The selector entry that a portrait the project does not construct is left on.
inline constexpr int kUnbuiltPortraitColumn = 1;

RebuildPlan rebuildPlan(const ProjectSlots& slots);

// Takes out of the plan each construction on a column that a table of columnCount columns
// lacks (a portrait recorded on an earlier data base, a hand-edited file), and says for each
// one which view and column it was. The rest of the plan is replayed as before.
std::vector<std::string> leaveOutMissingColumns(RebuildPlan& plan, std::size_t columnCount);

// The controls' construction once the replay has set them, starting from what they show now.
// A degree is kept within the up-down's range, and its label shows the degree fitted.
ScheduleChoice replayed(ScheduleChoice current, const ScheduleReplay& replay);
PortraitChoice replayed(PortraitChoice current, const PortraitReplay& replay);

}  // namespace velkora
