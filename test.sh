#!/usr/bin/env bash
# Installs what is missing, builds Vostrel with its tests and runs every test.
# Display tests run under a private X server (xvfb-run) and D-Bus session.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B out/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSTREL_TESTS=ON >/dev/null
cmake --build out/test -j "$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  ctest --test-dir out/test --output-on-failure -j "$jobs" --timeout 300 "$@"
