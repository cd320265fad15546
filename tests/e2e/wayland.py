"""Headless Wayland sessions for end-to-end tests, with XWayland, run as an ordinary user: sway,
GNOME Shell and KWin.

Wayland compositors refuse to run as root, so when the tests run as root the session belongs to
the tests' account (see harness.account). Each session runs inside dbus-run-session on one
1280 x 800 output. Under sway (WLR_BACKENDS=headless, the pixman renderer) the output shows a
solid background (or, when asked, a fine pattern) and a bar along the top that a Wayland client
(swaybar) draws; screenshots come from grim. X windows are read, and the pointer and keys driven,
through XWayland (XTEST): with no input device the seat offers no pointer, so sway's own cursor
commands reach no client.
"""

import glob
import json
import os
import shutil
import signal
import subprocess
from typing import NamedTuple

from harness import BACKGROUND, TIMEOUT, Image, Session, account, poll

OUTPUT_W, OUTPUT_H = 1280, 800
BAR_RGB = (0x22, 0x22, 0x22)
X11_SOCKET_DIR = "/tmp/.X11-unix"
OUTPUT = "HEADLESS-1"  # sway's name for its headless output
BESIDE = "HEADLESS-2"  # and for a second one, when asked for
# The side of the square that the fine background pattern repeats.
PATTERN_TILE = 256


def pattern(x, y):
    """The fine background's colour at a pixel of its tile: no two neighbours alike (a red
    checkerboard), and green and blue give the place, so that any resampling or shift shows.
    Never black, silver or the solid background, which the program's windows show."""
    x, y = x % PATTERN_TILE, y % PATTERN_TILE
    return (0xE0 if (x + y) % 2 else 0x20, x, y)


class WaylandSession(Session):
    """What every headless session adds: its user, a runtime folder of its own, and an
    environment of nothing but the session's own, with its bus."""

    def __init__(self, workdir):
        super().__init__(workdir)
        self.user = account()
        self.runtime = os.path.join(workdir, "run")

    def addresses(self):
        found = super().addresses()
        if os.path.exists(os.path.join(self.workdir, "bus")):
            found["DBUS_SESSION_BUS_ADDRESS"] = self.log("bus").strip()
        return found

    def command(self, args, env):
        # Nothing of the tests' own environment, and the session's user when run as root.
        argv = ["env", "-i"] + [f"{k}={v}" for k, v in env.items()] + [str(a) for a in args]
        if os.geteuid() == 0:
            argv = ["runuser", "-u", self.user.pw_name, "--"] + argv
        return argv, None

    def pattern_tile(self):
        """A file of the fine pattern's tile (a binary PPM) that the session's user can read."""
        path = os.path.join(self.workdir, "pattern.ppm")
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (PATTERN_TILE, PATTERN_TILE))
            f.write(bytes(c for y in range(PATTERN_TILE) for x in range(PATTERN_TILE)
                          for c in pattern(x, y)))
        self.own(path)
        return path

    def prepare(self):
        self.own(self.workdir)
        os.chmod(self.workdir, 0o755)
        os.mkdir(self.runtime, 0o700)
        self.own(self.runtime)
        # Compositors open XWayland's socket in /tmp/.X11-unix but, unlike an X server, never
        # make the folder, which a booted system's tmpfiles do; on a machine where no X server
        # ran yet it is missing (GNOME's shell then stops, KWin runs without XWayland). Made here
        # as they make it, shared and sticky.
        try:
            os.mkdir(X11_SOCKET_DIR)
            os.chmod(X11_SOCKET_DIR, 0o1777)
        except FileExistsError:
            pass


class SwayOutput(NamedTuple):
    """One of sway's outputs: its name, scale and left edge in the layout (desktop pixels)."""

    name: str
    scale: float
    left: int = 0


