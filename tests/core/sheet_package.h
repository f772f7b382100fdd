// Workbooks of one worksheet whose used range is the whole sheet, written to files for the
// converter's tests and benchmark.
#pragma once

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "tests/core/xlsx_package.h"

namespace velkora {

// Writes a workbook at path whose only worksheet is <worksheet>worksheet</worksheet>.
inline void writeSheetPackage(const std::string& path, const std::string& worksheet) {
    std::ofstream out(path, std::ios::binary);
    out << test::packageOf(
        "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>",
        {{"rId1", {"worksheet", "worksheets/sheet1.xml"}}},
        {{"xl/worksheets/sheet1.xml", "<worksheet>" + worksheet + "</worksheet>"}});
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// Worksheets of one text cell at A1 whose used range reaches the sheet's last cell, XFD1048576,
// in each way a sheet can: a value there, a merged range, a formatted empty cell.
inline const std::map<std::string, std::string>& farCellSheets() {
    static const std::string a1 =
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>t</t></is></c></row>";
    static const std::map<std::string, std::string> sheets = {
        {"value", "<sheetData>" + a1 +
                      "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2.5</v></c></row></sheetData>"},
        {"mergedRange", "<sheetData>" + a1 +
                            "</sheetData><mergeCells count=\"1\"><mergeCell "
                            "ref=\"A1:XFD1048576\"/></mergeCells>"},
        {"formattedBlank",
         "<sheetData>" + a1 + "<row r=\"1048576\"><c r=\"XFD1048576\" s=\"1\"/></row></sheetData>"},
        {"a1Only", "<sheetData>" + a1 + "</sheetData>"}};
    return sheets;
}

}  // namespace velkora
