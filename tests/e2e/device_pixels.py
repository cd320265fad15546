"""Where a compositor stretches X windows (sway, KWin as it comes, at a scale above 1), the
frozen screen and the magnifier still show every device pixel of the output: the checks on the
compositor's own pictures (at device pixels) that the scaled sway and KWin tests share.

DevicePixelSteps is mixed into a unittest.TestCase that has `desktop` (a session whose
screenshot() has device pixels and which shows the fine pattern or a colour behind every window:
show_pattern(), show_colour()), `scale`, `program`, magnifier() and wait_for_picture().
"""

import math

from harness import P2P_BUTTON, poll
from wayland import pattern

# Where the frozen picture is compared with the screen before it, in desktop pixels (x, y, w, h):
# clear of the bar, the ruler, the pointer resting on it and the magnifier at the output's top.
CALM = (620, 420, 640, 360)
# The solid background that the live desktop takes while the picture is frozen.
LIVE = (0x99, 0x33, 0x66)
SILVER = (0xC0, 0xC0, 0xC0)
# The magnifier enlarges a square of SQUARE desktop pixels of the screen; on a scaled output each
# device pixel of it is a cell of ZOOM x ZOOM device pixels, as each pixel is at scale 1.
ZOOM = 5
SQUARE = 40
# Where the pointer rests during point to point: over the pattern in CALM, and the square around
# it starts at an even desktop pixel, a whole device pixel at 1.5 too.
AIM = (700, 500)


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


def magnified_unlike(image, area, screen, origin, cells, limit=None):
    """How a magnified picture in `image` falls short of showing `screen` (both at device
    pixels): each of the `cells` (i, j) should be the ZOOM x ZOOM device pixels from
    area + ZOOM * (i, j) on, all of the colour of the screen's device pixel origin + (i, j).
    Stops after `limit` cells that are not."""
    found = []
    for i, j in cells:
        x, y = area[0] + ZOOM * i, area[1] + ZOOM * j
        wanted = bytes(screen(origin[0] + i, origin[1] + j)) * ZOOM
        if any(row_of(image, x, y + k, ZOOM) != wanted for k in range(ZOOM)):
            block = {image(x + dx, y + dy) for dy in range(ZOOM) for dx in range(ZOOM)}
            found.append(f"cell ({i},{j}) at ({x},{y}) holds {sorted(block)[:4]}"
                         f"{'...' if len(block) > 4 else ''}, not {tuple(wanted[:3])}")
            if limit and len(found) >= limit:
                break
    if not found:
        return []
    return [f"{len(found)} of {len(cells)} cells differ"] + found[:6]


