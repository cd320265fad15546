"""What the sway tests at a scale check in grim's pictures of an output at its device pixels: that
lengths count device pixels, that the fine background, a frozen picture and the magnifier show
every device pixel of the output, and no stretched picture of it. The checks look at one output,
`output` (a wayland.SwayOutput): the session's first unless a test turns to another."""

import math
from types import SimpleNamespace

import clipboard
from harness import BACKGROUND, P2P_BUTTON, poll, wait_for_picture
from wayland import OUTPUT_H, OUTPUT_W, pattern

# Where a frozen picture is compared with the screen before it, in desktop pixels (x, y, w, h)
# from the output's top left: clear of the bar, the ruler, the pointer resting on it and the
# magnifier at the output's top.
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


class DevicePixelChecks:
    """For a sway test (test_sway.SwayTest), or another desktop's that gives `desktop`: the
    checks on `self.output`, in the compositor's picture of that output alone (grim's on sway).
    Places are desktop pixels of the whole layout, as X has them."""

    # Whether the desktop's pictures of the screen hold its pointer, down and right of its tip.
    POINTER_IN_PICTURES = False

    @property
    def desktop(self):
        """The session, whose outputs, screenshot(), show_pattern() and show_colour() take an
        output's name."""
        return self.sway

    def setUp(self):
        super().setUp()
        self.output = self.desktop.outputs[0]

    def wait_for_picture(self, check, what):
        output = SimpleNamespace(screenshot=lambda: self.desktop.screenshot(self.output.name))
        return wait_for_picture(output, check, what, self.program.details)

    def reading(self):
        return clipboard.copy(self.desktop, "ctrl+c", self.program.details)

    def device(self, pixels):
        """A length of desktop pixels in the output's device pixels; whole in every case here."""
        device = pixels * self.output.scale
        self.assertEqual(device, int(device))
        return int(device)

    def in_device_pixels(self, rect):
        """The device pixels of the output wholly inside a rect (x, y, w, h) of desktop pixels."""
        x, y, w, h = rect
        x -= self.output.left
        s = self.output.scale
        left, top = math.ceil(x * s), math.ceil(y * s)
        return left, top, math.floor((x + w) * s) - left, math.floor((y + h) * s) - top

    def device_pixel_at(self, x, y):
        """The output's device pixel where the desktop pixel (x, y) starts, or holds its start."""
        s = self.output.scale
        return math.floor((x - self.output.left) * s), math.floor(y * s)

    def calm(self):
        """CALM on the output, in its device pixels."""
        return self.in_device_pixels((self.output.left + CALM[0], *CALM[1:]))

    def ruler_in_device_pixels(self, ruler):
        """The columns the ruler covers along its middle row in grim's picture of the output."""
        picture = self.desktop.screenshot(self.output.name)
        s = self.output.scale
        self.assertEqual((picture.width, picture.height),
                         (round(OUTPUT_W * s), round(OUTPUT_H * s)))
        row = self.device(ruler[1] + ruler[3] // 2)
        return sum(1 for x in range(picture.width) if picture(x, row) != BACKGROUND)

    def show_the_pattern(self):
        """grim's picture of the output once the fine pattern is its background, at
        device-pixel detail in CALM."""
        calm = self.calm()
        self.desktop.show_pattern(self.output.name)

        def fine(image):
            # At a whole scale each pixel of the pattern is one device pixel.
            exact = self.output.scale == int(self.output.scale)
            return alike_neighbours(image, calm) + (not_the_tile(image, calm) if exact else [])
        return self.wait_for_picture(fine, "the pattern at device-pixel detail")

    def open_point_to_point(self, ruler):
        self.desktop.move(ruler[0] + P2P_BUTTON[0], ruler[1] + P2P_BUTTON[1])
        self.desktop.press()
        self.desktop.release()
        # Through the desktop portal the picture may take a while.
        poll(lambda: self.program.ended() or self.desktop.find_window(OUTPUT_W, OUTPUT_H),
             "the point-to-point overlay", timeout=60, details=self.program.details)

    def each_freeze_at_every_device_pixel(self, ruler):
        """Both ways of freezing the screen from the ruler: F opens the bench, and the Point to
        Point button."""
        for way, freeze in (
                ("the bench", lambda: self.open_bench_with_f((ruler[0] + 300, ruler[1] + 70))),
                ("point to point", lambda: self.open_point_to_point(ruler))):
            with self.subTest(way):
                self.frozen_at_every_device_pixel(freeze, ruler)

    def frozen_at_every_device_pixel(self, freeze, ruler, while_frozen=None):
        """Over the fine pattern, `freeze` shows the screen as it was at the output's device
        pixels, with the magnifier over it, until Escape gives the live desktop and the ruler
        back. `while_frozen(before)` checks more on the frozen picture of `before`."""
        calm = self.calm()
        before = self.show_the_pattern()

        freeze()
        try:
            _, (mx, my, _, _) = self.magnifier()
            # From here the live desktop is plain: only a frozen picture still shows the pattern.
            self.desktop.show_colour(LIVE, self.output.name)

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
            poll(lambda: self.desktop.find_window(OUTPUT_W, OUTPUT_H) is None,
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

    def magnified_beside_the_top_edge(self, ruler, screen):
        """The magnifier with the pointer resting beside the ruler's top edge, over `screen`
        (grim's picture of the output): the square is centred a quarter of itself above the
        edge, so its top 30 rows show the screen above the ruler, with the red line down the
        middle column. A cell (i, j) lies in the square's desktop pixel (i, j) / scale."""
        s = self.output.scale
        edge = (ruler[0] + 250, ruler[1] + 5)
        _, (mx, my, _, _) = self.magnifier(*edge)
        # The helper's last move may have been a pixel along the edge.
        self.desktop.move(*edge)
        self.magnified_at_every_device_pixel(
            (mx, my), (edge[0], ruler[1] - SQUARE // 4), screen,
            lambda i, j: j < 28 * s and not 18 * s <= i < 23 * s,
            "the magnifier to show the screen above the edge at every device pixel")

    def crosshair_view_at_every_device_pixel(self, screen):
        """During point to point, the pointer at AIM: the magnifier shows `screen` (the
        compositor's picture of what is frozen) at every device pixel around the crosshair."""
        s = self.output.scale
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
        (grim's picture of the output) around the desktop pixel `centre` at every device pixel:
        the square's SQUARE times the scale device pixels a side, each a cell of ZOOM x ZOOM
        device pixels. Only cells (i, j) where shown(i, j) are checked: the others hold the
        program's marks or the ruler."""
        s = self.output.scale
        side = round(SQUARE * s)
        cells = [(i, j) for j in range(side) for i in range(side) if shown(i, j)]
        # The picture area starts inside the window's 3-pixel frame.
        corner = self.device_pixel_at(*magnifier)
        area = (corner[0] + round(3 * s), corner[1] + round(3 * s))
        origin = self.device_pixel_at(centre[0] - SQUARE // 2, centre[1] - SQUARE // 2)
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

