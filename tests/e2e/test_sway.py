"""The ruler in a headless sway session: through XWayland, reading the Wayland-drawn screen.

Each test runs its own sway (see wayland.py) as an ordinary user, with XWayland, a solid
background and a bar along the top drawn by a Wayland client, and a fresh copy of the program.
"""

import os
import unittest
from types import SimpleNamespace

import harness
from harness import (BACKGROUND, P2P_BUTTON, RED, TITLE, Program, not_xor, poll, start_session,
                     wait_for_picture)
from virtual_pointer import VirtualPointer
from wayland import OUTPUT_H, OUTPUT_W, SwaySession

# Away from the middle of the screen, where sway puts a floating window it is given.
RULER = (160, 200, 500, 100)


def options(left, top, magnifier):
    return (f"[Options]\nLeft={left}\nTop={top}\nShowMagnifier={int(magnifier)}\n"
            "AlwaysOnTop=1\n")


class SwayTest(unittest.TestCase):
    xwayland = True
    transform = "normal"
    scale = 1
    beside_scale = None  # a second output's, to the right of the first

    def setUp(self):
        self.sway = start_session(SwaySession, self.addCleanup, xwayland=self.xwayland,
                                  transform=self.transform, scale=self.scale,
                                  beside_scale=self.beside_scale)
        self.workdir = self.sway.workdir

    def start_program(self, opts, **env):
        self.program = Program(self.sway, options=opts)
        self.program.start(**env)

    def ruler(self):
        """The ruler's X window and geometry once it stands at its saved place and size: sway
        shows it in the middle first, and the program then asks for its place."""
        window, _ = self.program.ruler(RULER[2:])
        return window, self.wait_for_geometry(window, RULER, "the ruler at its saved place").place

    def magnifier(self, x=None, y=None):
        """The magnifier once it shows; given (x, y) on a scale edge, the pointer rests there."""
        return self.program.magnifier(None if x is None else (x, y))

    def seat_pointer(self):
        """A pointer in sway's own seat, for what only sway does (its interactive moves)."""
        pointer = VirtualPointer(os.path.join(self.sway.runtime, self.sway.wayland_display),
                                 *self.sway.size)
        self.addCleanup(pointer.close)
        return pointer

    def placed_by_sway(self, window):
        """Where sway's own tree has the X window: (x, y, width, height)."""
        rect = [n for n, _ in self.sway.views() if n.get("window") == window][0]["rect"]
        return rect["x"], rect["y"], rect["width"], rect["height"]

    def wait_for_geometry(self, window, expected, what):
        """The X window's geometry once it is shown at `expected`, as sway has it too."""
        got = poll(lambda: (lambda r: r and r.viewable and r.place == expected and r)(
            self.sway.geometry(window)), what,
            details=lambda: f"\n{self.sway.geometry(window)}{self.program.details()}")
        self.assertEqual(self.placed_by_sway(window), expected)
        return got

    def open_bench_with_f(self, at):
        """F with the pointer at `at` on the ruler, until the bench covers the output."""
        self.sway.move(*at)

        def opened():
            self.program.ended()
            if self.sway.find_window(OUTPUT_W, OUTPUT_H):
                return True
            self.sway.key("f")
            return False
        poll(opened, "F to open the bench", interval=1.0, details=self.program.details)

    def wait_for_picture(self, check, what):
        return wait_for_picture(self.sway, check, what, self.program.details)


