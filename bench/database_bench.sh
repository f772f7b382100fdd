#!/usr/bin/env bash
# Reading from a local PostgreSQL server, side by side in one run: 1,000,000 rows x 10 columns
# through psql's \copy to /dev/null (the floor), this program's reader and pandas.read_sql over
# psycopg2; 10,000,000 rows reduced on the server to 2,000,000 against the reduction query run
# by psql alone; then, with --large, a table of 100,000,000 rows reduced the same way.
#   bench/database_bench.sh BUILD_DIR [--large]
set -euo pipefail
build=${1:?usage: database_bench.sh BUILD_DIR [--large]}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d /tmp/velkora-pg-bench.XXXXXX)
[ "$(id -u)" -eq 0 ] && chown postgres "$dir"
trap '"$root/tests/support/pg_cluster.sh" stop "$dir"' EXIT
"$root/tests/support/pg_cluster.sh" start "$dir"
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
sql() { as_owner psql -h "$dir" -U velkora -d measurements -q -v ON_ERROR_STOP=1 "$@"; }
conninfo="host=$dir dbname=measurements user=velkora"

sql -c "CREATE TABLE wide AS SELECT timestamp '2024-01-01' + i * interval '1 ms' AS t,
        random() AS c1, random() AS c2, random() AS c3, random() AS c4, random() AS c5,
        random() AS c6, random() AS c7, random() AS c8, random() AS c9
        FROM generate_series(1, 1000000) AS i" -c "VACUUM ANALYZE wide"
query="SELECT * FROM wide"
best() {  # the best of three runs of a command, in seconds
    local b=1e9
    for _ in 1 2 3; do
        local s e
        s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N)
        b=$(echo "$b $s $e" | awk '{t = $3 - $2; print (t < $1 ? t : $1)}')
    done
    echo "$b"
}
floor=$(best sql -c "\\copy ($query) TO '/dev/null'")
ours=$(best "$build/bin/read_query" "$conninfo" "$query")
pandas=$(best /usr/bin/python3 -c "
import pandas, psycopg2
c = psycopg2.connect('$conninfo')
pandas.read_sql('$query', c)")
echo "1,000,000 x 10: psql \\copy ${floor} s, this reader ${ours} s, pandas.read_sql ${pandas} s"
awk -v f="$floor" -v o="$ours" -v p="$pandas" \
    'BEGIN { printf "  reader / floor = %.2f (target <= 1.5), pandas / reader = %.2f (target >= 3)\n", o / f, p / o }'

# The fixture's 10,000,000-row series reduced to 2,000,000 rows, against the same reduction
# query (1,000,000 buckets of each column's count, minimum and maximum) run by psql alone.
reduce10="SELECT CAST(floor((extract(epoch FROM t) - 1704067200) / (99999.99 / 1000000)) AS bigint),
          count(*), min(x), max(x), min(y), max(y) FROM long_series GROUP BY 1 ORDER BY 1"
floor=$(best sql -c "\\copy ($reduce10) TO '/dev/null'")
ours=$(best "$build/bin/read_query" "$conninfo" long_series 2000000 t x y)
echo "10,000,000 rows reduced: the server's query alone ${floor} s, this reader ${ours} s"
awk -v f="$floor" -v o="$ours" 'BEGIN { printf "  reader / query = %.2f (target <= 1.2)\n", o / f }'

if [ "${2:-}" = --large ]; then
    sql -c "CREATE UNLOGGED TABLE huge AS SELECT timestamp '2024-01-01' + i * interval '1 ms' AS t,
            sin(i / 1e5) AS x FROM generate_series(1, 100000000) AS i"
    reduce="SELECT floor((extract(epoch FROM t) - 1704067200) / 0.1)::bigint, count(*), min(x), max(x)
            FROM huge GROUP BY 1 ORDER BY 1"
    floor=$(best sql -c "\\copy ($reduce) TO '/dev/null'")
    ours=$(best "$build/bin/read_query" "$conninfo" huge 2000000 t x)
    echo "100,000,000 rows reduced: the server's query alone ${floor} s, read and shown ${ours} s"
fi
