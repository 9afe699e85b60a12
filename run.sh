#!/usr/bin/env bash
# Builds the game and starts it, with the local game server running in the background
# for the length of the session.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
bin=build/dev
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
if [ -x "$bin/server/tangseng-server" ]; then
  mkdir -p "$bin/server-data"
  "$bin/server/tangseng-server" --config conf/server.ini --data "$bin/server-data/store.db" --quiet &
  server_pid=$!
fi
if [ -x "$bin/app/tangseng" ]; then
  "$bin/app/tangseng" "$@"
elif [ -x "$bin/engine/engine_demo" ]; then
  "$bin/engine/engine_demo" "$@"
else
  echo "run.sh: nothing to run yet (no game or demo program was built)" >&2
  exit 1
fi
