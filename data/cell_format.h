// The text of a workbook's number cells, one set of rules for every workbook reader: which cell
// formats show dates and times (from the number formats the workbook defines and the built-in
// ones), and the text of a number under its cell format.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/number_format.h"

namespace velkora {

class CellFormats {
  public:
    // With builtIns false, a number format id means only a format the workbook defines: older
    // .xls workbooks number the formats they write in order and write every one they use.
    explicit CellFormats(bool builtIns = true) : builtIns_(builtIns) {}

    // A number format of the workbook's own, by its id.
    void defineNumberFormat(std::uint64_t id, std::string_view code);
    // The next cell format in the workbook's order, which shows number format id.
    void addCellFormat(std::uint64_t numberFormatId);

    // Whether the cell format of that index (in the workbook's order) shows a date or a time.
    bool showsDateTime(std::size_t cellFormat) const;
    // The same for every cell format, in order.
    std::vector<bool> dateTimeFlags() const;

  private:
    bool numberFormatShowsDateTime(std::uint64_t id) const;

    bool builtIns_;
    std::map<std::uint64_t, bool> definedDateTime_;
    std::vector<std::uint64_t> cellFormatIds_;
};

// The text of a number cell: the date or time it stands for, in the locale's short forms, when
// its cell format shows one and the value lies within the calendar; the general format with
// the user's separator otherwise.
std::string numberCellText(double value, bool dateTime, bool date1904, const NumberFormat& format);
// The same, appended to out.
void appendNumberCellText(double value, bool dateTime, bool date1904, const NumberFormat& format,
                          std::string& out);

}  // namespace velkora
