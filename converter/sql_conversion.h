// The converter's --sql: the result of a query written as a .vsdb data base.
#pragma once

#include <string>
#include <vector>

#include "data/data_base.h"
#include "data/number_format.h"

namespace velkora::converter {

// The table as a .vsdb can hold it: the columns whose every cell is a number or a gap, and of
// those the rows without a gap (a .vsdb cannot keep one at its row). What is left out is said
// in warnings: each other column by name, and how many rows.
DataBase numberColumnsWithoutGaps(const DataBase& db, const NumberFormat& format,
                                  std::vector<std::string>& warnings);

// Reads QUERY from CONNINFO ("sqlite:PATH", or a libpq connection string or URI) and writes
// it as a .vsdb to output. Returns the warnings; throws std::runtime_error with the server's
// or the file's message.
std::vector<std::string> convertQuery(const std::string& conninfo, const std::string& query,
                                      const std::string& output, const NumberFormat& format);

}  // namespace velkora::converter
