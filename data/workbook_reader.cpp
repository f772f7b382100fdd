#include "data/workbook_reader.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/load_error.h"
#include "data/xls_reader.h"
#include "data/xlsx_reader.h"

namespace velkora {
namespace {

// Larger files are not read into memory: no workbook of a sheet's extent comes near it.
constexpr std::uintmax_t kMaxWorkbookBytes = std::uintmax_t{1} << 30;

enum class Container { Zip, Compound, BareWorksheet, Other };

Container containerOf(std::string_view bytes) {
    if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) return Container::Zip;
    if (bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        return Container::Compound;
    // Worksheets of Excel 2.x to 4.0 are a bare record stream starting with a BOF record.
    for (const char* bof : {"\x09\x00", "\x09\x02", "\x09\x04"})
        if (bytes.starts_with(std::string_view(bof, 2))) return Container::BareWorksheet;
    return Container::Other;
}

// A password-protected .xlsx is a compound file holding the encrypted zip package.
bool holdsEncryptedPackage(std::string_view bytes) {
    const std::u16string_view name = u"EncryptedPackage";
    const std::string_view utf16(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    return bytes.find(utf16) != std::string_view::npos;
}

LoadError workbookError(const std::string& fileName, const std::string& problem) {
    return LoadError("\"" + fileName + "\" cannot be read as a workbook: " + problem + ".");
}

// A file of the bytes for FreeXL, which reads only from a path; removed when done.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string_view bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkora-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) throw std::runtime_error("a temporary file cannot be created");
        path_ = pattern;
        const bool written =
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        if (!written) throw std::runtime_error("a temporary file cannot be written");
    }
    ~TemporaryFile() {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

DataBase readCompound(std::string_view bytes, const std::string* path, const NumberFormat& format) {
    if (holdsEncryptedPackage(bytes) || isEncryptedXls(bytes))
        throw std::runtime_error("it is protected by a password");
    if (path != nullptr) return readXls(*path, format);
    TemporaryFile file(bytes);
    return readXls(file.path(), format);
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

DataBase readAny(std::string_view bytes, const std::string* path, const NumberFormat& format,
                 const std::string& fileName) {
    return withFileName(fileName, [&] {
        switch (containerOf(bytes)) {
            case Container::Zip:
                return readXlsx(bytes, format);
            case Container::Compound:
                return readCompound(bytes, path, format);
            case Container::BareWorksheet:
                throw std::runtime_error(
                    "it is a worksheet of Excel 4.0 or older, a format that cannot be read");
            case Container::Other:
                break;
        }
        throw std::runtime_error(bytes.empty() ? "it is empty"
                                               : "it is neither an .xlsx nor an .xls workbook");
    });
}

// Opens the file for reading, after checking that it is a file of a workbook's size.
std::ifstream openWorkbookFile(const std::string& path, const std::string& fileName,
                               std::uintmax_t& size) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw LoadError("Cannot read \"" + fileName + "\": it is a folder.");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError("Cannot open \"" + fileName + "\": it cannot be read.");
    size = std::filesystem::file_size(path, error);
    if (error) throw LoadError("Cannot open \"" + fileName + "\": its size cannot be read.");
    if (size > kMaxWorkbookBytes) throw workbookError(fileName, "it is larger than 1 GiB");
    return in;
}

std::string readWholeFile(std::ifstream& in, std::uintmax_t size, const std::string& fileName) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw LoadError("Cannot read \"" + fileName + "\": the read failed.");
    return bytes;
}

bool startsWithZipSignature(std::ifstream& in) {
    char head[4] = {};
    in.read(head, sizeof head);
    const bool zip =
        in.gcount() == sizeof head && containerOf({head, sizeof head}) == Container::Zip;
    in.clear();
    in.seekg(0);
    return zip;
}

}  // namespace

DataBase readWorkbook(const std::string& path, const NumberFormat& format) {
    const std::string fileName = std::filesystem::path(path).filename().string();
    std::uintmax_t size = 0;
    std::ifstream in = openWorkbookFile(path, fileName, size);
    // An .xlsx package is read part by part from the file; it may be large.
    if (startsWithZipSignature(in))
        return withFileName(fileName, [&] { return readXlsxFile(path, format); });
    const std::string bytes = readWholeFile(in, size, fileName);
    return readAny(bytes, &path, format, fileName);
}

DataBase readWorkbookBytes(std::string_view bytes, const NumberFormat& format,
                           const std::string& fileName) {
    return readAny(bytes, nullptr, format, fileName);
}

}  // namespace velkora
