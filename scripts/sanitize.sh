#!/usr/bin/env bash
# The unit, window and portal tests once more, built with AddressSanitizer and UBSan into
# build-sanitize/ (after scripts/setup.sh has installed what they need). Any report stops the
# test that made it, and so fails the run. Usage: scripts/sanitize.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-sanitize
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1: the reports keep their lines, and the build stays quick on two cores.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_C_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DTESSERY_BUILD_BENCHMARKS=OFF
cmake --build "$dir" -j "${JOBS:-2}"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize-leaks.supp:print_suppressions=0"
ctest --test-dir "$dir" --output-on-failure \
    -R '^(core_tests|store_tests|platform_tests|window_.*|portal)$' "$@"
