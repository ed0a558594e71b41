#!/usr/bin/env bash
# Builds the game and plays it: in a window when a display is there, otherwise headless with printed
# progress. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target pelmora
exec build/release/src/app/pelmora "$@"
