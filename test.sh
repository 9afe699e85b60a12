#!/usr/bin/env bash
# Builds everything and runs every test. Uses the "ci" preset when CI=true, else "dev".
# ./test.sh --asan builds and runs the "asan" preset instead (AddressSanitizer + UBSan).
# Any other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
preset=dev
if [ "${CI:-}" = "true" ]; then preset=ci; fi
if [ "${1:-}" = "--asan" ]; then
  preset=asan
  shift
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" "$@"
