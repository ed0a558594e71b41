#!/usr/bin/env bash
# Runs a libFuzzer target of fuzz/ for SECONDS (default 600), or every target for SECONDS each
# with --all (the test script runs `--all 4`). Builds the fuzz preset first (clang, ASan, UBSan).
# New inputs collect in build/fuzz/corpus/<target>, beside the committed seeds in
# fuzz/corpus/<target>; a crashing input lands in build/fuzz/artifacts/ and the script fails.
#
#   scripts/fuzz.sh fuzz_store_file 3600
#   scripts/fuzz.sh --all 60
#   scripts/fuzz.sh --list
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(fuzz_game_json fuzz_game_setting fuzz_level_save fuzz_rate_us_keys fuzz_tuning_reply fuzz_separators
         fuzz_colour fuzz_catalogue_entry fuzz_palette_table fuzz_settings_file fuzz_driver_command
         fuzz_picture_file fuzz_store_file)

usage() { echo "usage: scripts/fuzz.sh TARGET [SECONDS] | --all [SECONDS] | --list" >&2; exit 2; }
[ $# -ge 1 ] || usage
if [ "$1" = "--list" ]; then printf '%s\n' "${targets[@]}"; exit 0; fi
seconds=${2:-600}
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] || usage
if [ "$1" = "--all" ]; then
  chosen=("${targets[@]}")
else
  chosen=()
  for t in "${targets[@]}"; do [ "$t" = "$1" ] && chosen=("$t"); done
  [ ${#chosen[@]} -eq 1 ] || { echo "unknown fuzz target: $1 (scripts/fuzz.sh --list)" >&2; exit 2; }
fi

dictionary() {
  case "$1" in
    fuzz_game_json|fuzz_game_setting|fuzz_level_save|fuzz_rate_us_keys|fuzz_tuning_reply) echo fuzz/dict/records.dict ;;
    fuzz_separators|fuzz_colour|fuzz_catalogue_entry|fuzz_palette_table) echo fuzz/dict/texts.dict ;;
    fuzz_settings_file|fuzz_driver_command|fuzz_picture_file) echo "fuzz/dict/${1#fuzz_}.dict" ;;
  esac
}

scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${chosen[@]}" >&2

failed=()
mkdir -p build/fuzz/artifacts
for t in "${chosen[@]}"; do
  work=build/fuzz/corpus/$t
  mkdir -p "$work"
  args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
        -artifact_prefix="build/fuzz/artifacts/$t-")
  dict=$(dictionary "$t")
  [ -n "$dict" ] && args+=(-dict="$dict")
  log=build/fuzz/$t.log
  status=0
  # The store and picture targets write their files under a temporary folder of the run's own.
  scratch=build/fuzz/tmp/$t
  rm -rf "$scratch" && mkdir -p "$scratch"
  TMPDIR=$PWD/$scratch "build/fuzz/fuzz/$t" "${args[@]}" "$work" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  rm -rf "$scratch"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$status" -ne 0 ]; then
    failed+=("$t")
    echo "$t: FAILED after ${runs:-?} runs; see $log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" >&2 || tail -20 "$log" >&2
  else
    echo "$t: ${runs:-?} runs in ${seconds} s, ${rate:-?} per second, nothing found"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzing found faults in: ${failed[*]}" >&2; exit 1; }
