#!/usr/bin/env bash
# Runs a command against a throw-away PostgreSQL cluster: initdb into a temporary folder, start it
# on 127.0.0.1 at a free port, run the command with PELMORA_TEST_PG_URL set, then stop the cluster
# and remove it. The cluster runs as a non-root user (the "postgres" user when run as root).
# Exit status 77 (a skip to ctest) when PostgreSQL cannot be found or started.
#   scripts/pg-cluster.sh build/release/tests/server/pelmora_server_tests --gtest_filter='Pg*'
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

bin=""
for d in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && { bin=$d; break; }
done
[ -n "$bin" ] || { echo "SKIP: PostgreSQL (initdb, pg_ctl) is not installed" >&2; exit 77; }

as=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || { echo "SKIP: running as root and there is no postgres user to run the cluster" >&2; exit 77; }
  as=(runuser -u postgres --)
fi

dir=$(mktemp -d /tmp/pelmora-pg.XXXXXX)
chmod 755 "$dir"
[ ${#as[@]} -eq 0 ] || chown postgres "$dir"
started=0
cleanup() {
  if [ "$started" -eq 1 ]; then "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

if ! "${as[@]}" "$bin/initdb" -D "$dir/data" -U pelmora --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1; then
  echo "SKIP: initdb failed:" >&2; tail -5 "$dir/initdb.log" >&2; exit 77
fi
# A few tries at a random free port; another process may take one between the check and the start.
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 40000))
  ss -Hltn "sport = :$port" 2>/dev/null | grep -q . && continue
  if "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=on" start >/dev/null 2>&1; then
    started=1
    break
  fi
done
[ "$started" -eq 1 ] || { echo "SKIP: the PostgreSQL cluster did not start:" >&2; tail -5 "$dir/server.log" >&2; exit 77; }

export PELMORA_TEST_PG_URL="postgresql://pelmora@127.0.0.1:$port/postgres"
"$@"