class DevicePixelSteps:
    """The steps of a frozen screen and a magnifier at device pixels; see the module."""

    CALM = CALM
    # Whether the desktop's pictures of the screen hold its pointer, down and right of its tip.
    POINTER_IN_PICTURES = False

    def device(self, pixels):
        """A length of desktop pixels in the output's device pixels; whole in every case here."""
        device = pixels * self.scale
        self.assertEqual(device, int(device))
        return int(device)

    def in_device_pixels(self, rect):
        """The device pixels wholly inside a rect (x, y, w, h) of desktop pixels."""
        x, y, w, h = rect
        left, top = math.ceil(x * self.scale), math.ceil(y * self.scale)
        return (left, top, math.floor((x + w) * self.scale) - left,
                math.floor((y + h) * self.scale) - top)

    def frozen_window(self):
        """The program's X window over the whole screen (the bench or point to point), if any."""
        return self.desktop.find_window(*self.desktop.size)

    def show_the_pattern(self):
        """The compositor's picture once the fine pattern is the background, at device-pixel
        detail in CALM."""
        calm = self.in_device_pixels(self.CALM)
        self.desktop.show_pattern()

        def fine(image):
            # At a whole scale each pixel of the pattern is one device pixel.
            exact = self.scale == int(self.scale)
            return alike_neighbours(image, calm) + (not_the_tile(image, calm) if exact else [])
        return self.wait_for_picture(fine, "the pattern at device-pixel detail")

    def open_point_to_point(self, ruler):
        self.desktop.move(ruler[0] + P2P_BUTTON[0], ruler[1] + P2P_BUTTON[1])
        self.desktop.press()
        self.desktop.release()
        poll(lambda: self.program.ended() or self.frozen_window(),
             "the point-to-point overlay", timeout=60, details=self.program.details)

    def frozen_at_every_device_pixel(self, freeze, ruler, while_frozen=None):
        """Over the fine pattern, `freeze` shows the screen as it was at the output's device
        pixels, with the magnifier over it, until Escape gives the live desktop and the ruler
        back. `while_frozen(before)` checks more on the frozen picture of `before`."""
        calm = self.in_device_pixels(self.CALM)
        before = self.show_the_pattern()

        freeze()
        try:
            _, (mx, my, _, _) = self.magnifier()
            # From here the live desktop is plain: only a frozen picture still shows the pattern.
            self.desktop.show_colour(LIVE)

            # The magnifier stands over the frozen picture: the silver of its info box, along
            # the row between the two tips.
            tips_gap = self.in_device_pixels((mx + 12, my + 255, 182, 1))
            self.wait_for_picture(lambda image: unlike(image, SILVER, tips_gap),
                                  "the magnifier over the frozen picture")
            self.wait_for_picture(lambda image: unlike(image, before, calm),
                                  "the frozen picture to be the screen before, device pixel "
                                  "for device pixel")
            if while_frozen:
                while_frozen(before)
        finally:
            self.desktop.key("Escape")
            poll(lambda: self.frozen_window() is None, "the frozen screen to go",
                 details=self.program.details)
        across = self.in_device_pixels((ruler[0], ruler[1] + ruler[3] // 2, ruler[2], 1))

        def live(image):
            # The plain live desktop where the frozen picture was, and the ruler back on it.
            gone = unlike(image, LIVE, calm)
            ruler_row = row_of(image, across[0], across[1], across[2])
            if any(ruler_row[i:i + 3] == bytes(LIVE) for i in range(0, len(ruler_row), 3)):
                gone.append("the ruler's middle row shows the live background")
            return gone
        self.wait_for_picture(live, "the live desktop with the ruler")

    def crosshair_view_at_every_device_pixel(self, screen):
        """During point to point, the pointer at AIM: the magnifier shows `screen` (the
        compositor's picture of what is frozen) at every device pixel around the crosshair."""
        s = self.scale
        self.desktop.move(*AIM)
        _, (mx, my, _, _) = self.magnifier()
        # The crosshair's arms reach 3 pixels from the centre pixel; a pointer drawn into the
        # frozen picture stands down and right of the centre.
        if self.POINTER_IN_PICTURES:
            shown = lambda i, j: i < 16 * s or j < 16 * s  # noqa: E731
        else:
            shown = lambda i, j: not (16 * s <= i < 25 * s and 16 * s <= j < 25 * s)  # noqa: E731
        self.magnified_at_every_device_pixel(
            (mx, my), AIM, screen, shown,
            "the crosshair view to show the frozen screen at every device pixel")

    def magnified_at_every_device_pixel(self, magnifier, centre, screen, shown, what):
        """Waits until the magnifier at `magnifier` (its X place) shows the square of `screen`
        (the compositor's picture) around the desktop pixel `centre` at every device pixel: the
        square's SQUARE times the scale device pixels a side, each a cell of ZOOM x ZOOM device
        pixels. Only cells (i, j) where shown(i, j) are checked: the others hold the program's
        marks or the ruler."""
        s = self.scale
        side = round(SQUARE * s)
        cells = [(i, j) for j in range(side) for i in range(side) if shown(i, j)]
        # The picture area starts inside the window's 3-pixel frame.
        area = (math.floor(magnifier[0] * s) + round(3 * s),
                math.floor(magnifier[1] * s) + round(3 * s))
        origin = (math.floor((centre[0] - SQUARE // 2) * s),
                  math.floor((centre[1] - SQUARE // 2) * s))
        # At a fractional scale a desktop pixel's edge may fall inside a device pixel: the
        # picture and the square may each start a device pixel either way of the nominal one.
        slack = 0 if s == int(s) else 1
        shifts = [(dx, dy) for dy in range(-slack, slack + 1) for dx in range(-slack, slack + 1)]

        def plus(point, shift):
            return point[0] + shift[0], point[1] + shift[1]

        def check(image):
            for a, o in ((a, o) for a in shifts for o in shifts):
                if not magnified_unlike(image, plus(area, a), screen, plus(origin, o), cells,
                                        limit=1):
                    return []
            return magnified_unlike(image, area, screen, origin, cells)
        self.wait_for_picture(check, what)
