#include "database/sql_text.h"
#include "database/source_record.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velkora::sql;

TEST(SqlText, IdentifiersAreQuotedWhateverTheyHold) {
    EXPECT_EQ(quoteIdentifier("Temp °C"), "\"Temp °C\"");
    EXPECT_EQ(quoteIdentifier("it's \"quoted\""), "\"it's \"\"quoted\"\"\"");
    EXPECT_EQ(quoteIdentifier("x\"; DROP TABLE t; --"), "\"x\"\"; DROP TABLE t; --\"");
    EXPECT_EQ(qualifiedName("odd \"schema\"", "t"), "\"odd \"\"schema\"\"\".\"t\"");
    EXPECT_EQ(qualifiedName("", "t"), "\"t\"");
    EXPECT_THROW(quoteIdentifier(std::string("a\0b", 3)), std::invalid_argument);
}

TEST(SqlText, OnlyOneSelectIsRead) {
    struct Case {
        const char* statement;
        const char* checked;  // nullptr: refused
    };
    for (const Case& c : {
             Case{"SELECT 1", "SELECT 1"},
             Case{"  select * from t ;  ", "select * from t"},
             Case{"-- a comment\n/* and another */ WITH a AS (SELECT 1) SELECT * FROM a;;",
                  "WITH a AS (SELECT 1) SELECT * FROM a"},
             Case{"SELECT ';' AS \"x;y\" -- ;\n", "SELECT ';' AS \"x;y\" -- ;"},
             Case{"VALUES (1), (2)", "VALUES (1), (2)"},
             Case{"SELECT 1; DROP TABLE t", nullptr},
             Case{"SELECT 1; -- done\n DELETE FROM t", nullptr},
             Case{"DELETE FROM t", nullptr},
             Case{"INSERT INTO t VALUES (1)", nullptr},
             Case{"/* SELECT */ UPDATE t SET x = 1", nullptr},
             Case{"   ", nullptr},
             Case{"SELECT 'unclosed", nullptr},
             Case{"SELECT 1 /* unclosed", nullptr},
         }) {
        if (c.checked == nullptr) {
            EXPECT_THROW(checkedQuery(c.statement), std::invalid_argument) << c.statement;
        } else {
            EXPECT_EQ(checkedQuery(c.statement), c.checked);
        }
    }
}

TEST(SqlText, QueriesBindTheRangeAndQuoteTheColumns) {
    ReadRequest r;
    r.schema = "s";
    r.table = "m\"t";
    r.timeColumn = "when";
    r.valueColumns = {"a b", "when", "c"};
    r.hasFrom = r.hasTo = true;
    r.rowLimit = 10;
    EXPECT_EQ(selectQuery(r, Dialect::PostgreSql),
              "SELECT \"when\", \"a b\", \"c\" FROM \"s\".\"m\"\"t\" WHERE \"when\" >= CAST($1 AS "
              "timestamptz) AND \"when\" <= CAST($2 AS timestamptz) ORDER BY \"when\" LIMIT 10");
    EXPECT_EQ(reductionQuery(r, Dialect::PostgreSql),
              "SELECT CAST(floor((extract(epoch FROM \"when\") - CAST($1 AS double precision)) / "
              "CAST($2 AS double precision)) AS bigint) AS bucket, count(*), min(\"a b\"), "
              "max(\"a b\"), min(\"c\"), max(\"c\") FROM \"s\".\"m\"\"t\" WHERE \"when\" >= "
              "CAST($3 AS timestamptz) AND \"when\" <= CAST($4 AS timestamptz) GROUP BY 1 ORDER BY "
              "1");
    // Literals quoted by the driver stand where the parameters would.
    const Literals literals{"'2024-01-01'", "'2024-02-01'"};
    EXPECT_EQ(selectQuery(r, Dialect::PostgreSql, &literals),
              "SELECT \"when\", \"a b\", \"c\" FROM \"s\".\"m\"\"t\" WHERE \"when\" >= "
              "CAST('2024-01-01' AS timestamptz) AND \"when\" <= CAST('2024-02-01' AS "
              "timestamptz) ORDER BY \"when\" LIMIT 10");
    EXPECT_EQ(countQuery(r, Dialect::PostgreSql, 2001),
              "SELECT count(*) FROM (SELECT 1 FROM \"s\".\"m\"\"t\" WHERE \"when\" >= CAST($1 "
              "AS timestamptz) AND \"when\" <= CAST($2 AS timestamptz) LIMIT 2001) AS counted");
    ReadRequest typed;
    typed.query = "SELECT x FROM t;";
    EXPECT_EQ(selectQuery(typed, Dialect::Sqlite),
              "SELECT * FROM (SELECT x FROM t\n) AS typed_query");
    typed.query = "SELECT 1; DELETE FROM t";
    EXPECT_THROW(selectQuery(typed, Dialect::Sqlite), std::invalid_argument);
}

TEST(SourceRecord, ASourceIsOneLineThatReadsBackAsItWas) {
    SourceRecord table;
    table.connection = "host='/tmp/pg' dbname='plant data'";
    table.request.schema = "odd \"schema\"";
    table.request.table = "Temp °C";
    table.request.timeColumn = "when";
    table.request.valueColumns = {"a=b", "100%", "x y"};
    table.request.hasFrom = true;
    table.request.from = "2024-01-01 00:00:00";
    table.request.rowLimit = 5000;
    SourceRecord typed;
    typed.connection = "sqlite:/data/m.sqlite";
    typed.request.query = "SELECT t,\r\n\tv -- a comment\nFROM m";
    typed.request.timeIsTimestamp = false;
    typed.request.timeColumn = "t";
    typed.request.hasTo = true;
    typed.request.to = "12.5";
    for (const SourceRecord& record : {table, typed}) {
        const std::string text = recordText(record);
        EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos) << text;
        EXPECT_EQ(readRecordText(text), record) << text;
    }
    EXPECT_EQ(
        recordText(typed),
        "connection=sqlite:/data/m.sqlite query=SELECT%20t,%0D%0A%09v%20--%20a%20comment%0AFROM%"
        "20m time=t timestamps=0 to=12.5");
    // Older or later texts: unknown keys are passed over; broken ones give nothing.
    EXPECT_EQ(readRecordText("connection=sqlite:/m later=1 query=SELECT%201")->request.query,
              "SELECT 1");
    for (const char* broken : {"", "query=SELECT%201", "connection=x query", "connection=x%2",
                               "connection=x%zz", "connection=x limit=ten", "connection=x limit=0"})
        EXPECT_FALSE(readRecordText(broken)) << broken;
}
