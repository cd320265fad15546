#!/usr/bin/env bash
# Builds the benchmarks (in build-bench/, with the optimisation the program ships with) and runs
# them all, then prints a summary:
#   core_bench    scale layout and readout formatting (no Qt)
#   store_bench   the options file read at start-up and saved at close, up to 50 MB
#   window_bench  the real windows in-process, offscreen, over a synthetic desktop
#   x11_bench.py  start-up (against minimal Qt windows, the leanest a lone QLabel showing one line
#                 of text), memory, screen capture and point-to-point start (against xwd -root)
#                 on Xvfb + openbox servers of its own, which it ends when done
#   soak_bench.py memory and descriptors of the real program over rounds of unit and orientation
#                 switches, pointer moves and freezes on Xvfb + openbox: growth per operation
#   wayland_bench the freeze's picture and the magnifier's read through the compositor's screen
#                 copy, in a headless sway (1920 x 1080) of its own
#   portal_bench  the magnifier's read through the desktop portal's screen cast: from a frame
#                 handed to PipeWire to the read that shows it, and one 64 x 64 read, against the
#                 tests' stand-in portal and a private PipeWire that it starts and ends
# Results (JSON) stay in build-bench/bench-results/. Needs what scripts/setup.sh --tests installs.
# Usage: scripts/bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
results="$build/bench-results"

for tool in cmake ninja Xvfb openbox xwd python3; do
    command -v "$tool" >/dev/null ||
        { echo "missing $tool: run scripts/setup.sh --tests" >&2; exit 1; }
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSERY_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target core_bench store_bench window_bench screen_bench wayland_bench \
    portal_bench minimal_window tessery-ruler
rm -rf "$results"
mkdir -p "$results"
# Qt wants a private runtime directory, as a desktop session gives one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

echo "== machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== core_bench"
"$build/bench/core_bench" --benchmark_out="$results/core.json" --benchmark_out_format=json

echo "== store_bench (options file read at start-up, saved at close)"
"$build/bench/store_bench" --benchmark_out="$results/store.json" --benchmark_out_format=json

echo "== window_bench (median of 3 repetitions)"
"$build/bench/window_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/window.json" --benchmark_out_format=json

echo "== x11_bench"
python3 bench/x11_bench.py --build "$build" --out "$results/x11.json"

echo "== soak_bench (memory and descriptors over rounds of switches, moves and freezes)"
python3 bench/soak_bench.py --build "$build" --out "$results/soak.json"

echo "== wayland_bench (headless sway, 1920 x 1080)"
python3 bench/wayland_bench.py --build "$build" --out "$results/wayland.json"

echo "== portal_bench (screen cast through a stand-in portal and a private PipeWire)"
"$build/bench/portal_bench" --benchmark_out="$results/portal.json" --benchmark_out_format=json

echo "== machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg); command: scripts/bench.sh"
python3 bench/summary.py "$results"
