#!/usr/bin/env bash
# Long sessions in one process, on a release build.
#   scripts/soak.sh          the bot plays 20 catalogue levels headless (the form CI runs)
#   scripts/soak.sh --long   the bot plays 200 levels headless, then the window game plays 30 minutes
#                            of autoplay under Xvfb (PELMORA_WINDOW_SOAK_MINUTES sets another length)
# Fails when a level does not end or the resident memory grows past its bound after the warm-up;
# the window soak prints its frame times a minute at a time for the reader to judge.
set -euo pipefail
cd "$(dirname "$0")/.."
long=false
case "${1:-}" in
  "") ;;
  --long) long=true ;;
  *) echo "usage: scripts/soak.sh [--long]" >&2; exit 2 ;;
esac
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target pelmora_bench >/dev/null
bench=build/release/bench/pelmora_bench

if $long; then levels=200 every=20; else levels=20 every=5; fi
echo "== the bot plays ${levels} levels headless"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
PELMORA_SOAK_LEVELS=$levels PELMORA_SOAK_EVERY=$every "$bench" --benchmark_filter='^BM_AutoplaySoak' \
  2>/dev/null | tee "$log"
if ! grep -q '^soak: ok' "$log"; then
  echo "soak failed: see the lines above" >&2
  exit 1
fi

if $long; then
  minutes=${PELMORA_WINDOW_SOAK_MINUTES:-30}
  echo "== the window game plays ${minutes} minutes of autoplay"
  run=()
  [ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
  PELMORA_WINDOW_SOAK_MINUTES=$minutes "${run[@]}" "$bench" --benchmark_filter='^BM_WindowAutoplaySoak' \
    2>/dev/null | tee "$log"
  grep -q '^window soak:' "$log" || { echo "the window soak did not finish" >&2; exit 1; }
fi
