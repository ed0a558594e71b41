#!/usr/bin/env bash
# The browser build's figures (sizes, time to the first frame, frame times, memory) in headless
# Chromium; a benchmark, not a test. Builds the web preset first unless --no-build is given.
#   scripts/web-figures.sh [--no-build] [--soak-minutes M] [--runs N] [--frames N]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --no-build ]; then
  shift
  site=build/web/site
else
  site=$(scripts/web-build.sh | tail -n 1)
fi
exec scripts/web-browser-test.sh --figures "$site" "$@"
