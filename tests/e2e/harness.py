"""End-to-end harness: the real ruler executable in a desktop session of its own.

Every session derives from Session: Xvfb with a window manager here (XSession), the headless
Wayland sessions in wayland.py. A session owns a folder (the home of what runs in it) and the
processes it starts, gives their environment, and reads the program's X windows and drives the
pointer and keys through XTEST, on the X server or through XWayland. Program is the running
ruler: a copy of the executable in a fresh directory, so that the options file beside it starts
out absent. Everything started here is ended again, also when a test fails. Waiting is always a
bounded poll on something the session reports.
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
from typing import NamedTuple

PROGRAM = None  # path of the built executable, from the command line

# What the program shows.
TITLE = "Tessery Screen Ruler"
WM_CLASS = "tessery-ruler"
MAGNIFIER_SIZE = (206, 300)
P2P_BUTTON = (70, 50)  # the Point to Point button, as a client point of a horizontal ruler
# Down presses from the top of the popup menu to an item (separators are skipped).
MENU_DOWNS = {"Always on Top": 9, "Customize Color": 10, "Calibrate": 15, "Freeze and Measure": 16, "About": 17}

# The sessions: the X server's screen, and a background colour that nothing of the program draws.
SCREEN_W, SCREEN_H = 1024, 768
LEFT, TOP = 262, 134  # where a first start puts the ruler on that screen
BACKGROUND = (0x33, 0x66, 0x99)
WHITE, BLACK = (255, 255, 255), (0, 0, 0)
RED = (255, 0, 0)

# Run as root, the tests run what must meet an ordinary user's permissions as this account.
ACCOUNT = "tessery-e2e"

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


class Rect(NamedTuple):
    """A window's place and size, and whether it is viewable."""

    x: int
    y: int
    w: int
    h: int
    viewable: bool

    @property
    def place(self):
        return self.x, self.y, self.w, self.h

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


def account():
    """Whom the tests run what must meet an ordinary user's permissions as: the user running the
    tests or, run as root (CI), the account ACCOUNT, made here on first use. Its home and shell
    are an ordinary user's, so that a desktop session that looks its user up finds both."""
    if os.geteuid() != 0:
        return pwd.getpwuid(os.geteuid())
    try:
        return pwd.getpwnam(ACCOUNT)
    except KeyError:
        pass
    made = subprocess.run(["useradd", "--system", "--create-home", "--shell", "/bin/sh", ACCOUNT],
                          capture_output=True, text=True, timeout=TIMEOUT)
    try:
        return pwd.getpwnam(ACCOUNT)  # made here or by a test running alongside
    except KeyError:
        raise AssertionError(f"cannot make the account {ACCOUNT}: {made.stderr.strip()}") from None


def give_to(user, *paths):
    """Hands files to `user` (a pwd entry) where they are not its own yet."""
    for path in paths:
        if os.stat(path).st_uid != user.pw_uid:
            os.chown(path, user.pw_uid, user.pw_gid)


