#!/usr/bin/env bash
# Hostile clients against a fresh tangseng-server, on loopback, with the figures that matter:
#   1. 20 clients send request heads that never end, for 30 s: the server's peak memory (VmHWM)
#      must stay under 64 MB and a normal player's calls keep being answered;
#   2. 300 slow connections from one address (one byte every 1.5 s), for 20 s: a player at another
#      address is answered within 1 s each time.
# Usage: server/hostile-load.sh [BUILD_DIR]   (default build/dev; builds nothing itself:
#        cmake --build BUILD_DIR --target tangseng-server tangseng-hostile-load)
# Exits non-zero when a figure is missed.
set -euo pipefail
build=${1:-build/dev}
server="$build/server/tangseng-server"
load="$build/server/tangseng-hostile-load"
for f in "$server" "$load"; do
  [ -x "$f" ] || { echo "hostile-load: $f is missing; build it first" >&2; exit 2; }
done

tmp=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -TERM "$pid"; wait "$pid" || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

"$server" --address 127.0.0.1 --port 0 --port-file "$tmp/port" --data "$tmp/store.db" --quiet &
pid=$!
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.1; done
port=$(cat "$tmp/port")
kb() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$pid/status"; }
echo "server pid $pid on port $port, resident at start: $(kb VmRSS) kB"

status=0
"$load" --port "$port" endless 20 30 || status=1
peak=$(kb VmHWM)
echo "server peak resident after the endless heads: $peak kB (limit 65536 kB)"
[ "$peak" -lt 65536 ] || status=1

"$load" --port "$port" slow 300 20 &
slowpid=$!
sleep 10
echo "server connections open 10 s into the slow phase: $(ls "/proc/$pid/fd" | wc -l) descriptors" \
     "(store and listener included)"
wait "$slowpid" || status=1
echo "server peak resident at the end: $(kb VmHWM) kB, threads now: $(kb Threads)"

kill -TERM "$pid"
wait "$pid" || status=1
pid=""
[ "$status" -eq 0 ] && echo "hostile-load: all figures met" || echo "hostile-load: a figure was missed"
exit "$status"
