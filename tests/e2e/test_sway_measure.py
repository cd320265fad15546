"""Measuring what the screen shows in a headless sway session, through XWayland: Shift snaps to
the edge of the bar that a Wayland client draws, and the magnifier's colour is copied exactly."""

import clipboard
import harness
from harness import BACKGROUND, P2P_BUTTON, RED, not_xor, poll
from test_sway import RULER, SwayTest, options
from wayland import OUTPUT_H, OUTPUT_W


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
