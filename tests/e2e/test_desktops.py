"""The desktop matrix: the scenarios that matter for a desktop, under every window manager and
monitor layout of the table below. One X session per desktop; a fresh program for each scenario.
"""

import tempfile

import harness
from harness import (BLACK, MAGNIFIER_SIZE, P2P_BUTTON, RED, WHITE, Desktop, Monitor, Program,
                     XSession, expect, not_xor, poll, start_session)

I3_CONFIG = "# No bar, no keys: the window manager alone.\nfont pango:monospace 8\n"
# The two monitors: B left of A and 56 rows lower, A primary (not at the origin).
A_RIGHT = Monitor("A", 1280, 0, 1920, 1080, 508, 286, primary=True)
B_LEFT = Monitor("B", 0, 56, 1280, 1024, 270, 216)
# The same two with the primary at the origin.
A_ORIGIN = Monitor("A", 0, 0, 1920, 1080, 508, 286, primary=True)
B_RIGHT = Monitor("B", 1920, 56, 1280, 1024, 270, 216)

DESKTOPS = [
    Desktop("openbox", ["openbox", "--sm-disable"]),
    Desktop("xfwm4_panel", ["dbus-run-session", "--", "sh", "-c", "xfwm4 & exec xfce4-panel"],
            panel=True),
    # Compositing off: llvmpipe would only slow the machine down.
    Desktop("kwin_x11", ["kwin_x11"], env={"KWIN_COMPOSE": "N"}),
    Desktop("metacity", ["metacity"]),
    Desktop("icewm", ["icewm"], panel=True),
    Desktop("fluxbox", ["fluxbox"], panel=True),
    Desktop("i3", ["i3", "-c", "{home}/i3.config"], files={"i3.config": I3_CONFIG}),
    Desktop("two_monitors_primary_right", ["openbox", "--sm-disable"], screen=(3200, 1080),
            monitors=[A_RIGHT, B_LEFT]),
    Desktop("two_monitors_primary_at_origin", ["openbox", "--sm-disable"], screen=(3200, 1080),
            monitors=[A_ORIGIN, B_RIGHT]),
    # The output reports 0 mm; the X server says 452 x 254 mm.
    Desktop("zero_mm_monitor", ["openbox", "--sm-disable"], screen=(2560, 1440), dpi=144,
            screen_mm=(452, 254)),
]



def centimetre_ticks(image, left, top, pixels_per_mm):
    """Mismatches of a horizontal centimetre ruler's top edge against the monitor's millimetres."""
    bad = []
    for mm, length in ((5, 8), (10, 16), (15, 8), (20, 16)):
        x = left + round(mm * pixels_per_mm)
        for y in range(1, 16):
            expect(bad, image, x, top + y, BLACK if y < length else WHITE, f"{mm} mm tick ")
        expect(bad, image, x - 1, top + 2, WHITE, f"beside the {mm} mm tick ")
    return bad


