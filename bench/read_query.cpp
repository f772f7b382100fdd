// Reads a query from a database into a data base, as "Open from database" does, and prints
// how long it took, the rows and whether the server reduced them:
//   read_query CONNINFO QUERY_OR_TABLE [ROW_BOUND [TIME_COLUMN VALUE_COLUMN...]]
// With a time column, QUERY_OR_TABLE names a table and the range is the whole table.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "database/sql_source.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: read_query CONNINFO QUERY [ROW_BOUND [TIME_COLUMN VALUE...]]\n");
        return 2;
    }
    using namespace velkora::sql;
    ReadRequest request;
    ReadOptions options;
    options.timeoutSeconds = 3600;
    if (argc > 3) options.rowBound = std::stoll(argv[3]);
    if (argc > 4) {
        request.table = argv[2];
        request.timeColumn = argv[4];
        for (int i = 5; i < argc; ++i) request.valueColumns.emplace_back(argv[i]);
    } else {
        request.query = argv[2];
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        SqlSource source(parseConnection(argv[1]));
        const ReadResult result = source.read(request, options);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.3f s, %zu rows x %zu columns%s\n", seconds, result.db.dbRowCount - 1,
                    result.db.dbColCount, result.reduced ? " (reduced on the server)" : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "read_query: %s\n", e.what());
        return 1;
    }
    return 0;
}
