#include "data/workbook_reader.h"

#include <filesystem>

#include "data/load_error.h"

namespace velkora {

DataBase readWorkbook(const std::string& path, const NumberFormat&) {
    throw LoadError("Cannot open \"" + std::filesystem::path(path).filename().string() +
                    "\": reading workbooks is not available yet.");
}

}  // namespace velkora