class DesktopScenarios(harness.RulerTest):
    """The scenarios; a subclass per desktop gives `desktop`."""

    desktop = None

    @classmethod
    def setUpClass(cls):
        cls.x = start_session(XSession, cls.addClassCleanup, desktop=cls.desktop)
        cls.workdir = cls.x.workdir

    def setUp(self):
        self.programdir = tempfile.mkdtemp(dir=self.workdir)
        self.program = Program(self.x, self.programdir)
        self.addCleanup(self.program.end)
        # The ruler stands on the last monitor of the table, away from its edges.
        self.monitor = self.desktop.monitors[-1]
        self.place = (self.monitor.x + 200, self.monitor.y + 150)

    def start_at(self, **options):
        """Starts the program with its place, and any other options, in the options file."""
        options = {"Left": self.place[0], "Top": self.place[1], **options}
        with open(self.program.options_path, "w", newline="") as f:
            f.write("[Options]\r\n" + "".join(f"{k}={v}\r\n" for k, v in options.items()))
        self.start_program()
        self.wait_for_rect((*self.place, 500, 100))

    def park_pointer(self):
        m = self.monitor
        self.x.move(m.x + m.w - 2, m.y + m.h // 2)

    def open_menu_item(self, downs):
        self.hover_body(250, 50)

        def popup():
            return [w for w in self.x.windows() if w != self.ruler]
        self.x.xdotool("click", 3)
        # fluxbox now and then takes the first click on a window it has just mapped for itself
        # (two matrix runs in about five); a person clicks again, and so does the test.
        try:
            menu = poll(popup, "the popup menu to map", timeout=3)[0]
        except AssertionError:
            self.x.xdotool("click", 3)
            menu = poll(popup, "the popup menu to map", details=self.program.details)[0]
        self.x.key(*["Down"] * downs, "Return")
        poll(lambda: menu not in self.x.windows(), "the menu to close")

    def on_top(self):
        return "_NET_WM_STATE_ABOVE" in self.x.prop(self.ruler, "_NET_WM_STATE")

    def saved(self):
        with open(self.program.options_path, "rb") as f:
            return dict(line.split("=", 1) for line in f.read().decode().split("\r\n")
                        if "=" in line)

    def close_and_read_options(self):
        self.x.click(*self.at(130, 50))  # the Close button
        self.assertEqual(self.program.wait_for_exit(), 0)
        return self.saved()

    # --- scenarios -----------------------------------------------------------------------

    def test_placement_scale_drag_orientation_keys_and_close(self):
        self.start_at(Measurement=1)
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.x.prop(self.ruler, "_NET_WM_STATE"))
        self.park_pointer()
        m = self.monitor
        self.wait_for_picture(lambda im: centimetre_ticks(im, *self.place, m.w / m.mm_w),
                              f"centimetres of monitor {m.name} ({m.mm_w} mm wide)")

        self.hover_body(300, 50)
        self.x.drag(self.at(300, 50), self.at(360, 90))
        moved = (self.place[0] + 60, self.place[1] + 40)
        self.wait_for_rect((*moved, 500, 100))

        self.x.activate(self.ruler)
        self.park_pointer()
        self.x.key("v")
        self.wait_for_rect((*moved, 100, 350))
        self.x.key("h")
        self.wait_for_rect((*moved, 500, 100))

        options = self.close_and_read_options()
        self.assertEqual((options["Left"], options["Top"], options["Width"]),
                         (str(moved[0]), str(moved[1]), "500"))

    def test_always_on_top_turns_off_and_on(self):
        self.start_at()
        band = self.x.supports("_NET_WM_STATE_ABOVE")
        if band:
            poll(self.on_top, "the ruler on top at start")
        for wanted in (False, True, False):
            self.open_menu_item(harness.MENU_DOWNS["Always on Top"])
            if band:
                poll(lambda: self.on_top() == wanted, f"on top to become {wanted}",
                     details=lambda: "; " + self.x.prop(self.ruler, "_NET_WM_STATE"))
            self.assertTrue(self.rect().viewable)
        # A window manager without a topmost band (i3) leaves only the switch to show.
        self.assertEqual(self.close_and_read_options()["AlwaysOnTop"], "0")

    def test_every_dialog_stands_above_the_ruler(self):
        # Each dialog is centred on the always-on-top ruler: its title, the menu item that opens
        # it, and the key that closes it.
        dialogs = [("About", "About", "Return"), ("Calibrate", "Calibrate", "Escape"),
                   ("Color", "Customize Color", "Escape")]
        # A body colour of the ruler's own, where the dialogs' fields are white; the colour
        # dialog shows it too, in a few pixels of its samples and brightness strip.
        body = (0xC3, 0xB2, 0xA1)
        self.start_at(Color="$00%02X%02X%02X" % body[::-1])
        poll(lambda: self.on_top() or not self.x.supports("_NET_WM_STATE_ABOVE"),
             "the ruler on top")
        centre = self.at(250, 50)

        def covered(image):
            # The dialog covers the ruler's middle (its client, or its frame where the window
            # manager adds a title bar): the ruler's body shows in hardly any point there.
            patch = [image(centre[0] + dx, centre[1] + dy)
                     for dx in range(-30, 31, 3) for dy in range(-8, 9, 2)]
            shown = patch.count(body)
            return [] if shown < len(patch) // 4 else [f"ruler's body in {shown} of {len(patch)}"]
        for title, item, close in dialogs:
            with self.subTest(dialog=title):
                self.open_menu_item(harness.MENU_DOWNS[item])
                dialog = poll(lambda: self.x.windows(title), f"the {title} dialog",
                              details=self.program.details)[0]
                self.wait_for_picture(covered, f"the {title} dialog over the ruler")
                self.x.activate(dialog)
                self.x.key(close)
                poll(lambda: not self.x.windows(title), f"the {title} dialog to close")

    def test_the_magnifier_stands_on_the_pointers_monitor(self):
        self.start_at()
        self.x.move(*self.at(300, 5))
        magnifier = poll(self.magnifier, "the magnifier", details=self.program.details)
        r = self.rect(magnifier)
        self.assertEqual((r.x, r.y, r.w, r.h), (self.monitor.x, self.monitor.y, *MAGNIFIER_SIZE))

    def test_the_overlay_covers_its_monitor_above_every_panel_with_the_frozen_picture(self):
        self.start_at()
        self.park_pointer()
        m = self.monitor
        self.x.click(*self.at(*P2P_BUTTON))
        overlay = poll(lambda: self.x.find_window(m.w, m.h), "the overlay",
                       details=self.program.details)
        r = self.rect(overlay)
        self.assertEqual((r.x, r.y), (m.x, m.y))
        self.assertNotIn(overlay, self.listed_windows())
        poll(lambda: not self.rect().viewable, "the ruler to hide")
        # A window-manager close key does not end the program.
        self.x.key("alt+F4")
        frozen = self.x.screenshot()

        # A line down the whole monitor, through any panel at its top or its bottom, beside the
        # ruler's place and away from the magnifier.
        x = m.x + m.w - 150
        top, bottom = m.y + 1, m.y + m.h - 2
        self.x.drag((x, top), (x, bottom), steps=3, release=False)

        def line(image):
            bad = []
            for y in list(range(top, top + 40)) + list(range(bottom - 40, bottom)):
                expect(bad, image, x, y, not_xor(RED, frozen(x, y)), "line ")
                expect(bad, image, x + 1, y, frozen(x + 1, y), "beside ")
            return bad
        self.wait_for_picture(line, "the red line over the frozen picture")
        self.x.release()
        poll(lambda: self.rect().viewable, "the ruler to come back", details=self.program.details)
        self.wait_for_rect((*self.place, 500, 100))
        poll(lambda: not self.x.find_window(m.w, m.h), "the overlay to go")
        self.assertIsNone(self.program.process.poll())

    def listed_windows(self):
        """The windows the window manager lists for task bars."""
        out = self.x.run("xprop", "-root", "_NET_CLIENT_LIST", check=False)
        if "#" not in out:
            return []
        return [int(w, 16) for w in out.split("#", 1)[1].split(",") if w.strip()]


def make_desktop_tests():
    tests = {}
    for desktop in DESKTOPS:
        name = f"Desktop_{desktop.name}"
        tests[name] = type(name, (DesktopScenarios,), {"desktop": desktop})
    return tests


globals().update(make_desktop_tests())
del DesktopScenarios  # the base has no desktop of its own


if __name__ == "__main__":
    harness.main()
