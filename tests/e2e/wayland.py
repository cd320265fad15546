"""Headless Wayland sessions for end-to-end tests, with XWayland, run as an ordinary user: sway,
GNOME Shell and KWin.

Wayland compositors refuse to run as root, so when the tests run as root the session belongs to
a user of its own (made here when missing). Each session runs inside dbus-run-session on one
1280 x 800 output. Under sway (WLR_BACKENDS=headless, the pixman renderer) the output shows a
solid background and a bar along the top that a Wayland client (swaybar) draws; screenshots come
from grim. X windows are read, and the pointer and keys driven, through XWayland (XTEST): with no
input device the seat offers no pointer, so sway's own cursor commands reach no client.
"""

import glob
import json
import os
import pwd
import shutil
import subprocess
import tempfile

from harness import TIMEOUT, Image, poll, read_log

USER = "tessery-e2e"
OUTPUT_W, OUTPUT_H = 1280, 800
BACKGROUND = (0x33, 0x66, 0x99)
BAR_RGB = (0x22, 0x22, 0x22)
WM_CLASS = "tessery-ruler"
RULER_TITLE = "Tessery Screen Ruler"
MAGNIFIER_SIZE = (206, 300)


def session_user():
    """The user the session runs as: this one, unless it is root."""
    if os.getuid() != 0:
        return pwd.getpwuid(os.getuid())
    try:
        return pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--create-home", "--shell", "/bin/sh", USER], check=True,
                       capture_output=True, timeout=TIMEOUT)
        return pwd.getpwnam(USER)


