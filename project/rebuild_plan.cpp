#include "project/rebuild_plan.h"

#include <algorithm>
#include <string>

namespace velkora {
namespace {

// The degrees the LSM up-downs offer.
constexpr int kMinDegree = 1;
constexpr int kMaxDegree = 10;

// A Schedule group's smoothing code: 1 No, 2 LSM, 3 Spline.
std::optional<Smoothing> scheduleSmoothing(int code) {
    switch (code) {
        case 1:
            return Smoothing::None;
        case 2:
            return Smoothing::Lsm;
        case 3:
            return Smoothing::Spline;
        default:
            return std::nullopt;
    }
}

// A portrait's smoothing code: 1 LSM, 2 Spline.
std::optional<Smoothing> portraitSmoothing(int code) {
    if (code == 1) return Smoothing::Lsm;
    if (code == 2) return Smoothing::Spline;
    return std::nullopt;
}

std::optional<int> lsmDegree(const std::optional<Smoothing>& smoothing, int line) {
    if (smoothing != Smoothing::Lsm) return std::nullopt;
    return std::clamp(line, kMinDegree, kMaxDegree);
}

ScheduleReplay scheduleGroup(const ProjectSlots& slots, std::size_t first) {
    ScheduleReplay r;
    r.column = slots[first];
    r.smoothing = scheduleSmoothing(slots[first + 1]);
    r.derivative = r.smoothing && *r.smoothing != Smoothing::None && slots[first + 2] == 1;
    r.degree = lsmDegree(r.smoothing, slots[first + 3]);
    return r;
}

PortraitReplay portrait(int columnX, int columnY, int smoothingCode, int degree) {
    PortraitReplay r;
    r.columnX = columnX;
    r.columnY = columnY;
    r.smoothing = portraitSmoothing(smoothingCode);
    r.degree = lsmDegree(r.smoothing, degree);
    return r;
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

ScheduleChoice replayed(ScheduleChoice current, const ScheduleReplay& replay) {
    current.column = replay.column;
    if (replay.smoothing) current.smoothing = *replay.smoothing;
    current.derivative = replay.derivative;
    if (replay.degree) {
        current.degree = *replay.degree;
        current.degreeLabel = std::to_string(*replay.degree);
    }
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
    return current;
}

}  // namespace velkora
