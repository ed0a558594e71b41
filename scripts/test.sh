#!/usr/bin/env bash
# Builds and runs the whole test suite, once in release and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then checks that the headless play script prints answers only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --timeout 600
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
# The whole suite once more with clang's UndefinedBehaviorSanitizer, float-cast-overflow and
# implicit-conversion added; the preset sets UBSAN_OPTIONS (a finding stops its test).
echo "== ubsan-clang"
cmake --preset ubsan-clang >/dev/null
cmake --build build/ubsan-clang -j "$jobs"
ctest --preset ubsan-clang -j "$jobs" --timeout 600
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
