#!/usr/bin/env bash
# Paints every built-in picture into one PNG with its name under it, and prints per picture the
# share of pieces of a 40x40 cut that carry detail.
#   scripts/contact-sheet.sh [FILE.png] [TILE] [COLUMNS]   (default build/release/contact-sheet.png 160 10)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/release/contact-sheet.png}
tile=${2:-160}
columns=${3:-10}
cmake --preset release >/dev/null
cmake --build build/release --target pelmora_paint >&2
build/release/src/content/pictures/pelmora_paint --sheet "$out" "$tile" "$columns"
echo "contact sheet: $out" >&2