class WaylandSession:
    """What every headless session shares: its user, its environment, its processes, and the X
    windows that XWayland shows."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.user = session_user()
        self.runtime = os.path.join(workdir, "run")
        self.processes = []
        self.display = None
        self.xauthority = None
        self.swaysock = None
        self.wayland_display = None

    # --- running as the session's user --------------------------------------------------

    def own(self, path):
        if os.getuid() == 0:
            os.chown(path, self.user.pw_uid, self.user.pw_gid)

    def as_user(self, args):
        if os.getuid() == 0:
            return ["runuser", "-u", self.user.pw_name, "--"] + list(args)
        return list(args)

    def env(self, **extra):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.workdir,
               "XDG_RUNTIME_DIR": self.runtime, "LC_ALL": "C.UTF-8",
               "XDG_CONFIG_HOME": os.path.join(self.workdir, "config"),
               "XDG_CACHE_HOME": os.path.join(self.workdir, "cache")}
        if self.wayland_display:
            env["WAYLAND_DISPLAY"] = self.wayland_display
        if self.swaysock:
            env["SWAYSOCK"] = self.swaysock
        if self.display:
            env["DISPLAY"] = self.display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        if os.path.exists(os.path.join(self.workdir, "bus")):
            env["DBUS_SESSION_BUS_ADDRESS"] = self.log("bus").strip()
        env.update(extra)
        return env

    def command(self, args, env):
        return self.as_user(["env", "-i"] + [f"{k}={v}" for k, v in env.items()] + list(args))

    def spawn(self, args, log, env=None, cwd=None):
        out = open(os.path.join(self.workdir, log), "wb")
        try:
            process = subprocess.Popen(self.command(args, env or self.env()), stdout=out,
                                       stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                       cwd=cwd or self.workdir, start_new_session=True)
        finally:
            out.close()
        self.processes.append(process)
        return process

    def run(self, *args, check=True, binary=False, env=None):
        result = subprocess.run(self.command(args, env or self.env()), capture_output=True,
                                timeout=TIMEOUT, cwd=self.workdir)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(args)} failed: {result.stderr.decode().strip()}")
        return result.stdout if binary else result.stdout.decode()

    def log(self, name):
        return read_log(self.workdir, name)

    # --- the session ---------------------------------------------------------------------

    def prepare(self):
        self.own(self.workdir)
        os.chmod(self.workdir, 0o755)
        os.mkdir(self.runtime, 0o700)
        self.own(self.runtime)

    def stop(self):
        for process in reversed(self.processes):
            # The whole group: dbus-run-session, its bus and the compositor with its children,
            # until the last of them has gone (KWin still writes its settings as it ends).
            try:
                os.killpg(process.pid, 15)
                poll(lambda: not self.group_alive(process), "the session to end", timeout=10)
            except AssertionError:
                try:
                    os.killpg(process.pid, 9)
                except ProcessLookupError:
                    pass
            except ProcessLookupError:
                pass
            process.wait()
        self.processes.clear()

    @staticmethod
    def group_alive(process):
        process.poll()  # reaps the leader once it has ended
        try:
            os.killpg(process.pid, 0)
            return True
        except ProcessLookupError:
            return False

    # --- X windows through XWayland -----------------------------------------------------

    def pointer_to(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y))

    def press(self):
        self.run("xdotool", "mousedown", "1")

    def release(self):
        self.run("xdotool", "mouseup", "1")

    def key(self, name):
        self.run("xdotool", "key", name)


    def x_windows(self, name=None):
        args = ["xdotool", "search", "--onlyvisible"]
        args += ["--name", f"^{name}$"] if name else ["--class", f"^{WM_CLASS}$"]
        return [int(w) for w in self.run(*args, check=False).split()]

    def x_geometry(self, window):
        out = self.run("xwininfo", "-id", str(window), check=False)
        info = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        if "Width" not in info:
            return None
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]), info["Map State"] == "IsViewable")

    def x_window_of_size(self, w, h):
        for window in self.x_windows():
            g = self.x_geometry(window)
            if g and g[4] and g[2:4] == (w, h):
                return window, g
        return None


class SwaySession(WaylandSession):
    """sway on a headless output, XWayland enabled (or not), inside dbus-run-session. The output
    may be turned (sway's transform, such as "90"): `size` is then the upright monitor's."""

    def __init__(self, workdir, xwayland=True, transform="normal"):
        super().__init__(workdir)
        self.xwayland = xwayland
        self.transform = transform
        turned = transform.removeprefix("flipped-") in ("90", "270")
        self.size = (OUTPUT_H, OUTPUT_W) if turned else (OUTPUT_W, OUTPUT_H)

    def start(self):
        self.prepare()
        config = os.path.join(self.workdir, "sway.conf")
        with open(config, "w") as f:
            f.write(f"output HEADLESS-1 resolution {OUTPUT_W}x{OUTPUT_H} "
                    f"transform {self.transform} "
                    "bg #%02x%02x%02x solid_color\n" % BACKGROUND)
            f.write(f"xwayland {'enable' if self.xwayland else 'disable'}\n")
            f.write("bar {\n  position top\n  status_command echo tessery\n"
                    "  colors {\n    background #%02x%02x%02x\n  }\n}\n" % BAR_RGB)
        launcher = os.path.join(self.workdir, "session.sh")
        with open(launcher, "w") as f:
            f.write('echo "$DBUS_SESSION_BUS_ADDRESS" > "$HOME/bus"\n'
                    'exec sway -c "$HOME/sway.conf"\n')
        env = self.env(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                       WLR_RENDERER="pixman", XDG_CURRENT_DESKTOP="sway")
        self.spawn(["dbus-run-session", "--", "sh", launcher], "sway.log", env=env)

        def ready():
            if self.processes[0].poll() is not None:
                raise AssertionError("sway ended: " + self.log("sway.log")[-2000:])
            sockets = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            waylands = [p for p in glob.glob(os.path.join(self.runtime, "wayland-*"))
                        if not p.endswith(".lock")]
            if sockets and waylands:
                self.swaysock, self.wayland_display = sockets[0], os.path.basename(waylands[0])
                return True
            return False
        poll(ready, "sway to listen")
        try:
            poll(self.bar_drawn, "the bar to be drawn", timeout=TIMEOUT / 2)
        except AssertionError:
            # Now and then (twice in many runs, never when tried on purpose) the bar does not
            # come: sway's reload starts swaybar again.
            self.swaymsg("reload")
        poll(self.bar_drawn, "the bar to be drawn",
             details=lambda: f"\nswaybar: {self.run('pgrep', '-a', 'swaybar', check=False)}"
             f"\n{self.log('sway.log')[-2000:]}")
        if self.xwayland:
            target = os.path.join(self.workdir, "display")
            self.swaymsg("exec", f"echo $DISPLAY > {target}")
            poll(lambda: self.log("display").strip(), "XWayland's display name")
            self.display = self.log("display").strip()

    def bar_drawn(self):
        try:
            return self.screenshot()(self.size[0] - 5, 5) == BAR_RGB
        except (AssertionError, subprocess.SubprocessError, ValueError):
            return False

    # --- sway ---------------------------------------------------------------------------

    def swaymsg(self, *args):
        return self.run("swaymsg", *args)

    def tree(self):
        return json.loads(self.run("swaymsg", "-t", "get_tree", "-r"))

    def views(self):
        """Every window sway manages: (node, floating) for each."""
        found = []

        def walk(node, floating):
            if node.get("pid"):
                found.append((node, floating))
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)
        walk(self.tree(), False)
        return found

    def screenshot(self):
        return Image(self.run("grim", "-t", "ppm", "-", binary=True))

    def describe(self):
        views = [(n.get("name"), n.get("rect"), n.get("shell"), f) for n, f in self.views()]
        return f"views: {views}"


class PortalSession(WaylandSession):
    """A desktop that keeps what it draws from X clients, so that the screen is read through the
    desktop portal: one 1280 x 800 virtual output with XWayland, run by a script of its own
    inside dbus-run-session. The script writes the bus address to "bus" and, once the desktop is
    ready, XWayland's command line to "ready"."""

    NAME = None  # what the desktop is called in messages
    DESKTOP = None  # XDG_CURRENT_DESKTOP
    FILES = ()  # the script first, then what it uses, beside this file
    LOG = "session.log"
    compositor_pointer = None  # where the desktop's own pointer stands, when known

    def start(self):
        self.prepare()
        for name in self.FILES:
            self.copy_here(name)
        env = self.env(XDG_CURRENT_DESKTOP=self.DESKTOP, XDG_SESSION_TYPE="wayland",
                       WAYLAND_DISPLAY="wayland-tessery", SESSION_DIR=self.workdir,
                       BACKGROUND="#%02x%02x%02x" % BACKGROUND,
                       SIZE=f"{OUTPUT_W}x{OUTPUT_H}", **self.session_env())
        self.spawn(["dbus-run-session", "--", "bash", os.path.join(self.workdir, self.FILES[0])],
                   self.LOG, env=env)

        def ready():
            if self.processes[0].poll() is not None:
                raise AssertionError(f"the {self.NAME} session ended: " +
                                     self.log(self.LOG)[-3000:])
            return self.log("ready").strip()
        poll(ready, f"{self.NAME} to start", timeout=120,
             details=lambda: self.log(self.LOG)[-3000:])
        self.wayland_display = "wayland-tessery"
        # XWayland's display and its key, if it has one, from its command line.
        words = self.log("ready").split()
        self.display = next(w for w in words if w.startswith(":"))
        if "-auth" in words:
            self.xauthority = words[words.index("-auth") + 1]

    def session_env(self):
        return {}

    def copy_here(self, name):
        """A copy of a file beside this one that the session's user can read wherever the
        tests stand."""
        path = os.path.join(self.workdir, name)
        if not os.path.exists(path):
            shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), path)
            self.own(path)
        return path

    def x_picture(self, window):
        """What an X window shows, read through XWayland."""
        return Image(self.run("import", "-window", str(window), "-depth", "8", "ppm:-",
                              binary=True))

    def describe(self):
        return f"{self.NAME} log:\n" + self.log(self.LOG)[-1500:]


