#!/usr/bin/env bash
# Runs a command (the game) with the local game server running beside it:
#   scripts/with-server.sh <build-dir> <command> [args...]
# Starts <build-dir>/server/tangseng-server in the background with conf/server.ini (the same
# port, app key and secret the game reads), waits until it listens, runs the command, and stops
# the server when the command ends (also on Ctrl-C). If something already listens on the port
# (a server someone hosts), that one is used and nothing is started.
# The server's store lives in ${TANGSENG_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/tangseng}.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: $0 <build-dir> <command> [args...]" >&2
  exit 2
fi
build="$1"
shift
server="$build/server/tangseng-server"
config="$root/conf/server.ini"
port="$(sed -n '/^\[gateway\]/,/^\[/{s/^[[:space:]]*port[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p}' "$config" | head -n1)"
port="${port:-8360}"

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

pid=""
if listening "$port"; then
  echo "with-server: a server already listens on port $port; using it" >&2
else
  if [ ! -x "$server" ]; then
    echo "with-server: $server not found; build first (cmake --build --preset dev)" >&2
    exit 1
  fi
  data="${TANGSENG_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/tangseng}"
  mkdir -p "$data"
  "$server" --config "$config" --data "$data/tangseng-server.db" >>"$data/tangseng-server.log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT INT TERM
  for _ in $(seq 1 100); do
    listening "$port" && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "with-server: the server did not start; see $data/tangseng-server.log" >&2
      exit 1
    fi
    sleep 0.05
  done
fi
"$@"
