#include "project/rebuild_plan.h"

#include <algorithm>
#include <string>

#include "views/local_smoothing.h"

namespace velkora {
namespace {

// The degrees the LSM up-downs offer.
constexpr int kMinDegree = 1;
constexpr int kMaxDegree = 10;

// A Schedule group's smoothing code: 1 No, 2 LSM, 3 Spline, 4 S-G, 5 Mean, 6 smoothing spline.
std::optional<Smoothing> scheduleSmoothing(int code) {
    if (code < 1 || code > kHighestScheduleSmoothingCode) return std::nullopt;
    return static_cast<Smoothing>(code - 1);
}

// A portrait's smoothing code: the Schedule's less one (1 LSM ... 5 smoothing spline).
std::optional<Smoothing> portraitSmoothing(int code) {
    if (code < 1 || code > kHighestPortraitSmoothingCode) return std::nullopt;
    return static_cast<Smoothing>(code);
}

std::optional<int> lsmDegree(const std::optional<Smoothing>& smoothing, int line) {
    if (smoothing == Smoothing::SavitzkyGolay)
        return parameterFromCode(Smoothing::SavitzkyGolay, line).degree;
    if (smoothing != Smoothing::Lsm) return std::nullopt;
    return std::clamp(line, kMinDegree, kMaxDegree);
}

std::optional<int> localWindow(const std::optional<Smoothing>& smoothing, int line) {
    if (!smoothing || !isLocal(*smoothing)) return std::nullopt;
    return parameterFromCode(*smoothing, line).window;
}

ScheduleReplay scheduleGroup(const ProjectSlots& slots, std::size_t first) {
    ScheduleReplay r;
    r.column = slots[first];
    r.smoothing = scheduleSmoothing(slots[first + 1]);
    r.derivative = r.smoothing && *r.smoothing != Smoothing::None && slots[first + 2] == 1;
    r.degree = lsmDegree(r.smoothing, slots[first + 3]);
    r.window = localWindow(r.smoothing, slots[first + 3]);
    return r;
}

PortraitReplay portrait(int columnX, int columnY, int smoothingCode, int degree) {
    PortraitReplay r;
    r.columnX = columnX;
    r.columnY = columnY;
    r.smoothing = portraitSmoothing(smoothingCode);
    r.degree = lsmDegree(r.smoothing, degree);
    r.window = localWindow(r.smoothing, degree);
    return r;
}

std::string columnsText(const std::vector<int>& missing) {
    std::string text = missing.size() == 1 ? "column " : "columns ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) text += " and ";
        text += std::to_string(static_cast<long long>(missing[i]) + 1);
    }
    return text;
}

std::string columnCountText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " column" : " columns");
}

// The columns of `columns` beyond the table, in their order; nothing when all are there.
std::vector<int> beyond(std::initializer_list<int> columns, std::size_t columnCount) {
    std::vector<int> missing;
    for (int c : columns)
        if (c >= 0 && static_cast<std::size_t>(c) >= columnCount &&
            std::find(missing.begin(), missing.end(), c) == missing.end())
            missing.push_back(c);
    return missing;
}

// "Phase portrait: the project names column 3, but its table has 1 column. It is not drawn."
std::string missingMessage(const std::string& what, const std::vector<int>& missing,
                           std::size_t columnCount) {
    return what + ": the project names " + columnsText(missing) + ", but its table has " +
           columnCountText(columnCount) + ". It is not drawn.";
}

}  // namespace

RebuildPlan rebuildPlan(const ProjectSlots& slots) {
    RebuildPlan plan;
    for (std::size_t group = 0; group < kProjectGroups; ++group) {
        const std::size_t first = group * kProjectGroupLines;
        // A negative column ends the replay: the groups after it are not read.
        if (slots[first] < 0) break;
        plan.schedule.push_back(scheduleGroup(slots, first));
    }
    if (slots[kPhaseSlot] >= 0)
        plan.phase = portrait(slots[kPhaseSlot], 0, slots[kPhaseSlot + 1], slots[kPhaseSlot + 2]);
    if (slots[kPseudoSlot] >= 0 && slots[kPseudoSlot + 1] >= 0)
        plan.pseudo = portrait(slots[kPseudoSlot], slots[kPseudoSlot + 1], slots[kPseudoSlot + 2],
                               slots[kPseudoSlot + 3]);
    return plan;
}

std::vector<std::string> leaveOutMissingColumns(RebuildPlan& plan, std::size_t columnCount) {
    std::vector<std::string> messages;
    std::vector<ScheduleReplay> kept;
    for (std::size_t layer = 0; layer < plan.schedule.size(); ++layer) {
        const ScheduleReplay& group = plan.schedule[layer];
        const std::vector<int> missing = beyond({group.column}, columnCount);
        if (missing.empty()) {
            kept.push_back(group);
            continue;
        }
        messages.push_back(
            missingMessage("Schedule layer " + std::to_string(layer + 1), missing, columnCount));
    }
    plan.schedule = std::move(kept);
    if (plan.phase) {
        const std::vector<int> missing = beyond({plan.phase->columnX}, columnCount);
        if (!missing.empty()) {
            messages.push_back(missingMessage("Phase portrait", missing, columnCount));
            plan.phase.reset();
        }
    }
    if (plan.pseudo) {
        const std::vector<int> missing =
            beyond({plan.pseudo->columnX, plan.pseudo->columnY}, columnCount);
        if (!missing.empty()) {
            messages.push_back(missingMessage("Pseudo-phase portrait", missing, columnCount));
            plan.pseudo.reset();
        }
    }
    return messages;
}

ScheduleChoice replayed(ScheduleChoice current, const ScheduleReplay& replay) {
    current.column = replay.column;
    if (replay.smoothing) current.smoothing = *replay.smoothing;
    current.derivative = replay.derivative;
    if (replay.degree) {
        current.degree = *replay.degree;
        current.degreeLabel = std::to_string(*replay.degree);
    }
    if (replay.window) current.window = *replay.window;
    return current;
}

PortraitChoice replayed(PortraitChoice current, const PortraitReplay& replay) {
    current.columnX = replay.columnX;
    current.columnY = replay.columnY;
    if (replay.smoothing) current.smoothing = *replay.smoothing;
    if (replay.degree) {
        current.degree = *replay.degree;
        current.degreeLabel = std::to_string(*replay.degree);
    }
    if (replay.window) current.window = *replay.window;
    return current;
}

}  // namespace velkora
