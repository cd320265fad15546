"""Runs wayland_bench in a headless sway of its own at 1920 x 1080 (as an ordinary user when
started as root), the session the end-to-end tests use, and ends it again."""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from wayland import SwaySession  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix="tessery-wayland-bench-")
    session = SwaySession(workdir)
    try:
        session.start()
        session.swaymsg("output", "HEADLESS-1", "resolution", "1920x1080")
        binary = os.path.join(workdir, "wayland_bench")
        shutil.copy2(os.path.join(args.build, "bench", "wayland_bench"), binary)
        session.own(binary)
        out = os.path.join(workdir, "wayland.json")
        print(session.run(binary, "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true",
                          f"--benchmark_out={out}", "--benchmark_out_format=json"))
        shutil.copy(out, args.out)
    finally:
        session.stop()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
