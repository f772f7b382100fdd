#include "data/data_base.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/load_error.h"
#include "data/measured_text.h"
#include "data/read_progress.h"
#include "data/text_file.h"
#include "data/text_limits.h"
#include "data/workbook_reader.h"

namespace velkora {

namespace {

// A text file read, then parsed, each stage reporting its share of the progress.
template <typename Parse>
DataBase readAndParse(const std::string& path, const TextDecoding& decoding, Parse parse) {
    SharedText text;
    {
        const ProgressStage reading(0, kTextReadShare);
        text = readSharedText(path, decoding);
    }
    const ProgressStage parsing(kTextReadShare, 1);
    return parse(text);
}

}  // namespace

std::optional<FileKind> fileKindOfName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view extension = fileName.substr(dot);
    struct Extension {
        std::string_view name;
        FileKind kind;
    };
    static constexpr Extension kExtensions[] = {
        {".xls", FileKind::Workbook},  {".XLS", FileKind::Workbook}, {".xlsx", FileKind::Workbook},
        {".XLSX", FileKind::Workbook}, {".vsdb", FileKind::Vsdb},    {".VSDB", FileKind::Vsdb},
        {".txt", FileKind::Text},      {".TXT", FileKind::Text},     {".vsp", FileKind::Project},
        {".VSP", FileKind::Project},   {".csv", FileKind::Measured}, {".CSV", FileKind::Measured},
        {".tsv", FileKind::Measured},  {".TSV", FileKind::Measured}, {".dat", FileKind::Measured},
        {".DAT", FileKind::Measured},  {".asc", FileKind::Measured}, {".ASC", FileKind::Measured}};
    for (const Extension& known : kExtensions)
        if (extension == known.name) return known.kind;
    return std::nullopt;
}

std::optional<DataBaseKind> dataBaseKindOf(FileKind kind) {
    switch (kind) {
        case FileKind::Workbook:
            return DataBaseKind::Workbook;
        case FileKind::Vsdb:
            return DataBaseKind::Vsdb;
        case FileKind::Text:
            return DataBaseKind::Text;
        case FileKind::Measured:
            return DataBaseKind::Measured;
        case FileKind::Project:
            break;
    }
    return std::nullopt;
}

FileKind fileKindOf(DataBaseKind kind) {
    switch (kind) {
        case DataBaseKind::Workbook:
            return FileKind::Workbook;
        case DataBaseKind::Vsdb:
            return FileKind::Vsdb;
        case DataBaseKind::Measured:
            return FileKind::Measured;
        case DataBaseKind::Text:
            break;
    }
    return FileKind::Text;
}

std::optional<DataBaseKind> kindForFilterIndex(int filterIndex) {
    switch (filterIndex) {
        case 1:
            return DataBaseKind::Workbook;
        case 2:
            return DataBaseKind::Vsdb;
        case 3:
            return DataBaseKind::Text;
        case 4:
            return DataBaseKind::Measured;
        default:
            return std::nullopt;
    }
}

int filterIndexForKind(DataBaseKind kind) {
    switch (kind) {
        case DataBaseKind::Workbook:
            return 1;
        case DataBaseKind::Vsdb:
            return 2;
        case DataBaseKind::Text:
            return 3;
        case DataBaseKind::Measured:
            return 4;
    }
    return 0;
}

DataBase readTextColumn(const SharedText& text, const std::string& fileName) {
    // The lines are counted and checked, with the converter's limits, before any is stored.
    std::size_t count = 0;
    std::string_view line;
    for (LineSplitter lines(text.text); lines.next(line); ++count) {
        if (line.size() > kMaxFieldBytes) throw unreadableText(fileName, lineTooLong(count + 1));
        if (count == DataTable::maxRows()) throw unreadableText(fileName, moreLinesThanRows());
    }
    if (count == 0) throw LoadError("\"" + fileName + "\" is empty: it has no lines to read.");
    DataBase db;
    db.dbColCount = 1;
    db.dbRowCount = count;
    db.table.setDisplaySize(1, count);
    DataTable::Column& column = db.table.storedColumn(0);
    column.shareLines(text, 0);
    column.reserve(count, 0);
    std::size_t stored = 0;
    for (LineSplitter lines(text.text); lines.next(line); ++stored) {
        if (stored % (1 << 16) == 0) readingAt(stored, count);
        column.appendLine(line);
    }
    return db;
}

namespace {

bool isWholeCount(std::string_view line) {
    line = trimBlanks(line);
    if (!line.empty() && line.front() == '+') line.remove_prefix(1);
    return !line.empty() &&
           std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<DataBaseKind> recognisedKind(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(4096, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    if (head.empty()) return std::nullopt;
    if (startsLikeWorkbook(head)) return DataBaseKind::Workbook;
    std::string_view text = head;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string_view columns, rows;
    LineSplitter lines(text);
    if (lines.next(columns) && lines.next(rows) && isWholeCount(columns) && isWholeCount(rows))
        return DataBaseKind::Vsdb;
    // Lines of several fields, as the measured-data import guesses them.
    try {
        const bool whole = head.size() < 4096;
        const MeasuredOptions options = guessMeasuredLayout(text, whole).options;
        if (readMeasuredText(text, options, "head").db.dbColCount >= 2)
            return DataBaseKind::Measured;
    } catch (const LoadError&) {
    }
    return std::nullopt;
}

DataBase loadDataBase(const std::string& path, DataBaseKind kind, const NumberFormat& format,
                      const TextDecoding& decoding) {
    const std::string name = std::filesystem::path(path).filename().string();
    try {
        switch (kind) {
            case DataBaseKind::Workbook:
                return readWorkbook(path, format);
            case DataBaseKind::Vsdb:
                return readAndParse(path, decoding, [&](const SharedText& text) {
                    return readVsdb(text, format, name);
                });
            case DataBaseKind::Text:
                return readAndParse(path, decoding, [&](const SharedText& text) {
                    return readTextColumn(text, name);
                });
            case DataBaseKind::Measured:
                return readMeasuredFile(path, guessedMeasuredOptions(path, decoding), decoding).db;
        }
    } catch (const std::length_error& e) {
        throw LoadError("\"" + name + "\" cannot be opened: " + e.what() + ".");
    } catch (const std::bad_alloc&) {
        throw LoadError("\"" + name + "\" is too large to open in the memory available.");
    }
    throw LoadError("Unknown data base kind.");
}

}  // namespace velkora
