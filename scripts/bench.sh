#!/usr/bin/env bash
# Runs the benchmarks in a release build and prints medians. Extra arguments go to Google Benchmark
# (e.g. --benchmark_filter=Anim).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target pelmora_bench >&2  # stdout is for the figures
echo "cores: $(nproc)"
# Pinned to one core: the goals are per core. The last core, since core 0 takes most interrupts.
core=$(( $(nproc) - 1 ))
echo "pinned to core: ${core}"
exec taskset -c "${core}" build/release/bench/pelmora_bench --benchmark_repetitions=7 \
  --benchmark_report_aggregates_only=true "$@"