class Session:
    """What every session shares: its folder, the home of what runs in it; the processes it
    starts; their environment; the program's X windows and XTEST's pointer and keys."""

    user = None  # a pwd entry: whom what runs in the session runs as (None: the tests' own user)
    PROGRAM_ENV = {}  # what the program's environment adds in this kind of session

    def __init__(self, workdir):
        self.workdir = workdir
        self.runtime = workdir  # XDG_RUNTIME_DIR
        self.processes = []
        self.display = None
        self.xauthority = None
        self.wayland_display = None

    # --- what runs in the session ----------------------------------------------------------

    def inherited_env(self):
        """What the environment starts from."""
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}

    def addresses(self):
        """Where what runs in the session finds its servers; None for those it has not."""
        return {"DISPLAY": self.display, "XAUTHORITY": self.xauthority,
                "WAYLAND_DISPLAY": self.wayland_display}

    def env(self, **extra):
        """The environment of what runs in the session; `extra` adds to it or, with None
        values, removes from it."""
        env = self.inherited_env()
        env.update(HOME=self.workdir, XDG_RUNTIME_DIR=self.runtime, LC_ALL="C.UTF-8",
                   XDG_CONFIG_HOME=os.path.join(self.workdir, "config"),
                   XDG_CACHE_HOME=os.path.join(self.workdir, "cache"))
        env.update((name, value) for name, value in self.addresses().items() if value)
        for name, value in extra.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def command(self, args, env):
        """The command line and the environment that run `args` with `env` in the session."""
        return [str(a) for a in args], env

    def own(self, *paths):
        """Hands files to the session's user, where it is not the tests' own."""
        if self.user:
            give_to(self.user, *paths)

    def spawn(self, args, log, env=None, cwd=None, **popen):
        """Starts a process whose output goes to the file `log` in the session's folder, in a
        process group of its own, so that end() also ends what it started."""
        argv, env = self.command(args, env or self.env())
        with open(os.path.join(self.workdir, log), "wb") as out:
            process = subprocess.Popen(argv, env=env, stdout=out, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, cwd=cwd or self.workdir,
                                       start_new_session=True, **popen)
        self.processes.append(process)
        return process

    def run(self, *args, input=None, check=True, binary=False, env=None, timeout=TIMEOUT):
        """Runs a command to its end; its output, as text unless `binary`."""
        argv, env = self.command(args, env or self.env())
        result = subprocess.run(argv, env=env, capture_output=True, timeout=timeout,
                                input=input.encode() if isinstance(input, str) else input,
                                cwd=self.workdir)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(str(a) for a in args)} failed: "
                                 f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout if binary else result.stdout.decode()

    def log(self, name):
        return read_log(self.workdir, name)

    def end(self, process, timeout=10):
        """Ends a process started here and the whole of its group, until the last of them has
        gone (a desktop's compositor still writes its settings as it ends): SIGTERM, then SIGKILL
        for what is left after `timeout` seconds. Whether SIGTERM was enough."""
        ended = True
        try:
            os.killpg(process.pid, signal.SIGTERM)
            poll(lambda: not self.group_alive(process), "the process group to end",
                 timeout=timeout)
        except ProcessLookupError:
            pass
        except AssertionError:
            ended = False
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        process.wait()
        if process in self.processes:
            self.processes.remove(process)
        return ended

    @staticmethod
    def group_alive(process):
        process.poll()  # reaps the leader once it has ended
        try:
            os.killpg(process.pid, 0)
            return True
        except ProcessLookupError:
            return False

    def stop(self):
        """Ends everything the session started, the last started first."""
        for process in reversed(list(self.processes)):
            self.end(process)

    def describe(self):
        """What a failure message tells of the session."""
        lines = [f"  {window}: {self.geometry(window)}" for window in self.windows()]
        return "program windows:\n" + "\n".join(lines)

    # --- X windows ---------------------------------------------------------------------------

    def windows(self, title=None):
        """Ids of the viewable top-level windows with this title, or else of the program's."""
        args = ["xdotool", "search", "--onlyvisible"]
        args += ["--name", f"^{title}$"] if title else ["--class", f"^{WM_CLASS}$"]
        return [int(w) for w in self.run(*args, check=False).split()]

    def geometry(self, window):
        """The window's Rect, or None when it no longer exists."""
        info = {}
        for line in self.run("xwininfo", "-id", window, check=False).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        if "Map State" not in info:
            return None
        return Rect(int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                    int(info["Width"]), int(info["Height"]), info["Map State"] == "IsViewable")

    def window_of_size(self, w, h, exclude=()):
        """A viewable program window of the given size and its Rect, or None."""
        for window in self.windows():
            if window in exclude:
                continue
            rect = self.geometry(window)
            if rect and rect.viewable and (rect.w, rect.h) == (w, h):
                return window, rect
        return None

    def find_window(self, w, h, exclude=()):
        """A viewable program window of the given size, or None."""
        found = self.window_of_size(w, h, exclude)
        return found[0] if found else None

    def prop(self, window, name):
        return self.run("xprop", "-id", window, name, check=False).strip()

    def watch_events(self, window):
        """Starts recording the window's structure events (map, unmap, destroy, ...)."""
        log = f"xev-{window}-{len(self.processes)}.log"
        self.spawn(["stdbuf", "-oL", "xev", "-id", window, "-event", "structure",
                    "-event", "property"], log)

        # A property change of our own shows when the recorder has started listening.
        def listening():
            self.run("xprop", "-id", window, "-f", "TESSERY_E2E_MARK", "8s", "-set",
                     "TESSERY_E2E_MARK", "listening")
            return "PropertyNotify" in self.log(log)
        poll(listening, "the event recorder to listen", interval=0.2)
        return lambda: self.log(log)

    # --- input through XTEST -------------------------------------------------------------

    def xdotool(self, *args):
        self.run("xdotool", *args)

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

    def picture(self, window="root"):
        """What an X window shows, as the X server has it."""
        return Image(self.run("import", "-window", window, "-depth", "8", "ppm:-",
                              binary=True))

    def screenshot(self):
        return self.picture()


class XSession(Session):
    """Xvfb with a desktop (openbox unless told) on a display number of its own."""

    PROGRAM_ENV = {"QT_QPA_PLATFORM": "xcb"}

    def __init__(self, workdir, xft_dpi=None, desktop=OPENBOX):
        super().__init__(workdir)
        self.xft_dpi = xft_dpi
        self.desktop = desktop

    def inherited_env(self):
        env = dict(os.environ)
        for name in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY",
                     "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(name, None)
        return env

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
        self.run("xsetroot", "-solid", "#%02x%02x%02x" % BACKGROUND)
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
        self.spawn([arg.replace("{home}", self.workdir) for arg in desktop.wm], "wm.log",
                   env=self.env(**desktop.env))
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


def start_session(session_class, add_cleanup, **options):
    """A started session of `session_class` in a folder of its own; `add_cleanup` (a test's or a
    test class's) stops it and removes the folder."""
    if not PROGRAM:
        raise AssertionError("no executable given")
    workdir = tempfile.mkdtemp(prefix=f"tessery-{session_class.__name__.lower()}-")
    add_cleanup(shutil.rmtree, workdir, ignore_errors=True)
    session = session_class(workdir, **options)
    add_cleanup(session.stop)
    session.start()
    return session


