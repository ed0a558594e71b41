#!/usr/bin/env bash
# Builds the browser build and serves it: on http://127.0.0.1:8080/ for this machine, and on the
# machine's own network address for a phone on the same network, with a QR code of that address.
#   scripts/web.sh [--port N] [--no-build] [--local]
# --no-build serves what build/web/site holds; --local serves on 127.0.0.1 only.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080 build=1 lan=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]{1,5}$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] \
        || { echo "web.sh: --port needs a number from 1 to 65535" >&2; exit 2; }
      port=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --local) lan=0; shift ;;
    -h|--help) sed -n '2,5s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

[ "$build" -eq 1 ] && scripts/web-build.sh
site=build/web/site
[ -f "$site/index.html" ] && [ -f "$site/pelmora.wasm" ] || { echo "web.sh: no bundle in $site" >&2; exit 1; }

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "web.sh: need root (or sudo) to install ${missing[*]}" >&2; return 1; }
    sudo_cmd=(sudo)
  fi
  echo "Installing: ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    { "${sudo_cmd[@]}" apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
}
command -v node >/dev/null || install_missing nodejs
command -v qrencode >/dev/null || install_missing qrencode || echo "web.sh: no QR code without qrencode" >&2

hosts=(--host 127.0.0.1)
address=""
if [ "$lan" -eq 1 ]; then
  # The address this machine's default route leaves from: what a phone on the same network reaches.
  address=$(ip -4 -o route get 192.0.2.1 2>/dev/null | sed -n 's/.* src \([0-9.]*\).*/\1/p' || true)
  [ -n "$address" ] || address=$(hostname -I 2>/dev/null | awk '{print $1}' || true)
  if [[ "$address" =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] && [ "$address" != 127.0.0.1 ]; then
    hosts+=(--host "$address")
  else
    echo "web.sh: no network address found; serving on 127.0.0.1 only" >&2
    address=""
  fi
fi

echo "Pelmora in a browser:"
echo "  this machine:  http://127.0.0.1:$port/   (plays offline after the first visit; installable)"
if [ -n "$address" ]; then
  echo "  on the network: http://$address:$port/   (a phone on the same Wi-Fi; scan this)"
  command -v qrencode >/dev/null && qrencode -t ansiutf8 -m 2 "http://$address:$port/"
  echo "  Over plain http a phone plays but keeps no offline copy and cannot install it to the home"
  echo "  screen: browsers allow that only on https or on 127.0.0.1 (see the README)."
fi
echo "Ctrl-C stops the server."
exec node web/serve.mjs "$site" --port "$port" "${hosts[@]}"
