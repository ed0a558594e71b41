#!/usr/bin/env bash
# Builds and runs the whole test suite, once in release and once with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer (float-cast-overflow and implicit-conversion included), then
# checks that the headless play script prints answers only.
#   scripts/test.sh [--full]   --full adds the suite once more under UBSan alone, with gcc's
#                              sanitizer build beside it
set -euo pipefail
cd "$(dirname "$0")/.."
full=0
case "${1:-}" in
  --full) full=1 ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--full]" >&2; exit 2 ;;
esac
scripts/install-deps.sh --tests
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" --timeout 600  # the asan preset sets ASAN_OPTIONS and UBSAN_OPTIONS
done
# Callers read the driver's answers from the play script's standard output, so nothing of the
# install or the build may land there.
echo "== scripts/play.sh --headless"
answers=$(printf '%s\n' '{"cmd":"step"}' '{"cmd":"quit"}' | scripts/play.sh --headless --seed 1 2>/dev/null)
if [ "$(printf '%s\n' "$answers" | grep -c '^{"ok":true')" -ne 2 ] || [ "$(printf '%s\n' "$answers" | wc -l)" -ne 2 ]; then
  echo "scripts/play.sh --headless printed more than its two answers:" >&2
  printf '%s\n' "$answers" >&2
  exit 1
fi
echo "two answers, nothing else"
# The bot's short soak: every level ends and the memory stays within its bound after the warm-up.
echo "== scripts/soak.sh"
scripts/soak.sh
# The threaded code under ThreadSanitizer: the audio thread and its mixer, the picture painter,
# curl's resolver thread and the loopback server's. Only those tests: the rest runs on one thread.
echo "== tsan (threaded tests)"
cmake --preset tsan >/dev/null
cmake --build build/tsan -j "$jobs" --target pelmora_audio_tests pelmora_http_tests pelmora_paint
ctest --preset tsan -j "$jobs" --timeout 600  # the preset picks those tests and sets TSAN_OPTIONS
# With --full, the whole suite once more under clang's UndefinedBehaviorSanitizer alone (no ASan
# to change the layout) and under gcc's ASan+UBSan; the presets set the options.
if [ "$full" = 1 ]; then
  for preset in ubsan-clang asan-gcc; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build "build/$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs" --timeout 600
  done
fi
# The browser build: the suite built with em++ under node, then the page in headless Chromium.
# Skipped, and said so, where emscripten cannot be installed (no root, no Debian archive).
echo "== web"
set +e
site=$(scripts/web-build.sh --tests | tail -n 1)
web_status=$?
set -e
if [ "$web_status" -eq 77 ]; then
  echo "== web: SKIPPED: emscripten is not installed and cannot be installed here"
elif [ "$web_status" -ne 0 ]; then
  echo "scripts/web-build.sh failed ($web_status)" >&2
  exit "$web_status"
else
  NODE_PATH=/usr/share/nodejs ctest --test-dir build/web -j "$jobs" --timeout 600 --output-on-failure
  set +e
  scripts/web-browser-test.sh "$site"
  browser_status=$?
  set -e
  if [ "$browser_status" -eq 77 ]; then
    echo "== web: browser tests SKIPPED (see above)"
  elif [ "$browser_status" -ne 0 ]; then
    exit "$browser_status"
  fi
fi
# A minute of fuzzing: every fuzz target a few seconds from its committed seeds (clang, ASan,
# UBSan; installed by the fuzz script when missing). `scripts/fuzz.sh TARGET SECONDS` runs one long.
echo "== scripts/fuzz.sh --all 4"
scripts/fuzz.sh --all 4