class GnomeSession(PortalSession):
    """GNOME Shell headless (see gnome_session.sh) on a solid background under GNOME's black top
    bar. The shell wants a system bus: a private, empty one does. Unsandboxed programs may take
    screenshots without the "Allow?" question, as a user who said yes once would have it; the
    overview that the shell opens at start is closed."""

    NAME = "GNOME Shell"
    DESKTOP = "GNOME"
    FILES = ("gnome_session.sh", "pipewire.sh")
    LOG = "gnome.log"

    def click_anywhere(self, *points):
        """Clicks that reach Wayland windows too, through the shell's remote desktop interface."""
        self.run("python3", self.copy_here("gnome_clicks.py"), *(f"{x},{y}" for x, y in points))


class KdeSession(PortalSession):
    """KWin headless (see kde_session.sh) with KDE's portal, the screen covered by a Wayland
    client in the background colour (KWin alone draws black). KWin's own pointer stays in the
    middle of the output: XTEST moves only XWayland's."""

    NAME = "KWin"
    DESKTOP = "KDE"
    FILES = ("kde_session.sh", "pipewire.sh", "backdrop.py")
    LOG = "kwin.log"

    def __init__(self, workdir):
        super().__init__(workdir)
        self.compositor_pointer = (OUTPUT_W // 2, OUTPUT_H // 2)

    def session_env(self):
        # KDE's own programs, the portal among them, are Wayland clients (the ruler is not).
        return {"QT_QPA_PLATFORM": "wayland"}


class SessionProgram:
    """A copy of the executable in a directory of the session's user, started in the session."""

    def __init__(self, session, program, options=None):
        self.session = session
        # One directory, options file and log for each program a session runs.
        self.directory = tempfile.mkdtemp(prefix="program-", dir=session.workdir)
        self.log_name = os.path.basename(self.directory) + ".log"
        session.own(self.directory)
        self.path = os.path.join(self.directory, os.path.basename(program))
        shutil.copy2(program, self.path)
        if options is not None:
            with open(os.path.join(self.directory, "Options.ini"), "w") as f:
                f.write(options)
        for name in os.listdir(self.directory):
            session.own(os.path.join(self.directory, name))
        self.process = None

    def start(self, **env):
        self.process = self.session.spawn([self.path], self.log_name, cwd=self.directory,
                                          env=self.session.env(**env))
        return self.process

    def ruler(self, size):
        """The ruler's X window and place once it is viewable at `size`."""
        def found():
            self.ended()
            for window in self.session.x_windows(RULER_TITLE):
                g = self.session.x_geometry(window)
                if g and g[4] and g[2:4] == tuple(size):
                    return window, g[:4]
            return None
        return poll(found, "the ruler through XWayland", details=self.details)

    def magnifier(self, at=None):
        """The magnifier's X window and place once it shows; given `at` on a scale edge, the
        pointer rests there."""
        moves = [0]

        def shown():
            self.ended()
            # A motion that reaches the ruler before it is ready is lost: move again, a pixel
            # along the edge and back.
            if at is not None:
                self.session.pointer_to(at[0] + moves[0] % 2, at[1])
                moves[0] += 1
            return self.session.x_window_of_size(*MAGNIFIER_SIZE)
        window, g = poll(shown, "the magnifier", interval=0.2, details=self.details)
        return window, g[:4]

    def details(self):
        return (f"\n{self.session.describe()}\nprogram output:\n" +
                self.session.log(self.log_name)[-3000:])

    def ended(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with {self.process.returncode}:"
                                 f"{self.details()}")
        return False

