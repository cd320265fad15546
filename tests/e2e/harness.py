"""End-to-end harness: the real ruler executable on its own X server.

Each test gets a fresh Xvfb (a free display number chosen by the server), a plain solid root,
openbox as window manager, and a copy of the executable in a fresh temporary directory, so that
the options file beside it starts out absent. Everything started here is ended again, also when
a test fails. Waiting is always a bounded poll on something X reports.
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None  # path of the built executable, from the command line
TITLE = "Tessery Screen Ruler"
WM_CLASS = "tessery-ruler"
SCREEN_W, SCREEN_H = 1024, 768
ROOT_RGB = (0x33, 0x66, 0x99)  # a root colour that nothing of the program draws
WHITE, BLACK = (255, 255, 255), (0, 0, 0)
RED = (255, 0, 0)
# Generous bounds: the machine may be busy with builds; a poll ends as soon as its condition holds.
TIMEOUT = 20.0


def not_xor(pen, pixel):
    """The colour a not-XOR pen leaves on a pixel."""
    return tuple(~(p ^ c) & 0xFF for p, c in zip(pen, pixel))


def is_dark(rgb):
    return max(rgb) < 96


def poll(condition, what, timeout=TIMEOUT, interval=0.05, details=None):
    """Returns the first true value of condition(); fails the test after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            extra = details() if details else ""
            raise AssertionError(f"timed out waiting for {what}{extra}")
        time.sleep(interval)


class Image:
    """A screenshot in RGB, read from a binary PPM."""

    def __init__(self, data):
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError(f"unexpected picture format {fields!r}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:pos + 1 + 3 * self.width * self.height]

    def __call__(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])


class Rect:
    def __init__(self, x, y, w, h, viewable):
        self.x, self.y, self.w, self.h, self.viewable = x, y, w, h, viewable

    def __repr__(self):
        return f"{self.w}x{self.h}+{self.x}+{self.y}{'' if self.viewable else ' (unmapped)'}"


class XSession:
    """Xvfb with openbox on a display number of its own."""

    def __init__(self, workdir, xft_dpi=None, size=(SCREEN_W, SCREEN_H)):
        self.workdir = workdir
        self.xft_dpi = xft_dpi
        self.size = size
        self.processes = []
        self.display = None

    def env(self):
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR",
                     "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(name, None)
        env.update(DISPLAY=self.display, HOME=self.workdir, XDG_RUNTIME_DIR=self.workdir,
                   XDG_CONFIG_HOME=os.path.join(self.workdir, "config"),
                   XDG_CACHE_HOME=os.path.join(self.workdir, "cache"), LC_ALL="C.UTF-8")
        return env

    def spawn(self, args, log, **kwargs):
        out = open(os.path.join(self.workdir, log), "wb")
        try:
            process = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, **kwargs)
        finally:
            out.close()
        self.processes.append(process)
        return process

    def start(self):
        read_end, write_end = os.pipe()
        try:
            self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                        f"{self.size[0]}x{self.size[1]}x24", "-dpi", "96", "-nolisten", "tcp",
                        "-noreset"], "xvfb.log", pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + TIMEOUT
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise AssertionError("Xvfb reported no display number")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise AssertionError("Xvfb ended without a display: " + self.log("xvfb.log"))
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.run("xsetroot", "-solid", "#%02x%02x%02x" % ROOT_RGB)
        if self.xft_dpi:
            self.run("xrdb", "-merge", input=f"Xft.dpi: {self.xft_dpi}\n")
        self.spawn(["openbox", "--sm-disable"], "openbox.log", env=self.env())
        poll(lambda: "window id #" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                                check=False),
             "openbox to manage the screen")

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()

    def log(self, name):
        try:
            with open(os.path.join(self.workdir, name), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def run(self, *args, input=None, check=True):
        result = subprocess.run(args, env=self.env(), input=input, capture_output=True,
                                text=True, timeout=TIMEOUT)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    # --- windows -------------------------------------------------------------------------

    def program_windows(self):
        """Ids of the program's viewable top-level windows."""
        out = self.run("xdotool", "search", "--onlyvisible", "--class", f"^{WM_CLASS}$",
                       check=False)
        return [int(line) for line in out.split()]

    def geometry(self, window):
        """The window's place, size and map state, or None when it no longer exists."""
        result = subprocess.run(["xwininfo", "-id", str(window)], env=self.env(),
                                capture_output=True, text=True, timeout=TIMEOUT)
        if result.returncode != 0:
            return None
        info = {}
        for line in result.stdout.splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return Rect(int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                    int(info["Width"]), int(info["Height"]), info["Map State"] == "IsViewable")

    def find_window(self, w, h, exclude=()):
        """A viewable program window of the given size, or None."""
        for window in self.program_windows():
            if window in exclude:
                continue
            rect = self.geometry(window)
            if rect and rect.viewable and (rect.w, rect.h) == (w, h):
                return window
        return None

    def prop(self, window, name):
        return self.run("xprop", "-id", str(window), name, check=False).strip()

    def tree(self):
        lines = []
        for window in self.program_windows():
            lines.append(f"  {window}: {self.geometry(window)}")
        return "\nprogram windows:\n" + "\n".join(lines)

    def watch_events(self, window):
        """Starts recording the window's structure events (map, unmap, destroy, ...)."""
        log = f"xev-{window}-{len(self.processes)}.log"
        self.spawn(["stdbuf", "-oL", "xev", "-id", str(window), "-event", "structure",
                    "-event", "property"], log, env=self.env())

        # A property change of our own shows when the recorder has started listening.
        def listening():
            self.run("xprop", "-id", str(window), "-f", "TESSERY_E2E_MARK", "8s", "-set",
                     "TESSERY_E2E_MARK", "listening")
            return "PropertyNotify" in self.log(log)
        poll(listening, "the event recorder to listen", interval=0.2)
        return lambda: self.log(log)

    # --- input ---------------------------------------------------------------------------

    def xdotool(self, *args):
        self.run("xdotool", *[str(a) for a in args])

    def move(self, x, y):
        self.xdotool("mousemove", x, y)

    def pointer(self):
        out = self.run("xdotool", "getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def press(self, button=1):
        self.xdotool("mousedown", button)

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.xdotool("click", button)

    def drag(self, start, end, steps=6, release=True):
        """Presses at start, moves to end in a few steps and releases unless told not to."""
        self.move(*start)
        self.press()
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps,
                      start[1] + (end[1] - start[1]) * i // steps)
        if release:
            self.release()

    def key(self, *names):
        self.xdotool("key", *names)

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)

    # --- pixels --------------------------------------------------------------------------

    def screenshot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env(), capture_output=True, timeout=TIMEOUT,
                              check=True).stdout
        return Image(data)


