#!/usr/bin/env bash
# Prints how long level 0 takes a player who taps every buyable button every ten seconds, with and
# without a finger resting on the screen: the first coin, the first affordable upgrade, the level.
# An argument is the number of seeds (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target pelmora_opening >&2
exec build/release/bench/pelmora_opening "$@"
