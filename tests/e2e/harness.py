"""End-to-end harness: the real ruler executable on its own X server.

Each test gets a fresh Xvfb (a free display number chosen by the server), a plain solid root,
a desktop (openbox unless told: window manager, panels, monitors; see Desktop), and a copy of the
executable in a fresh temporary directory, so that the options file beside it starts out absent.
Everything started here is ended again, also when a test fails. Waiting is always a bounded poll
on something X reports.
"""

import os
import pwd
import select
import shutil
import signal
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
# Down presses from the top of the popup menu to an item (separators are skipped).
MENU_DOWNS = {"Always on Top": 8, "Customize Color": 9, "About": 15}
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


def read_log(workdir, name):
    """The text of a log file in `workdir`; empty when there is none."""
    try:
        with open(os.path.join(workdir, name), "rb") as f:
            return f.read().decode(errors="replace")
    except OSError:
        return ""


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


class Monitor:
    """A monitor of the desktop: place and size in pixels, size in millimetres."""

    def __init__(self, name, x, y, w, h, mm_w, mm_h, primary=False):
        self.name, self.x, self.y, self.w, self.h = name, x, y, w, h
        self.mm_w, self.mm_h, self.primary = mm_w, mm_h, primary

    def contains(self, x, y):
        return self.x <= x < self.x + self.w and self.y <= y < self.y + self.h

    def xrandr(self, output):
        return ["xrandr", "--setmonitor", self.name,
                f"{self.w}/{self.mm_w}x{self.h}/{self.mm_h}+{self.x}+{self.y}", output]


class Desktop:
    """What a session runs: the X screen, its monitors and the window manager with its panels.

    `wm` is the command line; "{home}" in it stands for the session's home directory, where
    `files` (relative path to text) are written first. `panel` says that the window manager
    shows a panel, waited for through the work area it takes. Without `monitors` the screen is
    one monitor whose millimetres are the X server's (`screen_mm`).
    """

    def __init__(self, name, wm, screen=(SCREEN_W, SCREEN_H), dpi=96, monitors=(), panel=False,
                 env=None, files=None, screen_mm=None):
        self.name, self.wm, self.screen, self.dpi = name, wm, screen, dpi
        self.monitors = list(monitors) or [
            Monitor("screen", 0, 0, screen[0], screen[1],
                    *(screen_mm or [round(side * 25.4 / dpi) for side in screen]), True)]
        self.layout = bool(monitors)
        self.panel, self.env, self.files = panel, env or {}, files or {}

    def __repr__(self):
        return self.name


OPENBOX = Desktop("openbox", ["openbox", "--sm-disable"])


class XSession:
    """Xvfb with a desktop (openbox unless told) on a display number of its own."""

    def __init__(self, workdir, xft_dpi=None, desktop=OPENBOX):
        self.workdir = workdir
        self.xft_dpi = xft_dpi
        self.desktop = desktop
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
            # A process group of its own, so that stop() also ends what it started.
            process = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, start_new_session=True,
                                       **kwargs)
        finally:
            out.close()
        self.processes.append(process)
        return process

    def start(self):
        read_end, write_end = os.pipe()
        try:
            width, height = self.desktop.screen
            self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                        f"{width}x{height}x24", "-dpi", str(self.desktop.dpi), "-nolisten",
                        "tcp", "-noreset"], "xvfb.log", pass_fds=(write_end,))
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
        self.start_desktop()

    def start_desktop(self):
        desktop = self.desktop
        if desktop.layout:
            for i, monitor in enumerate(desktop.monitors):
                # The first monitor takes the output, the others are monitors of no output.
                self.run(*monitor.xrandr("screen" if i == 0 else "none"))
            if desktop.monitors[0].primary:
                self.run("xrandr", "--output", "screen", "--primary")
        for path, text in desktop.files.items():
            full = os.path.join(self.workdir, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        env = self.env()
        env.update(desktop.env)
        self.spawn([arg.replace("{home}", self.workdir) for arg in desktop.wm], "wm.log", env=env)
        poll(lambda: "window id #" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                                check=False),
             f"{desktop.name} to manage the screen", details=lambda: "; " + self.log("wm.log"))
        if desktop.panel:
            full = [0, 0, *desktop.screen]
            poll(lambda: self.work_area() not in (None, full), f"the panel of {desktop.name}",
                 details=lambda: f"; work area {self.work_area()}; " + self.log("wm.log"))

    def work_area(self):
        """The first desktop's work area as [x, y, w, h], or None when none is set."""
        out = self.run("xprop", "-root", "_NET_WORKAREA", check=False)
        if "=" not in out:
            return None
        return [int(v) for v in out.split("=", 1)[1].split(",")[:4]]

    def supports(self, atom):
        """Whether the window manager lists the atom in _NET_SUPPORTED."""
        return atom in self.run("xprop", "-root", "_NET_SUPPORTED", check=False)

    def stop(self):
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.processes.clear()

    def log(self, name):
        return read_log(self.workdir, name)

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


ORDINARY_USER = "tessery-e2e"


def ordinary_user():
    """The (uid, gid) a program runs as to meet the permissions a user meets.

    Tests run by an ordinary user run as that user. Run as root (CI), they use an account of
    their own, made here when the set-up script has not made it yet.
    """
    if os.geteuid() != 0:
        return os.getuid(), os.getgid()
    try:
        entry = pwd.getpwnam(ORDINARY_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        ORDINARY_USER], capture_output=True)
        entry = pwd.getpwnam(ORDINARY_USER)  # made here or by a test running alongside
    return entry.pw_uid, entry.pw_gid


def give_to(uid, gid, *paths):
    """Hands folders to the user a program runs as (a no-op for one's own)."""
    for path in paths:
        if os.stat(path).st_uid != uid:
            os.chown(path, uid, gid)


class Program:
    """A copy of the executable, alone in a fresh directory, started on a session.

    With `installed`, the program at that path is started where it is instead of a copy. With
    `user` (uid, gid), it runs as that user. `env` adds to or, with None values, removes from the
    session's environment.
    """

    def __init__(self, session, directory, installed=None, user=None, env=None):
        self.session = session
        self.directory = directory
        if installed:
            self.path = installed
        else:
            self.path = os.path.join(directory, os.path.basename(PROGRAM))
            if not os.path.exists(self.path):
                shutil.copy2(PROGRAM, self.path)
        self.user = user
        self.extra_env = env or {}
        self.process = None

    @property
    def options_path(self):
        return os.path.join(self.directory, "Options.ini")

    def start(self):
        """Starts the program and returns the id of its ruler window once it is viewable."""
        env = self.session.env()
        env["QT_QPA_PLATFORM"] = "xcb"
        for name, value in self.extra_env.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        as_user = {}
        if self.user and self.user[0] != os.geteuid():
            as_user = dict(user=self.user[0], group=self.user[1], extra_groups=[])
        self.process = self.session.spawn([self.path], "program.log", cwd=self.directory,
                                          env=env, **as_user)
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
    desktop = OPENBOX

    def setUp(self):
        if not PROGRAM:
            raise AssertionError("no executable given")
        self.workdir = tempfile.mkdtemp(prefix="tessery-e2e-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.x = XSession(self.workdir, xft_dpi=self.xft_dpi, desktop=self.desktop)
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
