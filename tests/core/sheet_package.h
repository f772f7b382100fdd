// A workbook of one worksheet written by hand as a zip package, for sheets that libxlsxwriter
// cannot make cheaply (it fills a merged range cell by cell).
#pragma once

#include <zip.h>

#include <map>
#include <stdexcept>
#include <string>

namespace velkora {

// Writes a workbook at path whose only worksheet is <worksheet>worksheet</worksheet>.
inline void writeSheetPackage(const std::string& path, const std::string& worksheet) {
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::map<std::string, std::string> parts = {
        {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rels +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + rels +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + rels +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet>" + worksheet + "</worksheet>"}};
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) throw std::runtime_error("cannot create " + path);
    for (const auto& [name, text] : parts)
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, text.data(), text.size(), 0), 0);
    if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + path);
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
