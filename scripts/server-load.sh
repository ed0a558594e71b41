#!/usr/bin/env bash
# Load on the report server over loopback: starts pelmora-server on a throw-away SQLite file and
# a free port, posts reports from 64 keep-alive connections and prints the figures.
#   scripts/server-load.sh [--reports N] [--kill] [--no-sync] [--pg]
# --pg runs it on a throw-away PostgreSQL cluster (scripts/pg-cluster.sh) in place of SQLite.
# --kill ends the server with SIGKILL mid-load, starts it again over the same file and compares
# the rows stored with the posts the loader saw acknowledged.
set -euo pipefail
cd "$(dirname "$0")/.."
args=("$@")
build=${BUILD_DIR:-build/release}
server="$build/src/server/pelmora-server"
loader="$build/src/server/pelmora_report_load"
reports=200000
kill_mid=0
sync=true
pg=0
while [ $# -gt 0 ]; do
  case "$1" in
    --reports) reports="$2"; shift 2 ;;
    --kill) kill_mid=1; shift ;;
    --no-sync) sync=false; shift ;;
    --pg) pg=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$server" ] && [ -x "$loader" ] || { echo "build first: cmake --build $build" >&2; exit 1; }
if [ "$pg" -eq 1 ] && [ -z "${PELMORA_TEST_PG_URL:-}" ]; then
  exec scripts/pg-cluster.sh "$0" "${args[@]}"
fi

dir=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# Markers and password made up for this run only.
m1=$((10000 + RANDOM % 89999)); m2=$((10000 + RANDOM % 89999))
hash=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n' | "$server" --hash-password)
database="$dir/reports.sqlite"
[ "$pg" -eq 1 ] && database="$PELMORA_TEST_PG_URL"
count_rows() {
  if [ "$pg" -eq 1 ]; then
    psql -Atq "$PELMORA_TEST_PG_URL" -c "SELECT count(*) FROM pelmora_game_playing"
  else
    "$loader" --count-only --db "$database" | sed -n 's/rows stored //p'
  fi
}
cat > "$dir/server.json" <<JSON
{"listen":"127.0.0.1","port":0,"database":"$database","markerValue1":"$m1","markerValue2":"$m2",
 "passwordHash":"$hash","threads":96,"requestsPerSecond":0,"batchMax":2000,"syncEveryCommit":$sync}
JSON

start_server() {
  "$server" --settings "$dir/server.json" > "$dir/out.txt" 2> "$dir/err.txt" &
  server_pid=$!
  for _ in $(seq 1 100); do
    port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$dir/out.txt")
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "the server did not start:" >&2; cat "$dir/err.txt" >&2; exit 1
}

start_server
store=SQLite; [ "$pg" -eq 1 ] && store=PostgreSQL
echo "nproc $(nproc); $store; $reports reports, 64 connections, syncEveryCommit $sync"
if [ "$kill_mid" -eq 0 ]; then
  "$loader" --port "$port" --connections 64 --reports "$reports" --marker1 "$m1" --marker2 "$m2"
  echo "rows stored $(count_rows)"
  exit 0
fi
"$loader" --port "$port" --connections 64 --reports "$reports" --marker1 "$m1" --marker2 "$m2" > "$dir/load.txt" &
loader_pid=$!
sleep 2
kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null || true
server_pid=""
wait "$loader_pid"
cat "$dir/load.txt"
start_server
kill "$server_pid"; wait "$server_pid" || true
server_pid=""
acked=$(sed -n 's/.*acknowledged \([0-9]*\).*/\1/p' "$dir/load.txt")
rows=$(count_rows)
echo "after kill -9 and restart: acknowledged $acked, rows stored $rows"
[ "$rows" -ge "$acked" ] || { echo "LOST $((acked - rows)) acknowledged reports" >&2; exit 1; }
echo "no acknowledged report lost"