class SwaySession(WaylandSession):
    """sway on a headless output, XWayland enabled (or not), inside dbus-run-session. The output
    may be turned (sway's transform, such as "90"): `size` is then the upright monitor's. At a
    `scale` above 1 the output has `device` pixels ((1280, 800) times the scale, rounded) and
    `size` is its layout in desktop pixels, as X windows have it (grim's pictures have device
    pixels). Given `beside_scale`, a second output of the same layout size at that scale stands
    to the right of the first (upright both): `outputs` names them."""

    def __init__(self, workdir, xwayland=True, transform="normal", scale=1, beside_scale=None):
        super().__init__(workdir)
        self.xwayland = xwayland
        self.transform = transform
        self.scale = scale
        turned = transform.removeprefix("flipped-") in ("90", "270")
        self.device = (round(OUTPUT_W * scale), round(OUTPUT_H * scale))
        self.size = (OUTPUT_H, OUTPUT_W) if turned else (OUTPUT_W, OUTPUT_H)
        self.outputs = [SwayOutput(OUTPUT, scale)]
        if beside_scale is not None:
            self.outputs.append(SwayOutput(BESIDE, beside_scale, self.size[0]))
        self.swaysock = None

    def addresses(self):
        return dict(super().addresses(), SWAYSOCK=self.swaysock)

    def start(self):
        self.prepare()
        config = os.path.join(self.workdir, "sway.conf")
        with open(config, "w") as f:
            f.write(f"output {OUTPUT} resolution {self.device[0]}x{self.device[1]} "
                    f"scale {self.scale} transform {self.transform} "
                    "bg #%02x%02x%02x solid_color\n" % BACKGROUND)
            for output in self.outputs[1:]:
                f.write(f"output {OUTPUT} position 0 0\n"
                        f"output {output.name} resolution {round(OUTPUT_W * output.scale)}x"
                        f"{round(OUTPUT_H * output.scale)} scale {output.scale} "
                        f"position {output.left} 0 bg #%02x%02x%02x solid_color\n" % BACKGROUND)
            f.write(f"xwayland {'enable' if self.xwayland else 'disable'}\n")
            f.write("bar {\n  position top\n  status_command echo tessery\n"
                    "  colors {\n    background #%02x%02x%02x\n  }\n}\n" % BAR_RGB)
        launcher = os.path.join(self.workdir, "session.sh")
        with open(launcher, "w") as f:
            f.write('echo "$DBUS_SESSION_BUS_ADDRESS" > "$HOME/bus"\n'
                    'exec sway -c "$HOME/sway.conf"\n')
        env = self.env(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                       WLR_RENDERER="pixman", XDG_CURRENT_DESKTOP="sway",
                       WLR_HEADLESS_OUTPUTS=str(len(self.outputs)))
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

    def screenshot(self, output=None):
        """grim's picture of the whole layout or, given its name, of one output alone."""
        only = ["-o", output] if output else []
        return Image(self.run("grim", *only, "-t", "ppm", "-", binary=True))

    def show_pattern(self, output=OUTPUT):
        """The fine pattern as the output's background instead of the solid colour, tiled from
        the output's top left. swaybg draws at the whole scale the compositor offers clients
        (2 at 1.5 as well): at a whole scale each pixel of the tile is one device pixel; at 1.5
        sway shrinks the picture, and neighbouring device pixels still differ."""
        self.swaymsg("output", output, "bg", self.pattern_tile(), "tile")

    def show_colour(self, rgb, output=OUTPUT):
        """A solid background of this colour."""
        self.swaymsg("output", output, "bg", "#%02x%02x%02x" % rgb, "solid_color")

    def describe(self):
        views = [(n.get("name"), n.get("rect"), n.get("shell"), f) for n, f in self.views()]
        return f"views: {views}"


class PortalSession(WaylandSession):
    """A desktop that keeps what it draws from X clients, so that the screen is read through the
    desktop portal: one virtual output (1280 x 800 unless given) with XWayland, run by a script of its own
    inside dbus-run-session. The script writes the bus address to "bus" and, once the desktop is
    ready, XWayland's command line to "ready"."""

    NAME = None  # what the desktop is called in messages
    DESKTOP = None  # XDG_CURRENT_DESKTOP
    FILES = ()  # the script first, then what it uses, beside this file
    LOG = "session.log"
    compositor_pointer = None  # where the desktop's own pointer stands, when known

    def __init__(self, workdir, size=(OUTPUT_W, OUTPUT_H), scale=1):
        super().__init__(workdir)
        self.size = size
        self.scale = scale

    def start(self):
        self.prepare()
        for name in self.FILES:
            self.copy_here(name)
        env = self.env(XDG_CURRENT_DESKTOP=self.DESKTOP, XDG_SESSION_TYPE="wayland",
                       WAYLAND_DISPLAY="wayland-tessery", SESSION_DIR=self.workdir,
                       BACKGROUND="#%02x%02x%02x" % BACKGROUND,
                       SIZE="%dx%d" % self.size, SCALE=str(self.scale), **self.session_env())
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
    client in the background colour (KWin alone draws black), or in the fine pattern when asked.
    KWin's own pointer stays in the middle of the output: XTEST moves only XWayland's.
    Screenshots are KWin's own, at the output's device pixels."""

    NAME = "KWin"
    DESKTOP = "KDE"
    FILES = ("kde_session.sh", "pipewire.sh", "backdrop.py")
    LOG = "kwin.log"

    def __init__(self, workdir, xwayland_scale=None, **options):
        super().__init__(workdir, **options)
        self.compositor_pointer = (OUTPUT_W // 2, OUTPUT_H // 2)
        self.xwayland_scale = xwayland_scale
        # KWin's one virtual output, as the sway tests describe theirs.
        self.outputs = [SwayOutput("Virtual-0", self.scale)]

    def session_env(self):
        # KDE's own programs, the portal among them, are Wayland clients (the ruler is not).
        env = {"QT_QPA_PLATFORM": "wayland"}
        if self.xwayland_scale:
            # X applications that scale themselves: X has the output's device pixels.
            env["XWAYLAND_SCALE"] = str(self.xwayland_scale)
        return env

    # The output's name, where given, is that of the one output.

    def screenshot(self, output=None):
        return Image(self.run("python3", self.copy_here("kwin_screenshot.py"), binary=True))

    def show_pattern(self, output=None):
        """The fine pattern tiled from the output's top left, one pixel of the tile to each
        device pixel, at a whole scale."""
        self.show_on_backdrop(self.pattern_tile())

    def show_colour(self, rgb, output=None):
        self.show_on_backdrop("#%02x%02x%02x" % rgb)

    def show_on_backdrop(self, look):
        """What the backdrop (see backdrop.py) shows from now on."""
        path = os.path.join(self.workdir, "backdrop.look")
        with open(path, "w") as f:
            f.write(look + "\n")
        os.kill(int(self.log("backdrop.pid")), signal.SIGHUP)
