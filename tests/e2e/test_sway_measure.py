"""Measuring what the screen shows in a headless sway session, through XWayland: Shift snaps to
the edge of the bar that a Wayland client draws, the magnifier's colour is copied exactly, and
the measuring bench opens with F and with `tessery-ruler --measure`."""

import glob
import os

import clipboard
import harness
from harness import BACKGROUND, P2P_BUTTON, RED, TITLE, expect, not_xor, poll
from test_sway import RULER, SwayTest, options
from wayland import OUTPUT_H, OUTPUT_W

# On the plain background below the bar: a line drawn up and to the right, a box, and a point
# whose spacing reaches the bar's edge and the output's borders.
LINE = ((700, 650), (940, 470))
BOX = ((300, 400), (400, 450))
SPACING_AT = (1000, 300)


class MeasureThroughXWayland(SwayTest):

    def test_shift_snaps_to_the_bars_edge_and_the_colours_are_copied(self):
        self.start_program(options(RULER[0], RULER[1], False))
        _, ruler = self.ruler()
        # The bar's lower edge: the first row of the background below it, in a plain column.
        x = OUTPUT_W // 2
        before = self.sway.screenshot()
        edge = next(y for y in range(OUTPUT_H) if before(x, y) == BACKGROUND)
        self.assertGreater(edge, 8)

        self.sway.move(ruler[0] + P2P_BUTTON[0], ruler[1] + P2P_BUTTON[1])
        self.sway.press()
        self.sway.release()
        poll(lambda: self.program.ended() or self.sway.find_window(OUTPUT_W, OUTPUT_H),
             "the overlay", details=self.program.details)
        self.magnifier()

        # A click in the bar fixes the start; with Shift the end stops 4 rows short of the edge
        # and the line reaches its first background row.
        self.sway.move(x, 1)
        self.sway.press()
        self.sway.release()
        self.sway.run("xdotool", "keydown", "shift")
        try:
            self.sway.move(x, edge + 4)

            def line(image):
                bad = []
                for y in range(2, edge):
                    wanted = not_xor(RED, before(x, y))
                    if image(x, y) != wanted:
                        bad.append(f"({x},{y}) is {image(x, y)}, not {wanted}")
                for y in range(edge, edge + 6):
                    if image(x, y) != BACKGROUND:
                        bad.append(f"({x},{y}) beyond the end is {image(x, y)}")
                return bad
            self.wait_for_picture(line, "the line snapped to the bar's edge")
        finally:
            self.sway.run("xdotool", "keyup", "shift")
        self.assertEqual(clipboard.copy(self.sway, "ctrl+c", self.program.details),
                         f"{edge - 1} px")
        self.assertEqual(clipboard.copy(self.sway, "ctrl+shift+c", self.program.details),
                         "#%02X%02X%02X" % BACKGROUND)

    def bench(self):
        return poll(lambda: self.program.ended() or self.sway.find_window(OUTPUT_W, OUTPUT_H),
                    "the bench over the output", details=self.program.details)

    def drag(self, start, end):
        self.sway.move(*start)
        self.sway.press()
        self.sway.move((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.sway.move(*end)
        self.sway.release()

    def leave(self):
        self.sway.key("Escape")
        poll(lambda: self.sway.find_window(OUTPUT_W, OUTPUT_H) is None, "the bench to go",
             details=self.program.details)
        self.program.ruler(RULER[2:])

    def test_the_bench_opens_with_f_and_with_measure_and_shares_what_it_measured(self):
        self.start_program(options(RULER[0], RULER[1], False))
        _, ruler = self.ruler()
        before = self.sway.screenshot()
        edge = next(y for y in range(OUTPUT_H) if before(OUTPUT_W // 2, y) == BACKGROUND)

        # F on the ruler freezes the output.
        self.open_bench_with_f((ruler[0] + 300, ruler[1] + 70))
        self.drag(*LINE)
        self.sway.key("b")
        self.drag(*BOX)
        self.sway.key("s")
        self.sway.move(SPACING_AT[0] - 20, SPACING_AT[1])
        self.sway.move(*SPACING_AT)
        self.sway.press()
        self.sway.release()
        self.assertEqual(clipboard.copy(self.sway, "ctrl+c", self.program.details),
                         "300 px\nΔx=240 px, Δy=180 px, θ=36.9°\n\nW=100 px, H=50 px\n\n"
                         f"W={OUTPUT_W} px, H={OUTPUT_H - edge} px")

        # Ctrl+S: the frozen output with the measurements, in the user's ~/Pictures.
        self.sway.key("ctrl+s")
        saved = poll(lambda: glob.glob(os.path.join(self.workdir, "Pictures", "*.png")),
                     "the picture to be saved", details=self.program.details)
        picture = harness.Image(self.sway.run("convert", saved[0], "-depth", "8", "ppm:-",
                                              binary=True))
        self.assertEqual((picture.width, picture.height), (OUTPUT_W, OUTPUT_H))
        bad = []
        for x, y, wanted, what in (
                (*LINE[0], RED, "the line's start "),
                (*BOX[0], RED, "the box's corner "),
                (BOX[0][0] + 50, BOX[0][1] + 10, BACKGROUND, "inside the box "),
                (SPACING_AT[0], edge + 5, RED, "the spacing's upright beam "),
                (20, SPACING_AT[1], RED, "the spacing's level beam "),
                (OUTPUT_W // 2, edge - 2, before(OUTPUT_W // 2, edge - 2), "the bar "),
                (100, OUTPUT_H - 20, BACKGROUND, "the untouched background ")):
            expect(bad, picture, x, y, wanted, what)
        self.assertEqual(bad, [])
        self.leave()

        # A start with --measure, as a key bound to it makes: the running ruler measures.
        env = self.sway.env(**self.sway.PROGRAM_ENV)
        second = self.sway.spawn([self.program.path, "--measure"], "second-start.log", env=env)
        poll(lambda: second.poll() is not None, "the second start to end",
             details=self.program.details)
        self.assertEqual(second.returncode, 0, self.sway.log("second-start.log"))
        self.bench()
        self.drag(*LINE)
        self.assertEqual(clipboard.copy(self.sway, "ctrl+c", self.program.details),
                         "300 px\nΔx=240 px, Δy=180 px, θ=36.9°")
        self.leave()
        self.assertEqual(len(self.sway.windows(TITLE)), 1)

    def test_a_calibration_is_kept_under_the_outputs_own_name(self):
        # XWayland calls the output XWAYLAND0; sway names it HEADLESS-1, as the next session
        # will. A calibration of 10 pixels a millimetre under that name makes 500 pixels 5 cm.
        mm = f"{OUTPUT_W / 10:.3f}x{OUTPUT_H / 10:.3f}"
        self.start_program(options(RULER[0], RULER[1], False) + "Measurement=1\n"
                           f"[Calibration]\nHEADLESS-1@{OUTPUT_W}x{OUTPUT_H}={mm}\n")
        self.ruler()
        self.assertEqual(clipboard.copy(self.sway, "ctrl+c", self.program.details), "5.0 cm")


if __name__ == "__main__":
    harness.main()
