#!/usr/bin/env bash
# Fails when the game or the plain platform names a header it must not see: SQLite, SDL, GL, curl,
# a back-end or an entry point, or a relative path that climbs out of its folder to reach one.
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
game=(core level puzzle factory ui camera services content data)
forbidden='#[[:space:]]*include[[:space:]]*[<"](sqlite3\.h|SDL|GL/|GLES|EGL/|epoxy/|curl/|backend/|app/|render/|\.\./)'
status=0
for folder in platform "${game[@]}"; do
  [ -d "$src/$folder" ] || continue
  if hits=$(grep -rnE "$forbidden" "$src/$folder" --include='*.h' --include='*.cpp'); then
    echo "$hits"
    status=1
  fi
done
if [ $status -ne 0 ]; then
  echo "layering: the lines above reach past the platform; go through a src/platform interface" >&2
else
  echo "layering: game and platform include only what they may"
fi
exit $status
