#!/usr/bin/env bash
# Builds the browser game: installs Debian's emscripten (brotli, for the size figures, and fonttools,
# which cuts the font down to the game's glyphs) when missing, configures the `web` preset and
# builds it. The bundle (pelmora.js, pelmora.wasm, pelmora.data and the page's files) lands in
# build/web/site; its absolute path is the last line on standard output, everything else goes to
# standard error.
#   --tests   also build the test suite that runs under node: ctest --test-dir build/web
# Exits 77 when emscripten is missing and cannot be installed (no root, no sudo, no package source).
set -euo pipefail
cd "$(dirname "$0")/.."
tests=0
for flag in "$@"; do
  case "$flag" in
    --tests) tests=1 ;;
    *) echo "web-build.sh: unknown option $flag" >&2; exit 2 ;;
  esac
done

if ! command -v em++ >/dev/null || ! command -v brotli >/dev/null || ! command -v pyftsubset >/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      command -v em++ >/dev/null || { echo "web-build.sh: emscripten is missing and there is no root or sudo to install it" >&2; exit 77; }
    else
      sudo_cmd=(sudo)
    fi
  fi
  if [ "$(id -u)" -eq 0 ] || [ ${#sudo_cmd[@]} -gt 0 ]; then
    echo "Installing: emscripten brotli fonttools" >&2
    export DEBIAN_FRONTEND=noninteractive
    if ! { "${sudo_cmd[@]}" apt-get update -qq && \
           "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends emscripten brotli fonttools >/dev/null; }; then
      command -v em++ >/dev/null || { echo "web-build.sh: emscripten could not be installed" >&2; exit 77; }
    fi
  fi
fi
# The host tools (painter, sound synthesis) are built natively by the web configure.
scripts/install-deps.sh >&2

# emscripten's optimiser is node code and needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs
jobs="${PELMORA_JOBS:-4}"
cmake --preset web >&2
if [ "$tests" -eq 1 ]; then
  cmake --build build/web -j"$jobs" >&2
else
  cmake --build build/web -j"$jobs" --target pelmora pelmora_site >&2
fi
echo "$(pwd)/build/web/site"