class Program:
    """The running ruler, or with `executable` another program: a copy alone in a directory of
    its own (a fresh one in the session's folder unless given), started in a session.

    `options` is written as the options file first. With `installed`, the program at that path
    is started where it is instead of a copy. With `user` (a pwd entry) it runs as that user; in
    a session that runs everything as a user of its own it is that user's anyway. `env`, and the
    arguments of start(), add to or, with None values, remove from the session's environment.
    """

    def __init__(self, session, directory=None, installed=None, user=None, env=None,
                 options=None, executable=None, args=()):
        self.session = session
        self.directory = directory or tempfile.mkdtemp(prefix="program-", dir=session.workdir)
        # One log for each program directory of a session.
        self.log_name = os.path.basename(self.directory) + ".log"
        if installed:
            self.path = installed
        else:
            executable = executable or PROGRAM
            self.path = os.path.join(self.directory, os.path.basename(executable))
            if not os.path.exists(self.path):
                shutil.copy2(executable, self.path)
        if options is not None:
            with open(self.options_path, "w") as f:
                f.write(options)
        session.own(self.directory,
                    *(os.path.join(self.directory, name) for name in os.listdir(self.directory)))
        self.user = user
        self.extra_env = env if env is not None else {}
        self.args = list(args)
        self.process = None

    @property
    def options_path(self):
        return os.path.join(self.directory, "Options.ini")

    def start(self, **env):
        """Starts the program; returns its process."""
        as_user = {}
        if self.user and self.user.pw_uid != os.geteuid():
            as_user = dict(user=self.user.pw_uid, group=self.user.pw_gid, extra_groups=[])
        env = self.session.env(**{**self.session.PROGRAM_ENV, **self.extra_env, **env})
        self.process = self.session.spawn([self.path, *self.args], self.log_name,
                                          cwd=self.directory, env=env, **as_user)
        return self.process

    def ruler(self, size=None):
        """The ruler's window and place once it is viewable: the one window with its title or,
        given `size`, one of that size."""
        def found():
            self.ended()
            windows = self.session.windows(TITLE)
            if size is None and len(windows) != 1:
                return None
            for window in windows:
                rect = self.session.geometry(window)
                if rect and rect.viewable and (size is None or tuple(size) == (rect.w, rect.h)):
                    return window, rect.place
            return None
        return poll(found, "the ruler window to map", details=self.details)

    def magnifier(self, at=None, size=MAGNIFIER_SIZE):
        """The magnifier's window and place once it shows (of `size`, at a scaled desktop's
        size); given `at` on a scale edge, the pointer rests there."""
        moves = [0]

        def shown():
            self.ended()
            # A motion that reaches the ruler before it is ready is lost: move again, a pixel
            # along the edge and back.
            if at is not None:
                self.session.move(at[0] + moves[0] % 2, at[1])
                moves[0] += 1
            return self.session.window_of_size(*size)
        window, rect = poll(shown, f"the magnifier of {size}", interval=0.2,
                            details=self.details)
        return window, rect.place

    def ended(self):
        """Fails the test when the program has ended; False otherwise."""
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with {self.process.returncode}:"
                                 f"{self.details()}")
        return False

    def wait_for_exit(self):
        poll(lambda: self.process.poll() is not None, "the program to end", details=self.details)
        return self.process.returncode

    def end(self):
        """Ends the program and what it started, as a logout would; fails when it does not end
        then."""
        if self.process and not self.session.end(self.process, timeout=TIMEOUT):
            raise AssertionError("the program did not end on SIGTERM" + self.details())

    def details(self):
        return (f"\n{self.session.describe()}\nprogram output:\n" +
                self.session.log(self.log_name)[-3000:])


def wait_for_picture(session, check, what, details=None):
    """Takes screenshots until check(image) lists no mismatches; returns that image."""
    last = []

    def attempt():
        image = session.screenshot()
        last[:] = check(image)
        return image if not last else None
    return poll(attempt, what, details=lambda: "; mismatches: " + "; ".join(last[:12]) +
                (details() if details else ""))


class RulerTest(unittest.TestCase):
    """Base: one X session per test, with helpers on the ruler window."""

    xft_dpi = None
    desktop = OPENBOX

    def setUp(self):
        self.x = start_session(XSession, self.addCleanup, xft_dpi=self.xft_dpi,
                               desktop=self.desktop)
        self.workdir = self.x.workdir
        self.programdir = os.path.join(self.workdir, "program")
        os.mkdir(self.programdir)
        self.program = Program(self.x, self.programdir)

    def start_program(self):
        self.program.start()
        self.ruler, _ = self.program.ruler()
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
            return r and r.viewable and r.place == expected
        poll(matches, f"window geometry {expected}",
             details=lambda: f"; it is {self.rect(window)}" + self.program.details())

    def wait_for_picture(self, check, what):
        return wait_for_picture(self.x, check, what, self.program.details)

    def magnifier(self):
        return self.x.find_window(*MAGNIFIER_SIZE, exclude=(self.ruler,))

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