class ThroughXWayland(SwayTest):

    def test_the_ruler_floats_at_its_saved_place_and_size(self):
        self.start_program(options(RULER[0], RULER[1], False))
        window, _ = self.ruler()

        def floating():
            rulers = [(node, f) for node, f in self.sway.views() if node.get("window") == window]
            return rulers and rulers[0][1] and rulers[0]
        poll(floating, "sway to float the ruler", details=self.program.details)

    def test_the_program_sizes_and_moves_the_ruler_where_it_stands(self):
        # sway centres a floating X window on each size or place the window asks for through X.
        self.start_program(options(RULER[0], RULER[1], False))
        window, (x, y, w, h) = self.ruler()
        self.sway.move(x + 50, y + 50)  # the Vertical button
        self.sway.press()
        self.sway.release()
        self.wait_for_geometry(window, (x, y, 100, 350), "the ruler to stand up in place")
        self.sway.move(x + 70, y + 200)
        for key in ("Right", "Right", "Down"):
            self.sway.key(key)
        self.wait_for_geometry(window, (x + 2, y + 1, 100, 350), "the ruler moved by the keys")

    def test_the_body_is_dragged_by_the_compositor_and_keeps_its_place_under_the_pointer(self):
        # sway centres a floating X window on every move it asks for: the drag is sway's own
        # interactive move, driven here by a pointer in sway's seat.
        self.start_program(options(RULER[0], RULER[1], False))
        window, (x, y, w, h) = self.ruler()
        pointer = self.seat_pointer()
        pointer.drag((x + 300, y + 50), (x + 400, y + 110))

        def moved():
            rect = self.sway.geometry(window)
            return rect and (rect.x, rect.y) != (x, y) and rect
        self.assertEqual(poll(moved, "the ruler to move", details=self.program.details).place,
                         (x + 100, y + 60, w, h))
        self.assertEqual(self.placed_by_sway(window), (x + 100, y + 60, w, h))

    def test_the_ends_resize_through_the_compositor_in_place_and_not_below_the_minimum(self):
        self.start_program(options(RULER[0], RULER[1], False))
        window, (x, y, w, h) = self.ruler()
        pointer = self.seat_pointer()

        def after(drag, expected, what):
            pointer.drag(*drag)
            self.wait_for_geometry(window, expected, what)
        # The right end 100 pixels out, the left end 100 out, then the right end far in.
        after(((x + w - 2, y + 50), (x + w + 98, y + 50)), (x, y, w + 100, h), "a longer ruler")
        after(((x + 1, y + 50), (x - 99, y + 50)), (x - 100, y, w + 200, h), "the left end out")
        after(((x + w + 98, y + 50), (x - 90, y + 50)), (x - 100, y, 300, h),
              "the shortest ruler")

    def test_the_magnifier_shows_the_wayland_drawn_background_beside_an_edge_five_fold(self):
        self.start_program(options(RULER[0], RULER[1], True))
        _, (left, top, _, _) = self.ruler()
        _, (mx, my, _, _) = self.magnifier(left + 250, top + 5)

        def five_fold(image):
            bad = []
            for r in range(30):
                for c in range(40):
                    wanted = not_xor(RED, BACKGROUND) if c == 20 else BACKGROUND
                    block = {image(mx + 3 + 5 * c + dx, my + 3 + 5 * r + dy)
                             for dx in range(5) for dy in range(5)}
                    if block != {wanted}:
                        bad.append(f"picture ({c},{r}) is {block}, not {wanted}")
            return bad
        image = self.wait_for_picture(five_fold, "the magnifier to show the background")
        # Below the edge the picture shows the ruler itself, not the background.
        self.assertNotEqual(image(mx + 3 + 5 * 10, my + 3 + 5 * 35), BACKGROUND)

    def test_the_freeze_equals_the_screen_before_and_the_ruler_comes_back_in_place(self):
        self.start_program(options(RULER[0], RULER[1], False))
        window, ruler = self.ruler()
        width, height = self.sway.size
        button = (ruler[0] + P2P_BUTTON[0], ruler[1] + P2P_BUTTON[1])
        # Clicked with sway's own pointer, which sway draws into its screen copies itself.
        pointer = self.seat_pointer()
        pointer.move_to(*button)
        before = self.sway.screenshot()
        pointer.button(True)
        pointer.button(False)
        overlay = poll(lambda: self.program.ended() or self.sway.find_window(width, height),
                       "the overlay", details=self.program.details)
        _, (mx, my, mw, mh) = self.magnifier()

        def inside(x, y, rect):
            return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]
        # The pointer stood on the ruler's button: the picture shows what lies under both. It is
        # read from the overlay's X window, as sway's own screenshots carry the live pointer.
        def frozen(image):
            bad = []
            for y in range(0, height, 2):
                for x in range(0, width, 2):
                    if inside(x, y, (mx, my, mw, mh)):
                        continue
                    wanted = BACKGROUND if inside(x, y, ruler) else before(x, y)
                    if image(x, y) != wanted:
                        bad.append(f"({x},{y}) is {image(x, y)}, not {wanted}")
            return bad
        wait_for_picture(SimpleNamespace(screenshot=lambda: self.sway.picture(overlay)), frozen,
                         "the frozen screen", self.program.details)
        # And the pointer is back on the button, over the frozen picture.
        pointer_box = (button[0], button[1], 12, 12)
        live = self.sway.screenshot()
        self.assertTrue(any(live(x, y) != BACKGROUND for y in range(button[1], button[1] + 12)
                            for x in range(button[0], button[0] + 12)),
                        f"no pointer in {pointer_box} after the freeze")

        self.sway.move(300, 500)
        self.sway.press()
        for x in range(350, 650, 50):
            self.sway.move(x, 500)
        self.sway.release()
        poll(lambda: not self.sway.find_window(width, height), "the overlay to go",
             details=self.program.details)
        self.wait_for_geometry(window, ruler, "the ruler back in place")

    def test_without_a_way_to_read_the_screen_the_user_is_told(self):
        # No compositor at this socket and no session bus: neither screen copy nor portal.
        self.start_program(options(RULER[0], RULER[1], True), WAYLAND_DISPLAY="wayland-absent",
                           DBUS_SESSION_BUS_ADDRESS="unix:path=" +
                           os.path.join(self.workdir, "no-bus"))
        window, ruler = self.ruler()
        _, (mx, my, _, _) = self.magnifier(ruler[0] + 250, ruler[1] + 5)

        def notice(image):
            # The line along the foot of the picture: silver with dark letters.
            row = [image(mx + x, my + 195) for x in range(3, 203)]
            silver = sum(1 for p in row if p == (0xC0, 0xC0, 0xC0))
            dark = sum(1 for p in row if max(p) < 96)
            return [] if silver > 100 and dark > 5 else [f"{silver} silver, {dark} dark"]
        self.wait_for_picture(notice, "the line in the magnifier")

        self.sway.move(ruler[0] + P2P_BUTTON[0], ruler[1] + P2P_BUTTON[1])
        self.sway.press()
        self.sway.release()

        def message():
            self.program.ended()
            for w in self.sway.windows(TITLE):
                if w != window and "_NET_WM_WINDOW_TYPE_DIALOG" in self.sway.prop(
                        w, "_NET_WM_WINDOW_TYPE"):
                    return w
            return None
        poll(message, "the message", details=self.program.details)
        self.assertIsNone(self.sway.find_window(OUTPUT_W, OUTPUT_H),
                          "the message comes before the freeze")
        self.sway.key("Return")
        poll(lambda: self.program.ended() or self.sway.find_window(OUTPUT_W, OUTPUT_H),
             "the overlay after the message", details=self.program.details)


class OnATurnedOutput(SwayTest):
    """A monitor turned a quarter: the compositor copies the output as it holds it, on its side."""
    transform = "90"

    test_the_freeze_equals_the_screen_before_and_the_ruler_comes_back_in_place = \
        ThroughXWayland.test_the_freeze_equals_the_screen_before_and_the_ruler_comes_back_in_place


class WithoutXWayland(SwayTest):
    xwayland = False

    def test_a_native_session_says_in_one_message_what_will_not_work(self):
        self.start_program(options(RULER[0], RULER[1], False))

        def windows():
            self.program.ended()
            return [n for n, _ in self.sway.views() if n.get("name") == TITLE]
        first = poll(windows, "the program's first window", details=self.program.details)
        self.assertEqual(len(first), 1)
        self.assertEqual(first[0].get("shell"), "xdg_shell")

        def dismissed():
            # The compositor closes the message as its close button would; asked again until the
            # message has gone, since a request before the window is ready is lost.
            self.sway.run("swaymsg", f"[con_id={first[0]['id']}] kill", check=False)
            return [n for n in windows() if n.get("id") != first[0].get("id")]
        poll(dismissed, "the ruler after the message", interval=0.5,
             details=self.program.details)


if __name__ == "__main__":
    harness.main()
