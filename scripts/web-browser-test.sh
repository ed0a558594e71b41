#!/usr/bin/env bash
# Runs the browser tests (tests/web) against a built site in headless Chromium: installs
# puppeteer-core from the committed lock file into WORK once, serves SITE on 127.0.0.1 from inside
# the tests. Exit status 77 (a skip) when chromium, node or npm is missing or npm cannot install.
#   scripts/web-browser-test.sh [SITE [WORK]]     (default build/web/site, build/web/browser-tests)
# PELMORA_WEB_LONG=1 runs the long variants; the screenshots land in WORK/shots.
# With --figures first it runs bench/web/figures.mjs instead, passing it the arguments after SITE.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
figures=0
if [ "${1:-}" = --figures ]; then figures=1; shift; fi
site=$(realpath "${1:-$here/build/web/site}")
work=$here/build/web/browser-tests
if [ "$figures" -eq 1 ]; then
  shift || true
else
  work=$(realpath -m "${2:-$work}")
fi
[ -f "$site/index.html" ] || { echo "web-browser-test.sh: no site at $site (build the web preset first)" >&2; exit 1; }
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || { echo "SKIP: chromium is not installed (apt-get install chromium)" >&2; exit 77; }
command -v node >/dev/null && command -v npm >/dev/null || { echo "SKIP: node and npm are needed" >&2; exit 77; }

mkdir -p "$work"
cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$here/tests/web/"*.mjs "$here/web/serve.mjs" \
  "$here/bench/web/figures.mjs" "$work/"
# The lock file pins every package with its checksum; npm ci refuses anything else.
if ! cmp -s "$work/package-lock.json" "$work/node_modules/.package-lock.json.installed" 2>/dev/null; then
  if ! (cd "$work" && timeout 300 npm ci --no-audit --no-fund --ignore-scripts >npm.log 2>&1); then
    echo "SKIP: npm could not install puppeteer-core:" >&2; tail -n 5 "$work/npm.log" >&2; exit 77
  fi
  cp "$work/package-lock.json" "$work/node_modules/.package-lock.json.installed"
fi
cd "$work"
if [ "$figures" -eq 1 ]; then
  PELMORA_SITE="$site" PELMORA_CHROMIUM="$chromium" exec node figures.mjs "$@"
fi
PELMORA_SITE="$site" PELMORA_CHROMIUM="$chromium" PELMORA_SHOTS="$work/shots" \
  timeout 1800 node --test --test-reporter=spec --test-concurrency=1 serve.test.mjs browser.test.mjs
