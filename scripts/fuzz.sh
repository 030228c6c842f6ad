#!/usr/bin/env bash
# Sanitizer and fuzz runs, kept out of ./test.sh and CI (see docs/fuzzing.md); the
# test suite only runs each fuzz target's seeds once, built as a plain program.
#
#   scripts/fuzz.sh [run] [SECONDS] [TARGET...]
#       Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
#       UndefinedBehaviorSanitizer (out/fuzz) and runs each for SECONDS (default 60) on
#       its seeds from tests/fixtures. TARGET is a name like settings or source_fuzzer;
#       none means every target. New inputs go to out/fuzz/corpus/<target>, findings
#       to out/fuzz/artifacts/<target>/. Exits non-zero when a target found something.
#   scripts/fuzz.sh tests [CTEST ARGUMENTS...]
#       Builds the unit and display tests with AddressSanitizer and
#       UndefinedBehaviorSanitizer (out/sanitize) and runs them with ctest.
#   scripts/fuzz.sh replay TARGET FILE...
#       Runs one target on the given inputs once (a finding, to debug it).
# JOBS sets the build's parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The libraries the program loads keep memory to the end (GTK, fontconfig): leaks are
# not reported for the test run. Undefined behaviour stops the run with a stack.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

need_clang() {
  local runtime
  if command -v clang++ >/dev/null 2>&1; then
    runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)
    [ -f "$runtime" ] && return 0
  fi
  echo "Installing clang and its libFuzzer runtime"
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
}

build_fuzzers() {
  scripts/install-packages.sh
  need_clang
  CC=clang CXX=clang++ cmake -S . -B out/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVOSTREL_TESTS=OFF -DVOSTREL_FUZZ=ON >/dev/null
  # The resource packer runs during the build, sanitized like everything else.
  ASAN_OPTIONS=detect_leaks=0 cmake --build out/fuzz -j "$jobs"
}

# The seed folders of a target, as the build lists them (tests/fuzz/CMakeLists.txt).
seeds_of() {
  grep -v '^$' "out/fuzz/tests/fuzz/$1.seeds" || true
}

all_targets() {
  for source in tests/fuzz/*_fuzzer.cpp; do basename "$source" .cpp; done
}

run_fuzzers() {
  local seconds=${1:-60}
  shift || true
  local targets=("$@")
  [ ${#targets[@]} -eq 0 ] && mapfile -t targets < <(all_targets)
  build_fuzzers
  local failed=()
  for target in "${targets[@]}"; do
    target=${target%_fuzzer}_fuzzer
    local corpus="out/fuzz/corpus/${target%_fuzzer}" artifacts="out/fuzz/artifacts/${target%_fuzzer}/"
    mkdir -p "$corpus" "$artifacts"
    mapfile -t seeds < <(seeds_of "$target")
    echo "== $target for ${seconds}s"
    if ! ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "out/fuzz/tests/fuzz/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}"; then
      failed+=("$target")
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Findings in: ${failed[*]} (inputs in out/fuzz/artifacts/)"
    exit 1
  fi
  echo "No findings."
}

run_sanitized_tests() {
  scripts/install-packages.sh
  cmake -S . -B out/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSTREL_TESTS=ON \
    -DVOSTREL_SANITIZE=ON >/dev/null
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  cmake --build out/sanitize -j "$jobs"
  ctest --test-dir out/sanitize --output-on-failure -j "$jobs" --timeout 600 "$@"
}

case ${1:-run} in
  tests) shift; run_sanitized_tests "$@" ;;
  replay)
    shift
    target=${1:?target}; target=${target%_fuzzer}_fuzzer; shift
    build_fuzzers
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "out/fuzz/tests/fuzz/$target" "$@"
    ;;
  run) shift; run_fuzzers "$@" ;;
  *) run_fuzzers "$@" ;;
esac
