#!/usr/bin/env bash
# Installs what is missing, builds Vostrel with its tests and runs every test.
# Each display test runs under a private X server of its own (tests/with_display.sh).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B out/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSTREL_TESTS=ON >/dev/null
cmake --build out/test -j "$jobs"
ctest --test-dir out/test --output-on-failure -j "$jobs" --timeout 300 "$@"
