#!/usr/bin/env bash
# Drives the report server's dashboard in headless Chromium (tests/server/browser/dashboard.mjs):
# starts pelmora-server on a throw-away file and a free port of 127.0.0.1, installs puppeteer-core
# from npm into WORK once, runs the script, stops the server. Exit status 77 (a skip to ctest)
# when chromium, node or npm is missing or the npm install cannot be done.
#   scripts/dashboard-browser.sh SERVER WORK [SCREENSHOT.png]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
server=$1 work=$2 shot=${3:-}
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || { echo "SKIP: chromium is not installed (apt-get install chromium)" >&2; exit 77; }
command -v node >/dev/null && command -v npm >/dev/null || { echo "SKIP: node and npm are needed" >&2; exit 77; }

mkdir -p "$work"
# The lock file pins every package with its checksum; npm ci refuses anything else.
cp "$here/tests/server/browser/package.json" "$here/tests/server/browser/package-lock.json" \
  "$here/tests/server/browser/dashboard.mjs" "$work/"
if [ ! -d "$work/node_modules/puppeteer-core" ]; then
  if ! (cd "$work" && timeout 240 npm ci --no-audit --no-fund --ignore-scripts >npm.log 2>&1); then
    echo "SKIP: npm could not install puppeteer-core:" >&2; tail -n 5 "$work/npm.log" >&2; exit 77
  fi
fi

dir=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
m1=$((10000 + RANDOM % 89999)); m2=$((10000 + RANDOM % 89999))
hash=$(printf '%s\n' "$password" | "$server" --hash-password)
cat > "$dir/server.json" <<JSON
{"port":0,"database":"$dir/reports.sqlite","markerValue1":"$m1","markerValue2":"$m2","passwordHash":"$hash",
 "requestsPerSecond":0}
JSON
"$server" --settings "$dir/server.json" >"$dir/out.txt" 2>"$dir/err.txt" &
pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$dir/out.txt")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "the server did not start:" >&2; cat "$dir/err.txt" >&2; exit 1; }
cd "$work"
timeout 120 node dashboard.mjs "http://127.0.0.1:$port/" "$password" "$m1" "$m2" "$chromium" "$shot"
