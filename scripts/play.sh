#!/usr/bin/env bash
# Builds the game and plays it headless with printed progress (or, with --headless, as the JSON-lines
# driver). Extra arguments go to the game. Everything the install and the build print goes to
# standard error, so that standard output is the game's own (with --headless: JSON lines only).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
cmake --preset release >/dev/null
cmake --build build/release --target pelmora >&2
exec build/release/src/app/pelmora "$@"
