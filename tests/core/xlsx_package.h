// Workbook packages built part by part for the reader tests: zip archives made by libzip of
// XML parts written in the test.
#pragma once

#include <zip.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace velkora::test {

// Appends value as a little-endian field of the given width, as zip records hold numbers.
inline void putField(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The end record of an archive whose central directory of `entries` entries lies at offset.
inline std::string endRecord(std::size_t entries, std::size_t directorySize, std::size_t offset) {
    std::string out = "PK\x05\x06";
    putField(out, 0, 4);
    putField(out, entries, 2);
    putField(out, entries, 2);
    putField(out, directorySize, 4);
    putField(out, offset, 4);
    putField(out, 0, 2);
    return out;
}

// A zip archive of the given parts, compressed with method (ZIP_CM_DEFLATE by default).
inline std::string zipOf(const std::map<std::string, std::string>& parts,
                         zip_int32_t method = ZIP_CM_DEFLATE) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, text] : parts) {
        zip_source_t* part = zip_source_buffer(zip, text.data(), text.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), part, ZIP_FL_OVERWRITE);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0);
    }
    zip_close(zip);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

inline const std::string kRelsType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package whose workbook lists the sheets of sheetsXml (<sheet .../> elements) with the
// given relationships (id -> type suffix and target), plus further parts.
inline std::string packageOf(const std::string& sheetsXml,
                             const std::map<std::string, std::pair<std::string, std::string>>& rels,
                             std::map<std::string, std::string> parts) {
    parts["_rels/.rels"] = "<Relationships><Relationship Id=\"rId1\" Type=\"" + kRelsType +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    parts["xl/workbook.xml"] =
        "<workbook xmlns:r=\"" + kRelsType + "\"><sheets>" + sheetsXml + "</sheets></workbook>";
    std::string relsXml = "<Relationships>";
    for (const auto& [id, rel] : rels)
        relsXml += "<Relationship Id=\"" + id + "\" Type=\"" + kRelsType + "/" + rel.first +
                   "\" Target=\"" + rel.second + "\"/>";
    parts["xl/_rels/workbook.xml.rels"] = relsXml + "</Relationships>";
    return zipOf(parts);
}

// A package of one worksheet whose <sheetData> is the given XML.
inline std::string oneSheet(const std::string& sheetData, const std::string& sharedStrings = "",
                            const std::string& prolog = "") {
    std::map<std::string, std::pair<std::string, std::string>> rels = {
        {"rId1", {"worksheet", "worksheets/data.xml"}}};
    std::map<std::string, std::string> parts = {
        {"xl/worksheets/data.xml",
         prolog + "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}};
    if (!sharedStrings.empty()) {
        rels["rId2"] = {"sharedStrings", "sharedStrings.xml"};
        parts["xl/sharedStrings.xml"] = "<sst>" + sharedStrings + "</sst>";
    }
    return packageOf("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>", rels, parts);
}

}  // namespace velkora::test
