#!/bin/sh
# Formats every C++ source of the project as .clang-format asks (the `format` test checks it).
set -e
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' '*.mm' | xargs clang-format -i