class Program:
    """A copy of the executable, alone in a fresh directory, started on a session."""

    def __init__(self, session, directory):
        self.session = session
        self.directory = directory
        self.path = os.path.join(directory, os.path.basename(PROGRAM))
        if not os.path.exists(self.path):
            shutil.copy2(PROGRAM, self.path)
        self.process = None

    @property
    def options_path(self):
        return os.path.join(self.directory, "Options.ini")

    def start(self):
        """Starts the program and returns the id of its ruler window once it is viewable."""
        env = self.session.env()
        env["QT_QPA_PLATFORM"] = "xcb"
        self.process = self.session.spawn([self.path], "program.log", cwd=self.directory,
                                          env=env)
        return poll(self._ruler, "the ruler window to map", details=self.details)

    def _ruler(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with {self.process.returncode}:"
                                 f" {self.session.log('program.log')}")
        out = self.session.run("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$",
                               check=False)
        windows = [int(w) for w in out.split()]
        return windows[0] if len(windows) == 1 else None

    def wait_for_exit(self):
        poll(lambda: self.process.poll() is not None, "the program to end", details=self.details)
        return self.process.returncode

    def details(self):
        return self.session.tree() + "\nprogram output:\n" + self.session.log("program.log")


class RulerTest(unittest.TestCase):
    """Base: one X session per test, with helpers on the ruler window."""

    xft_dpi = None
    screen_size = (SCREEN_W, SCREEN_H)

    def setUp(self):
        if not PROGRAM:
            raise AssertionError("no executable given")
        self.workdir = tempfile.mkdtemp(prefix="tessery-e2e-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.x = XSession(self.workdir, xft_dpi=self.xft_dpi, size=self.screen_size)
        self.addCleanup(self.x.stop)
        self.x.start()
        self.programdir = os.path.join(self.workdir, "program")
        os.mkdir(self.programdir)
        self.program = Program(self.x, self.programdir)

    def start_program(self):
        self.ruler = self.program.start()
        return self.ruler

    def rect(self, window=None):
        return self.x.geometry(self.ruler if window is None else window)

    def at(self, cx, cy):
        """Screen point of a client point of the ruler."""
        r = self.rect()
        return r.x + cx, r.y + cy

    def wait_for_rect(self, expected, window=None):
        """Waits until the window is viewable with (x, y, w, h) == expected."""
        def matches():
            r = self.rect(window)
            return r and r.viewable and (r.x, r.y, r.w, r.h) == expected
        poll(matches, f"window geometry {expected}",
             details=lambda: f"; it is {self.rect(window)}" + self.program.details())

    def wait_for_picture(self, check, what):
        """Takes screenshots until check(image) lists no mismatches; returns that image."""
        last = []

        def attempt():
            image = self.x.screenshot()
            last[:] = check(image)
            return image if not last else None
        return poll(attempt, what, details=lambda: "; mismatches: " + "; ".join(last[:12]))

    def magnifier(self):
        return self.x.find_window(206, 300, exclude=(self.ruler,))

    def hover_body(self, cx, cy):
        """Puts the pointer on the ruler's body at a client point once the ruler follows it.

        A stop in the top measuring zone shows the magnifier and the move on into the body hides
        it again: the ruler has then handled both moves and has the body's cursor.
        """
        self.x.move(*self.at(cx, 5))
        poll(self.magnifier, "the magnifier over the top zone", details=self.program.details)
        self.x.move(*self.at(cx, cy))
        poll(lambda: not self.magnifier(), "the magnifier to hide over the body",
             details=self.program.details)

    def park_pointer(self):
        """Moves the pointer to a corner where no program window stands."""
        self.x.move(SCREEN_W - 2, SCREEN_H - 2)


def expect(mismatches, image, x, y, wanted, label=""):
    """Notes a mismatch when the pixel at (x, y) is not the colour `wanted`."""
    got = image(x, y)
    if got != tuple(wanted):
        mismatches.append(f"{label}({x},{y}) is {got}, not {tuple(wanted)}")


def main():
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit("usage: test_<group>.py <path of tessery-ruler> [unittest arguments]")
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(module="__main__", argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
