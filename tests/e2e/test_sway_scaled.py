"""The ruler in headless sway on a scaled output: sway hands X windows desktop pixels and
stretches them to the output's device pixels, so the ruler's pixel readings (px) count the device
pixels under a length and its desktop pixels (dp) the window's own. A frozen screen still shows
every device pixel of the output, not the X window's stretched picture of it."""

import math
import unittest

import clipboard
import harness
from harness import BACKGROUND, P2P_BUTTON, poll
from test_sway import RULER, SwayTest, options
from wayland import OUTPUT_H, OUTPUT_W, pattern

# A box drawn on the frozen output with the bench, in X (desktop) pixels.
BOX = ((300, 400), (400, 450))
# Where the frozen picture is compared with the screen before it, in desktop pixels (x, y, w, h):
# clear of the bar, the ruler, the pointer resting on it and the magnifier at the output's top.
CALM = (620, 420, 640, 360)
# The solid background that the live desktop takes while the picture is frozen.
LIVE = (0x99, 0x33, 0x66)
SILVER = (0xC0, 0xC0, 0xC0)


def row_of(image, x, y, width):
    """The bytes of `width` pixels of a row from (x, y) on."""
    start = 3 * (y * image.width + x)
    return image.pixels[start:start + 3 * width]


def alike_neighbours(image, rect, step=8):
    """Where neighbouring device pixels in rect (x, y, w, h) are alike, in every `step`-th row and
    column: a picture with device-pixel detail has none."""
    x, y, w, h = rect
    found = [f"({i},{j}) is {image(i, j)} as its right neighbour"
             for j in range(y, y + h, step) for i in range(x, x + w - 1)
             if image(i, j) == image(i + 1, j)]
    found += [f"({i},{j}) is {image(i, j)} as the one below"
              for i in range(x, x + w, step) for j in range(y, y + h - 1)
              if image(i, j) == image(i, j + 1)]
    if not found:
        return []
    return [f"{len(found)} pairs of neighbours alike"] + found[:5]


def not_the_tile(image, rect, step=8):
    """Where every `step`-th row of rect differs from the pattern tiled 1:1 on device pixels."""
    x, y, w, h = rect
    return [f"row {j} is not the pattern" for j in range(y, y + h, step)
            if row_of(image, x, j, w) != bytes(c for i in range(x, x + w) for c in pattern(i, j))]


def unlike(image, wanted, rect):
    """How rect (x, y, w, h) of a picture differs from `wanted`, another picture or one colour:
    how many rows, and which columns in the first rows that differ."""
    x, y, w, h = rect
    if isinstance(wanted, tuple):
        colour = wanted
        wanted = lambda i, j: colour  # noqa: E731
        wanted_row = lambda j: bytes(colour) * w  # noqa: E731
    else:
        wanted_row = lambda j: row_of(wanted, x, j, w)  # noqa: E731
    rows = [j for j in range(y, y + h) if row_of(image, x, j, w) != wanted_row(j)]
    if not rows:
        return []
    found = [f"{len(rows)} of {h} rows differ"]
    for j in rows[:3]:
        columns = [i for i in range(x, x + w) if image(i, j) != wanted(i, j)]
        odd = sum(1 for i in columns if i % 2)
        found.append(f"row {j}: {len(columns)} of {w} columns ({odd} odd, "
                     f"{len(columns) - odd} even), first ({columns[0]},{j}) is "
                     f"{image(columns[0], j)}, not {wanted(columns[0], j)}")
    return found


class ScaledSway(SwayTest):
    """Runs with a whole and a fractional scale, below."""

    def reading(self):
        return clipboard.copy(self.sway, "ctrl+c", self.program.details)

    def device(self, pixels):
        """A length of desktop pixels in the output's device pixels; whole in every case here."""
        device = pixels * self.scale
        self.assertEqual(device, int(device))
        return int(device)

    def ruler_in_device_pixels(self, ruler):
        """The columns the ruler covers along its middle row in grim's device-pixel picture."""
        picture = self.sway.screenshot()
        self.assertEqual((picture.width, picture.height), self.sway.device)
        row = self.device(ruler[1] + ruler[3] // 2)
        return sum(1 for x in range(picture.width) if picture(x, row) != BACKGROUND)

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

    def in_device_pixels(self, rect):
        """The device pixels wholly inside a rect (x, y, w, h) of desktop pixels."""
        x, y, w, h = rect
        left, top = math.ceil(x * self.scale), math.ceil(y * self.scale)
        return (left, top, math.floor((x + w) * self.scale) - left,
                math.floor((y + h) * self.scale) - top)

    def open_point_to_point(self, ruler):
        self.sway.move(ruler[0] + P2P_BUTTON[0], ruler[1] + P2P_BUTTON[1])
        self.sway.press()
        self.sway.release()
        poll(lambda: self.program.ended() or self.sway.find_window(OUTPUT_W, OUTPUT_H),
             "the point-to-point overlay", details=self.program.details)

    def test_the_frozen_picture_shows_every_device_pixel(self):
        self.start_program(options(RULER[0], RULER[1], False))
        _, ruler = self.ruler()
        for way, freeze in (
                ("the bench", lambda: self.open_bench_with_f((ruler[0] + 300, ruler[1] + 70))),
                ("point to point", lambda: self.open_point_to_point(ruler))):
            with self.subTest(way):
                self.frozen_at_every_device_pixel(freeze, ruler)

    def frozen_at_every_device_pixel(self, freeze, ruler):
        """Over the fine pattern, `freeze` shows the screen as it was at the output's device
        pixels, with the magnifier over it, until Escape gives the live desktop and the ruler
        back."""
        calm = self.in_device_pixels(CALM)
        self.sway.show_pattern()

        def fine(image):
            # At a whole scale each pixel of the pattern is one device pixel.
            exact = self.scale == int(self.scale)
            return alike_neighbours(image, calm) + (not_the_tile(image, calm) if exact else [])
        before = self.wait_for_picture(fine, "the pattern at device-pixel detail")

        freeze()
        try:
            _, (mx, my, _, _) = self.magnifier()
            # From here the live desktop is plain: only a frozen picture still shows the pattern.
            self.sway.show_colour(LIVE)

            # The magnifier stands over the frozen picture: the silver of its info box, along
            # the row between the two tips.
            tips_gap = self.in_device_pixels((mx + 12, my + 255, 182, 1))
            self.wait_for_picture(lambda image: unlike(image, SILVER, tips_gap),
                                  "the magnifier over the frozen picture")
            self.wait_for_picture(lambda image: unlike(image, before, calm),
                                  "the frozen picture to be the screen before, device pixel "
                                  "for device pixel")
        finally:
            self.sway.key("Escape")
            poll(lambda: self.sway.find_window(OUTPUT_W, OUTPUT_H) is None,
                 "the frozen screen to go", details=self.program.details)
        across = self.in_device_pixels((ruler[0], ruler[1] + ruler[3] // 2, ruler[2], 1))

        def live(image):
            # The plain live desktop where the frozen picture was, and the ruler back on it.
            gone = unlike(image, LIVE, calm)
            ruler_row = row_of(image, across[0], across[1], across[2])
            if any(ruler_row[i:i + 3] == bytes(LIVE) for i in range(0, len(ruler_row), 3)):
                gone.append("the ruler's middle row shows the live background")
            return gone
        self.wait_for_picture(live, "the live desktop with the ruler")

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
