#!/usr/bin/env bash
# Fails when the game or the plain platform names a header it must not see: SQLite, SDL, GL, curl,
# a back-end or an entry point, or a relative path that climbs out of its folder to reach one; and the
# renderer anything but GL.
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
# The renderer is the one place besides the window back-end that may include GL; it still never
# sees SDL, SQLite, curl, a back-end or an entry point.
render_forbidden='#[[:space:]]*include[[:space:]]*[<"](sqlite3\.h|SDL|curl/|backend/|app/|\.\./)'
if [ -d "$src/render" ] && hits=$(grep -rnE "$render_forbidden" "$src/render" --include='*.h' --include='*.cpp'); then
  echo "$hits"
  status=1
fi
if [ $status -ne 0 ]; then
  echo "layering: the lines above reach past the platform; go through a src/platform interface" >&2
else
  echo "layering: game and platform include only what they may"
fi
exit $status
