#!/usr/bin/env bash
# Installs the Debian packages the build and the game need. `--tests` adds those only the tests use
# (a PostgreSQL server and a browser for the report server's tests, clang for the sanitizer runs), `--fuzz` clang and its fuzzer
# runtime (the fuzz preset). Idempotent and silent when everything is present already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libstb-dev libpng-dev libjpeg-dev fonts-dejavu-core
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libcli11-dev libsodium-dev libpq-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  xvfb xauth libgl1-mesa-dri libegl1 libegl-mesa0
)
# A player's build needs no database server, browser or second compiler.
for flag in "$@"; do
  case "$flag" in
    --tests) packages+=(postgresql chromium clang libclang-rt-14-dev) ;;  # clang: the sanitizer runs
    --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    *) echo "install-deps.sh: unknown option $flag" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
