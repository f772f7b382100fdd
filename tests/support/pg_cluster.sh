#!/usr/bin/env bash
# A throwaway PostgreSQL server for the database tests, reached only through a socket in its
# own folder (no TCP port is opened), with the fixture database "measurements".
#   pg_cluster.sh start DIR    stops any server left in DIR, makes a new one and fills it
#   pg_cluster.sh stop DIR     stops it and removes DIR
# Run as root, the server runs as the unprivileged "postgres" user, as PostgreSQL requires.
set -euo pipefail
command=${1:?usage: pg_cluster.sh start|stop DIR}
dir=${2:?usage: pg_cluster.sh start|stop DIR}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "pg_cluster.sh: PostgreSQL is not installed (Debian's postgresql)" >&2; exit 1; }
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

stop() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

case $command in
    stop) stop ;;
    start)
        stop
        mkdir -p "$dir"
        [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
        as_owner "$bin/initdb" -D "$dir/data" -U velkora --auth-local=trust -E UTF8 \
            --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
        # The role "guarded" must give a password, for the tests of a refused login.
        printf 'local all guarded scram-sha-256\nlocal all all trust\n' >"$dir/data/pg_hba.conf"
        as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
            -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off" \
            start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
        as_owner "$bin/psql" -h "$dir" -U velkora -d postgres -q -v ON_ERROR_STOP=1 \
            <"$(dirname "$0")/pg_fixture.sql" >/dev/null
        ;;
    *) echo "usage: pg_cluster.sh start|stop DIR" >&2; exit 2 ;;
esac
