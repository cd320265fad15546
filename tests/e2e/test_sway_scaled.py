"""The ruler in headless sway on a scaled output: sway hands X windows desktop pixels and
stretches them to the output's device pixels, so the ruler's pixel readings (px) count the device
pixels under a length and its desktop pixels (dp) the window's own. A frozen screen still shows
every device pixel of the output, not the X window's stretched picture of it, and so does the
magnifier's enlarged picture: each device pixel of the screen is a cell of its own."""

import unittest

import harness
from device_pixels import DevicePixelChecks
from harness import poll
from test_sway import RULER, SwayTest, options
from wayland import OUTPUT_H, OUTPUT_W

# A box drawn on the frozen output with the bench, in X (desktop) pixels.
BOX = ((300, 400), (400, 450))


class ScaledSway(DevicePixelChecks, SwayTest):
    """Runs with a whole and a fractional scale, below."""

    def box_on_the_bench(self, ruler):
        """The bench's reading of BOX, drawn with its box tool; the bench is closed again."""
        self.open_bench_with_f((ruler[0] + 300, ruler[1] + 70))
        self.sway.key("b")
        self.sway.move(*BOX[0])
        self.sway.press()
        self.sway.move((BOX[0][0] + BOX[1][0]) // 2, (BOX[0][1] + BOX[1][1]) // 2)
        self.sway.move(*BOX[1])
        self.sway.release()
        reading = self.reading()
        self.sway.key("Escape")
        poll(lambda: self.sway.find_window(OUTPUT_W, OUTPUT_H) is None, "the bench to go",
             details=self.program.details)
        return reading

    def test_the_frozen_picture_shows_every_device_pixel(self):
        self.start_program(options(RULER[0], RULER[1], False))
        _, ruler = self.ruler()
        self.each_freeze_at_every_device_pixel(ruler)

    def test_the_magnifier_shows_every_device_pixel(self):
        self.start_program(options(RULER[0], RULER[1], True))
        _, ruler = self.ruler()
        self.sway.move(OUTPUT_W - 2, OUTPUT_H - 2)
        before = self.show_the_pattern()

        with self.subTest("beside the top edge"):
            self.magnified_beside_the_top_edge(ruler, before)

        with self.subTest("point to point"):
            self.open_point_to_point(ruler)
            try:
                self.crosshair_view_at_every_device_pixel(before)
            finally:
                self.sway.key("Escape")
                poll(lambda: self.sway.find_window(OUTPUT_W, OUTPUT_H) is None,
                     "the frozen screen to go", details=self.program.details)

    def test_lengths_read_in_device_pixels_and_in_desktop_pixels(self):
        self.start_program(options(RULER[0], RULER[1], False))
        _, ruler = self.ruler()
        # X sees the output in desktop pixels; the ruler keeps its 100 % size in them, which sway
        # shows at the output's scale.
        self.assertEqual(self.sway.size, (OUTPUT_W, OUTPUT_H))
        self.sway.move(OUTPUT_W - 2, OUTPUT_H - 2)
        length = self.device(ruler[2])
        self.assertEqual(self.ruler_in_device_pixels(ruler), length)
        self.assertEqual(self.reading(), f"{length} px")
        self.sway.key("d")
        self.assertEqual(self.reading(), f"{ruler[2]} dp")

        width, height = BOX[1][0] - BOX[0][0], BOX[1][1] - BOX[0][1]
        self.assertEqual(self.box_on_the_bench(ruler), f"W={width} dp, H={height} dp")
        self.sway.key("p")
        self.assertEqual(self.box_on_the_bench(ruler),
                         f"W={self.device(width)} px, H={self.device(height)} px")


class AtTwo(ScaledSway):
    scale = 2


class AtOneAndAHalf(ScaledSway):
    scale = 1.5


del ScaledSway

if __name__ == "__main__":
    harness.main()
