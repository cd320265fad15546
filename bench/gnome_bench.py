#!/usr/bin/env python3
"""Point to Point's start in a headless GNOME Shell at 1920 x 1080 (the end-to-end tests' session,
tests/e2e/wayland.py, started as an ordinary user and ended again): click on the button to the
full-screen overlay mapped, with the pointer resting on the button for 0.3 s first.

  cast        the magnifier has read the screen cast (the user shared the screen once), so the
              freeze reads the cast's first frame without the ruler;
  screenshot  the magnifier off: the freeze asks the desktop portal for a screenshot.

The same ruler for both: 800 pixels long at (810, 450). Windows are watched through Xlib on
XWayland (x11_bench's Watcher). Results go to stdout and, as JSON, to --out.
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, HERE)
import harness  # noqa: E402
from harness import P2P_BUTTON, Program, poll  # noqa: E402
from wayland import GnomeSession  # noqa: E402
from x11_bench import Watcher  # noqa: E402

SIZE = (1920, 1080)
RULER = (810, 450, 800, 100)
# Where GNOME's "Screen Share" dialog shows its monitor and its Share button at this size.
SHARE_CLICKS = ((960, 581), (1172, 428))
REST_SECONDS = 0.3


def start_ruler(session, magnifier):
    program = Program(session, options=f"[Options]\nLeft={RULER[0]}\nTop={RULER[1]}\n"
                      f"Width={RULER[2]}\nShowMagnifier={int(magnifier)}\n")
    program.start()
    window, _ = program.ruler(RULER[2:])
    return program, window


def viewable(session, window):
    rect = session.geometry(window)
    return bool(rect and rect.viewable)


def share_the_screen(session, program, window):
    """The magnifier's first read asks for the cast; the user shares the screen."""
    edge = (RULER[0] + 250, RULER[1] + 5)
    moves = [0]

    def asked():
        if viewable(session, window):
            session.move(edge[0] + moves[0] % 2, edge[1])
            moves[0] += 1
            return False
        return True
    poll(asked, "the desktop's question", interval=0.2, timeout=30, details=program.details)
    for _ in range(3):
        time.sleep(2)
        session.click_anywhere(*SHARE_CLICKS)
        try:
            poll(lambda: viewable(session, window), "the ruler back", timeout=8)
            break
        except AssertionError:
            continue
    # The magnifier reads the cast for a moment, as a user looking at an edge.
    for i in range(10):
        session.move(edge[0] + i, edge[1])
        time.sleep(0.1)


def click_to_overlay(session, watcher, window, runs):
    button = (RULER[0] + P2P_BUTTON[0], RULER[1] + P2P_BUTTON[1])
    times = []
    for _ in range(runs):
        watcher.move_pointer(*button)
        time.sleep(REST_SECONDS)
        # XWayland may hold windows of the screen's size of its own.
        before = {w for w, a in watcher.viewable_windows() if (a.width, a.height) == SIZE}
        begin = time.perf_counter()
        watcher.click()
        overlay, mapped_at = watcher.wait_for(lambda: watcher.find_sized(*SIZE, exclude=before))
        if not overlay:
            raise RuntimeError("no full-screen overlay after the click")
        times.append(mapped_at - begin)
        # A line measured ends the overlay.
        session.move(300, 800)
        session.press()
        for x in range(350, 650, 50):
            session.move(x, 800)
        session.release()
        poll(lambda: overlay not in {w for w, _ in watcher.viewable_windows()},
             "the overlay to go", timeout=20)
        poll(lambda: viewable(session, window), "the ruler back", timeout=20)
        time.sleep(1.0)
    return {"runs": runs, "median_ms": statistics.median(times) * 1000,
            "all_ms": [round(t * 1000, 1) for t in times]}


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="build directory")
    parser.add_argument("--out", required=True, help="JSON file for the results")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    ruler = os.path.join(os.path.abspath(args.build), "tessery-ruler")
    if not os.access(ruler, os.X_OK):
        sys.exit(f"missing {ruler}: build it first")
    harness.PROGRAM = ruler
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, lambda signum, _frame: sys.exit(128 + signum))

    results = {}
    for name, magnifier in (("cast", True), ("screenshot", False)):
        workdir = tempfile.mkdtemp(prefix="tessery-gnome-bench-")
        session = GnomeSession(workdir, size=SIZE)
        try:
            session.start()
            if session.xauthority:
                os.environ["XAUTHORITY"] = session.xauthority
            watcher = Watcher(session.display)
            try:
                program, window = start_ruler(session, magnifier)
                if magnifier:
                    share_the_screen(session, program, window)
                results[name] = click_to_overlay(session, watcher, window, args.runs)
                print(f"{name}: click to overlay mapped {results[name]['median_ms']:.0f} ms "
                      f"(median of {args.runs}; {results[name]['all_ms']})", flush=True)
                program.end()
            finally:
                watcher.close()
        finally:
            session.stop()
            shutil.rmtree(workdir, ignore_errors=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
