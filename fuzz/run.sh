#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, the "fuzz" preset) and runs one of them for N seconds:
#
#   fuzz/run.sh <target> [seconds] [extra libFuzzer options]     e.g.  fuzz/run.sh tmx 300
#
# Targets: tables tmx sheet armature userdefault settings reply gateway.
# Seeds come from the shipped content (conf/, texture/, UI/) and the test fixtures; the corpus
# grows in build/fuzz/corpus/<target>/. An input that crashes, hangs (over 10 s) or leaks is
# written to build/fuzz/artifacts/<target>/: after the fix, copy it into
# tests/fixtures/fuzz/<target>/, where the hardening tests replay it on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?"usage: fuzz/run.sh <target> [seconds] [libFuzzer options]"}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))

if [ -z "${TS_FUZZ_NO_BUILD:-}" ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)"
fi
bin=build/fuzz/fuzz/fuzz_$target
[ -x "$bin" ] || { echo "no fuzz target '$target'" >&2; exit 2; }

seeds=build/fuzz/seeds/$target
corpus=build/fuzz/corpus/$target
artifacts=build/fuzz/artifacts/$target
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"

# Copies files into the seed folder under unique names, each optionally prefixed by one byte.
add_seeds() {
  local prefix=$1
  shift
  local f n=0
  for f in "$@"; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    local out="$seeds/$(echo "$f" | tr '/' '_')"
    if [ -n "$prefix" ]; then
      { printf "\\x$prefix"; cat "$f"; } >"$out"
    else
      cp "$f" "$out"
    fi
  done
}
fixtures=tests/fixtures
case "$target" in
  tables)
    add_seeds 00 conf/bigLevelOutline.xml $fixtures/data/gm/conf/bigLevelOutline.xml $fixtures/data/bad/bigLevelOutline_*.xml
    add_seeds 01 conf/littleLevelOutline.xml $fixtures/data/gm/conf/littleLevelOutline.xml $fixtures/data/bad/littleLevelOutline_*.xml
    add_seeds 02 conf/wave/1001.xml conf/wave/4030.xml $fixtures/data/waves*.xml $fixtures/data/bad/waves_*.xml
    add_seeds 03 conf/TowerInBattle.xml $fixtures/data/gm/conf/TowerInBattle.xml $fixtures/data/bad/TowerInBattle_*.xml
    add_seeds 04 conf/TowerEnhance.xml $fixtures/data/gm/conf/TowerEnhance.xml $fixtures/data/bad/TowerEnhance_*.xml
    add_seeds 05 conf/Bullets.xml $fixtures/data/Bullets.xml $fixtures/data/bad/Bullets_*.xml
    add_seeds 06 conf/Difficult.xml $fixtures/data/Difficult*.xml $fixtures/data/bad/Difficult_*.xml
    ;;
  tmx) add_seeds "" $(find conf $fixtures -name '*.tmx') ;;
  sheet) add_seeds "" $(find texture UI $fixtures -name '*.plist' | head -40) ;;
  armature) add_seeds "" $(find texture UI $fixtures -name '*.ExportJson' | head -40) ;;
  userdefault) add_seeds "" $(find $fixtures -name 'UserDefault*.xml') ;;
  settings) add_seeds "" conf/server.ini $(find $fixtures -name '*.ini') ;;
  reply)
    printf '{"uuid":"0123456789abcdef0123456789abcdef","code":"0"}' >"$seeds/session"
    printf '{"status":1,"code":"0"}' >"$seeds/loginauth"
    printf '{"code":"100001"}' >"$seeds/login"
    printf '{"Integral":25,"code":"0"}' >"$seeds/integral"
    printf '{"error":"bad signature"}' >"$seeds/error"
    ;;
  gateway)
    printf '\x00app_key=61cbe7cb4b76f3f858e94a698e78d662&method=org.zerantu.user.session&timestamp=1&v=v1.0&format=json&sign_method=md5&sign=0&uuid=12345&time=365' >"$seeds/raw"
    printf '\x01\x00uuid=12345\ntime=365' >"$seeds/session"
    printf '\x01\x01login_method=1' >"$seeds/loginauth"
    printf '\x01\x02user_name=p@example.com\npwd=password1\nlogin_status=1' >"$seeds/login"
    printf '\x01\x03account=13800138000\npwd=password1\nwebsite_id=z' >"$seeds/register"
    printf '\x01\x04date=20140601' >"$seeds/integral"
    printf '\x01\x05integral=20' >"$seeds/upload"
    ;;
esac
if [ -d "$fixtures/fuzz/$target" ]; then
  cp "$fixtures/fuzz/$target"/* "$seeds"/ 2>/dev/null || true
fi

# Leaks are checked; the sanitizers stop at the first report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$PWD/fuzz/ubsan.supp}
exec "$bin" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$@"
