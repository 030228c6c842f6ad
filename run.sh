#!/usr/bin/env bash
# Installs what is missing, builds Vostrel (Release) and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
cmake -S . -B out/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTREL_TESTS=OFF >/dev/null
cmake --build out/release --target vostrel
exec out/release/vostrel "$@"
