#include "data/workbook_reader.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "data/load_error.h"
#include "data/regular_file.h"
#include "data/xls_reader.h"
#include "data/xlsx_reader.h"

namespace velkora {
namespace {

// Larger files are not read into memory: no workbook of a sheet's extent comes near it.
constexpr std::uintmax_t kMaxWorkbookBytes = std::uintmax_t{1} << 30;

enum class Container { Zip, Xls, Other };

Container containerOf(std::string_view bytes) {
    if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) return Container::Zip;
    if (bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) ||
        startsWithBiffRecord(bytes))
        return Container::Xls;
    return Container::Other;
}

}  // namespace

bool startsLikeWorkbook(std::string_view head) { return containerOf(head) != Container::Other; }

namespace {

LoadError workbookError(const std::string& fileName, const std::string& problem) {
    return LoadError("\"" + fileName + "\" cannot be read as a workbook: " + problem + ".");
}

// What a file that is no workbook starts with, for the message.
std::string whatItStartsWith(std::string_view bytes) {
    if (bytes.empty()) return "it is empty";
    const std::string_view head = bytes.substr(0, 512);
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') return "it starts with binary data";
    }
    return "it starts with text";
}

// Runs read, turning its failures into a LoadError naming the file.
template <typename Read>
DataBase withFileName(const std::string& fileName, Read&& read) {
    try {
        return read();
    } catch (const LoadError&) {
        throw;
    } catch (const std::length_error& e) {
        throw workbookError(fileName, e.what());
    } catch (const std::bad_alloc&) {
        throw workbookError(fileName, "it is too large for the memory available");
    } catch (const std::runtime_error& e) {
        throw workbookError(fileName, e.what());
    }
}

DataBase readAny(std::string_view bytes, const NumberFormat& format, const std::string& fileName) {
    switch (containerOf(bytes)) {
        case Container::Zip:
            return withFileName(fileName, [&] { return readXlsx(bytes, format); });
        case Container::Xls:
            return withFileName(fileName, [&] { return readXls(bytes, format); });
        case Container::Other:
            break;
    }
    throw LoadError("\"" + fileName + "\" is not an Excel workbook: " + whatItStartsWith(bytes) +
                    ".");
}

bool startsWithZipSignature(const RegularFile& file) {
    char head[4] = {};
    const std::size_t got = file.readAt(0, head, sizeof head);
    return containerOf({head, got}) == Container::Zip;
}

}  // namespace

DataBase readWorkbook(const std::string& path, const NumberFormat& format) {
    const std::string fileName = std::filesystem::path(path).filename().string();
    const RegularFile file(path, fileName);
    if (file.size() > kMaxWorkbookBytes) throw workbookError(fileName, "it is larger than 1 GiB");
    // An .xlsx package is read part by part from the file; it may be large.
    if (startsWithZipSignature(file))
        return withFileName(fileName, [&] { return readXlsxFile(path, format); });
    // The bytes go into a buffer that is not filled with zeros first.
    const auto bytes =
        std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(file.size()));
    const std::size_t size = file.readAt(0, bytes.get(), static_cast<std::size_t>(file.size()));
    return readAny({bytes.get(), size}, format, fileName);
}

DataBase readWorkbookBytes(std::string_view bytes, const NumberFormat& format,
                           const std::string& fileName) {
    return readAny(bytes, format, fileName);
}

}  // namespace velkora
