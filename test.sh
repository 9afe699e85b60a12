#!/usr/bin/env bash
# Builds everything and runs every test. Uses the "ci" preset when CI=true, else "dev".
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
preset=dev
if [ "${CI:-}" = "true" ]; then preset=ci; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" "$@"
