#!/usr/bin/env python3
"""A soak of the real executable on a real X server (Xvfb with openbox, the end-to-end tests'
session): many unit and orientation switches, pointer moves over a scale edge with the magnifier
up, and freezes (Point to Point and a measurement), in rounds. After each round it prints the
program's resident memory and open descriptors, and what each operation added on average: a
cache stops growing after its first rounds, a leak grows by the same amount every round.

Usage: soak_bench.py --build <build dir> [--rounds N] [--switches N] [--moves N] [--freezes N]
       [--out results.json]
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11_bench import program_in, x_session  # noqa: E402
from harness import P2P_BUTTON, TITLE  # noqa: E402


def usage(pid):
    """Resident memory (kB), its anonymous part (kB) and the number of open descriptors."""
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, rest = line.partition(":")
            if name in ("VmRSS", "RssAnon"):
                values[name] = int(rest.split()[0])
    return values["VmRSS"], values["RssAnon"], len(os.listdir(f"/proc/{pid}/fd"))


def xdotool(session, *args):
    subprocess.run(["xdotool", *map(str, args)], env=session.env(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def switches(session, window, count):
    """`count` unit or orientation switches, as keys to the ruler: P C I A, then V and H."""
    keys = ["p", "c", "i", "a", "v", "h"]
    sent = 0
    while sent < count:
        batch = [keys[(sent + k) % len(keys)] for k in range(min(60, count - sent))]
        xdotool(session, "windowactivate", "--sync", window, "key", "--delay", 2, *batch)
        sent += len(batch)


def moves(session, watcher, window, count):
    """`count` pointer moves along the ruler's top scale edge, where the magnifier follows."""
    for k in range(count):
        x, y = watcher.to_screen(window, 20 + (k * 7) % 400, 3)
        watcher.move_pointer(x, y)
        if k % 50 == 0:
            time.sleep(0.01)  # lets the program keep up, as a hand's pace does


def freezes(session, watcher, window, count):
    """`count` freezes: a click on Point to Point, then a measurement of two clicks."""
    width, height = session.desktop.screen
    for _ in range(count):
        # The ruler is back, and has taken its pointer, before the next click.
        watcher.wait_for(lambda: watcher.find_titled(TITLE))
        watcher.move_pointer(0, 0)
        time.sleep(0.1)
        watcher.move_pointer(*watcher.to_screen(window, *P2P_BUTTON))
        time.sleep(0.1)
        watcher.click()
        overlay, _ = watcher.wait_for(lambda: watcher.find_sized(width, height))
        if not overlay:
            raise RuntimeError("no overlay after the click")
        # A measurement from point to point, two clicks, ends the freeze.
        for x in (100, 400):
            watcher.move_pointer(x, 500)
            time.sleep(0.05)
            watcher.click()
        watcher.wait_for(lambda: not watcher.find_sized(width, height) or None)


def soak(session, watcher, program, window, name, operation, per_round, rounds):
    pid = program.process.pid
    print(f"== {name}: {rounds} rounds of {per_round}", flush=True)
    print(f"{'round':>5} {'RSS kB':>9} {'anon kB':>9} {'fds':>4} {'B/op RSS':>10} "
          f"{'B/op anon':>10}", flush=True)
    before = usage(pid)
    print(f"{0:>5} {before[0]:>9} {before[1]:>9} {before[2]:>4}", flush=True)
    rows = []
    for r in range(1, rounds + 1):
        operation(per_round)
        time.sleep(0.5)  # paints and timers settle
        now = usage(pid)
        rss_per = (now[0] - before[0]) * 1024 / per_round
        anon_per = (now[1] - before[1]) * 1024 / per_round
        print(f"{r:>5} {now[0]:>9} {now[1]:>9} {now[2]:>4} {rss_per:>10.0f} {anon_per:>10.0f}",
              flush=True)
        rows.append({"round": r, "rss_kb": now[0], "anon_kb": now[1], "fds": now[2],
                     "rss_bytes_per_op": rss_per, "anon_bytes_per_op": anon_per})
        before = now
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--switches", type=int, default=300)
    parser.add_argument("--moves", type=int, default=3000)
    parser.add_argument("--freezes", type=int, default=20)
    parser.add_argument("--out")
    args = parser.parse_args()
    ruler = os.path.join(os.path.abspath(args.build), "tessery-ruler")
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, lambda signum, _frame: sys.exit(128 + signum))
    results = {}
    with x_session(1920, 1080) as (session, watcher), program_in(session, ruler) as program:
        program.start()
        window, _ = watcher.wait_for(lambda: watcher.find_titled(TITLE))
        if not window:
            sys.exit("the ruler did not map")
        time.sleep(1)
        results["switches"] = soak(session, watcher, program, window, "unit and orientation "
                                   "switches", lambda n: switches(session, window, n),
                                   args.switches, args.rounds)
        results["moves"] = soak(session, watcher, program, window, "pointer moves on a scale edge",
                                lambda n: moves(session, watcher, window, n), args.moves,
                                args.rounds)
        results["freezes"] = soak(session, watcher, program, window, "freezes",
                                  lambda n: freezes(session, watcher, window, n), args.freezes,
                                  args.rounds)
    if args.out:
        with open(args.out, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
