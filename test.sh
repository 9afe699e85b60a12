#!/usr/bin/env bash
# Builds everything and runs every test: first the normal build ("ci" preset when CI=true,
# else "dev"), then the same tests under AddressSanitizer and UBSan ("asan" preset; it
# leaves out the benchmarks and the content generator), then the thread, network, login and
# journey tests under ThreadSanitizer ("tsan" preset: its build preset names the programs
# those tests need, its test preset selects the tests).
#   ./test.sh --quick   only the normal build and its tests
#   ./test.sh --asan    only the asan build and its tests
#   ./test.sh --tsan    only the tsan build and its tests
# Any other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
normal=dev
if [ "${CI:-}" = "true" ]; then normal=ci; fi
presets=("$normal" asan tsan)
case "${1:-}" in
  --quick) presets=("$normal"); shift ;;
  --asan) presets=(asan); shift ;;
  --tsan) presets=(tsan); shift ;;
esac
for preset in "${presets[@]}"; do
  echo "== $preset: build and test"
  start=$SECONDS
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset" "$@"
  echo "== $preset: done in $((SECONDS - start)) s"
done
