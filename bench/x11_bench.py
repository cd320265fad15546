#!/usr/bin/env python3
"""Benchmarks of the real executable on a real X server (Xvfb with openbox), each on an X session
of its own, the end-to-end tests' (tests/e2e/harness.py), that this script starts and ends:

  startup  spawn to window mapped, the ruler against a minimal Qt Widgets program (the same
           with one line of text, and a lone QLabel window showing that line), alternated, median of N runs each and their ratio; the CPU
           time each used until then; the peak memory (VmHWM) once mapped;
  capture  the C++ benchmark of the real screen capture and magnifier feed (screen_bench);
  p2p      click on the Point to Point button to the full-screen overlay mapped, on 3840x2160,
           after the pointer rested on the button for 0.2 s and with no rest at all,
           alternated with `xwd -root` reading the same screen over the X socket on the same
           server, median of N runs each and their ratio.

Windows are watched through Xlib (ctypes): the X connection's events wake the watcher and a short
bounded poll covers the rest, so the watcher costs little CPU next to the program it times.
Results go to stdout and, as JSON, to --out.
"""

import argparse
import contextlib
import ctypes
import ctypes.util
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import OPENBOX, P2P_BUTTON, TITLE, Desktop, Program, XSession  # noqa: E402

MINIMAL_TITLE = "Minimal"
WAIT_SECONDS = 15.0
POLL_SECONDS = 0.002

# ---------------------------------------------------------------------------------------------
# Xlib through ctypes


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
        ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


IS_VIEWABLE = 2
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
ANY_PROPERTY_TYPE = 0


def _load(name, soname):
    path = ctypes.util.find_library(name) or soname
    return ctypes.CDLL(path)


xlib = _load("X11", "libX11.so.6")
xtst = _load("Xtst", "libXtst.so.6")

xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_void_p)]
xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(XWindowAttributes)]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
xlib.XPending.argtypes = [ctypes.c_void_p]
xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XTranslateCoordinates.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_ulong]

# Windows vanish between a tree query and the next request; those errors are expected and the
# default handler would end the process.
_ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER_TYPE(lambda display, event: 0)
xlib.XSetErrorHandler(_ignore_errors)


