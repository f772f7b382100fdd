// libFuzzer target: the project reader, the plan of the rebuild, and the writer on what was
// read. A project read back from what the writer made of it has the same slots, and, where the
// writer calls the table safe, the same cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/load_error.h"
#include "data/text_file.h"
#include "project/project_file.h"
#include "project/rebuild_plan.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

velkora::PortraitRecord portrait(const velkora::ProjectSlots& slots, std::size_t first,
                                 bool pseudo) {
    velkora::PortraitRecord r;
    r.built = slots[first] != -1 || slots[first + 1] != -1 || slots[first + 2] != -1 ||
              (pseudo && slots[first + 3] != -1);
    r.columnX = slots[first];
    r.columnY = pseudo ? slots[first + 1] : 0;
    r.smoothing = slots[first + (pseudo ? 2 : 1)];
    r.degree = slots[first + (pseudo ? 3 : 2)];
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velkora::NumberFormat format{size % 2 ? ',' : '.'};
    velkora::ProjectFile project;
    try {
        project = velkora::readProject(
            velkora::decodeText(std::string(reinterpret_cast<const char*>(data), size), "f.vsp"),
            format, "f.vsp");
    } catch (const velkora::LoadError&) {
        return 0;
    }
    const velkora::RebuildPlan plan = velkora::rebuildPlan(project.slots);
    check(plan.schedule.size() <= velkora::kProjectGroups);
    for (const velkora::ScheduleReplay& group : plan.schedule) check(group.column >= 0);

    std::vector<std::string> record;
    for (std::size_t i = 0; i < velkora::kPhaseSlot; ++i)
        record.push_back(std::to_string(project.slots[i]));
    const velkora::PortraitRecord phase = portrait(project.slots, velkora::kPhaseSlot, false);
    const velkora::PortraitRecord pseudo = portrait(project.slots, velkora::kPseudoSlot, true);
    const velkora::DataBase& db = project.data;
    const velkora::ProjectText text = velkora::writeProject(
        {db.table, db.dbColCount, db.dbRowCount, record, phase, pseudo}, format);
    const velkora::ProjectFile back = velkora::readProject(text.content, format, "back.vsp");
    check(back.slots == project.slots);
    check(back.data.dbColCount == db.dbColCount && back.data.dbRowCount == db.dbRowCount);
    if (text.lossy) return 0;
    const velkora::DataTable& a = db.table;
    const velkora::DataTable& b = back.data.table;
    const std::size_t columns =
        std::min(db.dbColCount, std::max(a.storedColumnCount(), b.storedColumnCount()));
    for (std::size_t c = 0; c < columns; ++c) {
        const std::size_t rows =
            std::min(db.dbRowCount, std::max(a.storedRowCount(c), b.storedRowCount(c)));
        for (std::size_t r = 0; r < rows; ++r) check(a.cell(c, r) == b.cell(c, r));
    }
    return 0;
}
