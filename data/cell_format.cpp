#include "data/cell_format.h"

#include <cmath>

#include "data/date_time_text.h"

namespace velkora {

void CellFormats::defineNumberFormat(std::uint64_t id, std::string_view code) {
    definedDateTime_[id] = isDateTimeFormatCode(code);
}

void CellFormats::addCellFormat(std::uint64_t numberFormatId) {
    cellFormatIds_.push_back(numberFormatId);
}

bool CellFormats::numberFormatShowsDateTime(std::uint64_t id) const {
    const auto defined = definedDateTime_.find(id);
    if (defined != definedDateTime_.end()) return defined->second;
    return builtIns_ && id < 1000 && isBuiltInDateTimeFormat(static_cast<int>(id));
}

bool CellFormats::showsDateTime(std::size_t cellFormat) const {
    return cellFormat < cellFormatIds_.size() &&
           numberFormatShowsDateTime(cellFormatIds_[cellFormat]);
}

std::vector<bool> CellFormats::dateTimeFlags() const {
    std::vector<bool> flags;
    flags.reserve(cellFormatIds_.size());
    for (const std::uint64_t id : cellFormatIds_) flags.push_back(numberFormatShowsDateTime(id));
    return flags;
}

void appendNumberCellText(double value, bool dateTime, bool date1904, const NumberFormat& format,
                          std::string& out) {
    // Not a number of the table: the text Excel shows for such a cell.
    if (!std::isfinite(value)) {
        out += "#NUM!";
        return;
    }
    if (dateTime) {
        if (auto date = dateSerialText(value, date1904, format)) {
            out += *date;
            return;
        }
    }
    appendFormatGeneral(value, format, out);
}

std::string numberCellText(double value, bool dateTime, bool date1904, const NumberFormat& format) {
    std::string out;
    appendNumberCellText(value, dateTime, date1904, format, out);
    return out;
}

}  // namespace velkora