class Watcher:
    """A connection to one X display that finds viewable windows by title or by size."""

    def __init__(self, display_name):
        self.display = xlib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = xlib.XDefaultRootWindow(self.display)
        self.fd = xlib.XConnectionNumber(self.display)
        self.net_wm_name = xlib.XInternAtom(self.display, b"_NET_WM_NAME", 0)
        xlib.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        xlib.XFlush(self.display)
        self._event = ctypes.create_string_buffer(256)

    def close(self):
        if self.display:
            xlib.XCloseDisplay(self.display)
            self.display = None

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not xlib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                               ctypes.byref(kids), ctypes.byref(count)):
            return []
        result = [kids[i] for i in range(count.value)]
        if kids:
            xlib.XFree(kids)
        return result

    def attributes(self, window):
        attrs = XWindowAttributes()
        if not xlib.XGetWindowAttributes(self.display, window, ctypes.byref(attrs)):
            return None
        return attrs

    def property(self, window, atom):
        """(format, item count, raw bytes of up to 4 kB) of a window property, or None."""
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        items, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = xlib.XGetWindowProperty(self.display, window, atom, 0, 1024, 0,
                                         ANY_PROPERTY_TYPE, ctypes.byref(actual_type),
                                         ctypes.byref(actual_format), ctypes.byref(items),
                                         ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        try:
            size = items.value * (1 if actual_format.value == 8 else 0)
            return actual_format.value, items.value, ctypes.string_at(data.value, size)
        finally:
            xlib.XFree(data)

    def title(self, window):
        name = self.property(window, self.net_wm_name)
        if name is not None and name[0] == 8:
            return name[2].decode("utf-8", "replace")
        raw = ctypes.c_void_p()
        if xlib.XFetchName(self.display, window, ctypes.byref(raw)) and raw.value:
            try:
                return ctypes.string_at(raw.value).decode("latin-1")
            finally:
                xlib.XFree(raw)
        return None

    def viewable_windows(self, depth=4):
        """Every viewable window below the root down to `depth` levels, with its attributes."""
        found = []
        level = [self.root]
        for _ in range(depth):
            below = []
            for parent in level:
                for child in self.children(parent):
                    attrs = self.attributes(child)
                    if attrs is None or attrs.map_state != IS_VIEWABLE:
                        continue
                    found.append((child, attrs))
                    below.append(child)
            level = below
        return found

    def find_titled(self, title):
        for window, _ in self.viewable_windows():
            if self.title(window) == title:
                return window
        return None

    def find_sized(self, width, height, exclude=()):
        for window, attrs in self.viewable_windows():
            if attrs.width == width and attrs.height == height and window not in exclude:
                return window
        return None

    def wait_for(self, find, timeout=WAIT_SECONDS):
        """Calls find() until it gives a window; returns (window, time of the check that found
        it). Wakes on the root's structure events and every POLL_SECONDS otherwise."""
        deadline = time.perf_counter() + timeout
        while True:
            checked_at = time.perf_counter()
            window = find()
            if window:
                return window, checked_at
            if checked_at > deadline:
                return None, checked_at
            select.select([self.fd], [], [], POLL_SECONDS)
            while xlib.XPending(self.display):
                xlib.XNextEvent(self.display, self._event)

    def to_screen(self, window, x, y):
        sx, sy, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        xlib.XTranslateCoordinates(self.display, window, self.root, x, y, ctypes.byref(sx),
                                   ctypes.byref(sy), ctypes.byref(child))
        return sx.value, sy.value

    def move_pointer(self, x, y):
        xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        xlib.XSync(self.display, 0)

    def click(self, button=1):
        xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
        xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        xlib.XFlush(self.display)


# ---------------------------------------------------------------------------------------------
# Sessions


@contextlib.contextmanager
def x_session(width, height):
    """The tests' X session (Xvfb with openbox) on a screen of this size, and a Watcher on it;
    ended, its folder removed, on leaving."""
    workdir = tempfile.mkdtemp(prefix="tessery-bench-")
    session = XSession(workdir, desktop=Desktop("openbox", OPENBOX.wm, screen=(width, height)))
    try:
        session.start()
        watcher = Watcher(session.display)
        try:
            yield session, watcher
        finally:
            watcher.close()
    finally:
        session.stop()
        shutil.rmtree(workdir, ignore_errors=True)


@contextlib.contextmanager
def program_in(session, executable, args=()):
    """A fresh copy of a program in the session, not started yet; ended and removed on leaving."""
    program = Program(session, executable=executable, args=args)
    try:
        yield program
    finally:
        program.end()
        shutil.rmtree(program.directory, ignore_errors=True)


# ---------------------------------------------------------------------------------------------
# Benchmarks


def peak_memory_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def cpu_seconds(pid):
    """CPU time of all the process's threads so far, in nanoseconds' precision."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def time_to_map(session, watcher, command, title, settle):
    """Starts `command` (its program copied into a fresh directory of its own); returns (seconds
    to mapped, CPU seconds until then, VmHWM in kB `settle` seconds after)."""
    with program_in(session, command[0], command[1:]) as program:
        os.sync()
        begin = time.perf_counter()
        pid = program.start().pid
        window, mapped_at = watcher.wait_for(lambda: watcher.find_titled(title))
        if not window:
            raise RuntimeError(f"{os.path.basename(command[0])} mapped no window '{title}'")
        cpu = cpu_seconds(pid)
        time.sleep(settle)
        return mapped_at - begin, cpu, peak_memory_kb(pid)


def bench_startup(session, watcher, ruler, minimal, runs):
    programs = {
        "ruler": ([ruler], TITLE),
        "minimal": ([minimal], MINIMAL_TITLE),
        "minimal_text": ([minimal, "--text"], MINIMAL_TITLE),
        "minimal_label": ([minimal, "--label"], MINIMAL_TITLE),
    }
    # One unmeasured start of each warms the file cache and the X server's caches.
    for command, title in programs.values():
        time_to_map(session, watcher, command, title, 0.0)
    samples = {name: {"ms": [], "cpu_ms": [], "kb": []} for name in programs}
    failures = []
    for _ in range(runs):
        for name, (command, title) in programs.items():
            try:
                seconds, cpu, peak = time_to_map(session, watcher, command, title, 0.5)
            except RuntimeError as error:
                failures.append(str(error))
                continue
            samples[name]["ms"].append(seconds * 1000)
            samples[name]["cpu_ms"].append(cpu * 1000)
            samples[name]["kb"].append(peak)
    if any(not values["ms"] for values in samples.values()):
        raise RuntimeError("start-up never mapped: " + "; ".join(failures))
    result = {"runs": runs, "failures": failures}
    for name, values in samples.items():
        result[f"{name}_ms"] = statistics.median(values["ms"])
        result[f"{name}_cpu_ms"] = statistics.median(values["cpu_ms"])
        result[f"{name}_vmhwm_mb"] = max(values["kb"]) / 1024
        result[f"{name}_all_ms"] = [round(t, 1) for t in values["ms"]]
    result["ratio"] = result["ruler_ms"] / result["minimal_ms"]
    result["cpu_ratio"] = result["ruler_cpu_ms"] / result["minimal_cpu_ms"]
    result["ratio_text"] = result["ruler_ms"] / result["minimal_text_ms"]
    result["ratio_label"] = result["ruler_ms"] / result["minimal_label_ms"]
    return result


def bench_capture(session, screen_bench, out_json, min_time):
    """Medians of screen_bench in ms; `out_json` (an absolute path) gets its full report."""
    print(session.run(screen_bench, f"--benchmark_min_time={min_time}",
                      "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                      f"--benchmark_out={out_json}", "--benchmark_out_format=json",
                      timeout=600), flush=True)
    with open(out_json) as f:
        report = json.load(f)
    medians = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry["real_time"] / 1000.0  # us to ms
    return medians


def p2p_once(session, watcher, ruler, rest):
    """One start of the ruler, one click on its Point to Point button after the pointer rested
    on it for `rest` seconds; seconds from the click to the overlay."""
    width, height = session.desktop.screen
    with program_in(session, ruler) as program:
        program.start()
        window, _ = watcher.wait_for(lambda: watcher.find_titled(TITLE))
        if not window:
            raise RuntimeError("the ruler did not map")
        time.sleep(0.5)  # first paint and focus settle
        watcher.move_pointer(0, 0)
        time.sleep(0.2)
        x, y = watcher.to_screen(window, *P2P_BUTTON)
        watcher.move_pointer(x, y)
        time.sleep(rest)
        before = {w for w, a in watcher.viewable_windows()
                  if a.width == width and a.height == height}
        begin = time.perf_counter()
        watcher.click()
        overlay, mapped_at = watcher.wait_for(
            lambda: watcher.find_sized(width, height, exclude=before))
        if not overlay:
            raise RuntimeError("no full-screen overlay after the click")
        return mapped_at - begin


def xwd_once(session):
    """Seconds that `xwd -root` takes to read the whole screen over the X socket."""
    begin = time.perf_counter()
    subprocess.run(["xwd", "-root", "-silent"], env=session.env(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - begin


def bench_p2p(session, watcher, ruler, runs):
    """A person's click, after the pointer rested on the button for 0.2 s, and a click at once."""
    p2p_once(session, watcher, ruler, 0.2)  # warms the caches, unmeasured
    xwd_once(session)
    times, at_once, xwd_times = [], [], []
    for _ in range(runs):
        times.append(p2p_once(session, watcher, ruler, 0.2))
        at_once.append(p2p_once(session, watcher, ruler, 0.0))
        xwd_times.append(xwd_once(session))
    median = statistics.median(times)
    xwd_median = statistics.median(xwd_times)
    return {"runs": runs, "median_ms": median * 1000,
            "all_ms": [round(t * 1000, 1) for t in times],
            "xwd_median_ms": xwd_median * 1000,
            "xwd_all_ms": [round(t * 1000, 1) for t in xwd_times],
            "ratio_to_xwd": median / xwd_median,
            "at_once_median_ms": statistics.median(at_once) * 1000,
            "at_once_ratio_to_xwd": statistics.median(at_once) / xwd_median}


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="build directory")
    parser.add_argument("--out", required=True, help="JSON file for the results")
    parser.add_argument("--runs", type=int, default=10, help="start-ups of each program")
    parser.add_argument("--p2p-runs", type=int, default=7)
    parser.add_argument("--only-p2p", action="store_true", help="run the p2p benchmark alone")
    parser.add_argument("--only-startup", action="store_true",
                        help="run the start-up benchmark alone")
    parser.add_argument("--min-time", default="0.5", help="screen_bench's minimum time per run")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    ruler = os.path.join(build, "tessery-ruler")
    minimal = os.path.join(build, "bench", "minimal_window")
    screen_bench = os.path.join(build, "bench", "screen_bench")
    for path in (ruler, minimal, screen_bench):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build the benchmarks first")
    for tool in ("Xvfb", "openbox", "xwd", "xsetroot", "xprop"):
        if not shutil.which(tool):
            sys.exit(f"missing {tool}: run scripts/setup.sh --tests")

    # A signal ends the script through its finally clauses, which end the sessions.
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, lambda signum, _frame: sys.exit(128 + signum))
    results = {}
    if not args.only_p2p:
        with x_session(1920, 1080) as (session, watcher):
            print(f"startup: {args.runs} runs each on {session.display} (1920x1080)", flush=True)
            results["startup"] = bench_startup(session, watcher, ruler, minimal, args.runs)
            startup = results["startup"]
            print(f"ruler {startup['ruler_ms']:.1f} ms, minimal {startup['minimal_ms']:.1f} "
                  f"ms, minimal with text {startup['minimal_text_ms']:.1f} ms, QLabel window "
                  f"{startup['minimal_label_ms']:.1f} ms (medians); ratio to the QLabel window "
                  f"{startup['ratio_label']:.2f}; ruler VmHWM {startup['ruler_vmhwm_mb']:.1f} MB",
                  flush=True)
            if not args.only_startup:
                print("capture: screen_bench", flush=True)
                results["capture_ms"] = bench_capture(
                    session, screen_bench,
                    os.path.abspath(os.path.splitext(args.out)[0] + "-screen.json"),
                    args.min_time)
    if not args.only_startup:
        with x_session(3840, 2160) as (session, watcher):
            print(f"p2p: {args.p2p_runs} runs on {session.display} (3840x2160)", flush=True)
            results["p2p"] = bench_p2p(session, watcher, ruler, args.p2p_runs)
            p2p = results["p2p"]
            print(f"click to overlay mapped: {p2p['median_ms']:.0f} ms, xwd -root: "
                  f"{p2p['xwd_median_ms']:.0f} ms (medians); ratio {p2p['ratio_to_xwd']:.2f}; "
                  f"clicked at once: {p2p['at_once_median_ms']:.0f} ms, "
                  f"ratio {p2p['at_once_ratio_to_xwd']:.2f}",
                  flush=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
