#!/usr/bin/env bash
# Builds the game and the local game server (only those two programs: ./test.sh builds the
# tests and benchmarks) and starts the game, with the server running in the background for
# the length of the session.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target tangseng tangseng-server
bin=build/dev
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
mkdir -p "$bin/server-data"
"$bin/server/tangseng-server" --config conf/server.ini --data "$bin/server-data/store.db" --quiet &
server_pid=$!
"$bin/app/tangseng" "$@"
