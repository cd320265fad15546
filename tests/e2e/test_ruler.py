"""The ruler as a person first meets it: place, picture, orientation, resizing, closing."""

import harness
from harness import BLACK, WHITE, expect, is_dark, poll


def check_horizontal_picture(image, left, top, width=500, height=100):
    """Mismatches between a horizontal ruler in Pixels and its scale, frame, grips and readout."""
    bad = []

    def px(x, y, wanted, label):
        expect(bad, image, left + x, top + y, wanted, label)

    for x in range(width):
        px(x, 0, BLACK, "top frame")
        px(x, height - 1, BLACK, "bottom frame")
    for y in range(height):
        px(0, y, BLACK, "left frame")
        px(width - 1, y, BLACK, "right frame")
    # Tick lengths along both edges: 16 at hundreds, 12 at fifties, 8 at tens, 5 at other evens.
    for x, length in ((100, 16), (200, 16), (50, 12), (150, 12), (10, 8), (40, 8), (2, 5), (36, 5)):
        for y in range(1, 16):
            # Each tick runs inwards from its edge; the bottom one starts on the row below the
            # window, so one pixel of it is never seen.
            px(x, y, BLACK if y < length else WHITE, f"top tick {x} ")
            px(x, height - 1 - y, BLACK if y < length - 1 else WHITE, f"bottom tick {x} ")
    # No tick at an odd position: the tick rows stay white there, away from the labels.
    for x in range(1, width - 2, 2):
        for y in (1, 4, 10, 15):
            px(x, y, WHITE, "odd top ")
            px(x, height - 1 - y, WHITE, "odd bottom ")
    # Grips: columns 6, 8, 10 from each end cover rows 49-52, 48-53, 47-54.
    middle = height // 2
    for k in range(3):
        for column in (6 + 2 * k, width - 6 - 2 * k):
            for y in range(middle - 4, middle + 6):
                inside = middle - 1 - k <= y <= middle + 2 + k
                px(column, y, BLACK if inside else WHITE, f"grip {k} ")
    for column in (7, 9, width - 7, width - 9):
        for y in range(middle - 4, middle + 6):
            px(column, y, WHITE, "between grips ")
    # The readout W=500 px in the middle: dark glyph pixels right of the buttons' row, and
    # white space between the Close button and the text.
    text = sum(is_dark(image(left + x, top + y)) for x in range(180, 320) for y in range(35, 65))
    if text < 40:
        bad.append(f"readout has only {text} dark pixels")
    for x in range(145, 175):
        for y in range(30, 70):
            px(x, y, WHITE, "gap before readout ")
    return bad


class RulerWindow(harness.RulerTest):

    def test_first_start_shows_frameless_ruler_with_scale_frame_grips_and_readout(self):
        self.start_program()
        # 1024 x 768: centred across, 200 pixels above the middle.
        self.wait_for_rect((262, 134, 500, 100))
        # Frameless: the window manager adds no decoration around it.
        poll(lambda: self.x.prop(self.ruler, "_NET_FRAME_EXTENTS").endswith("= 0, 0, 0, 0"),
             "no frame around the ruler",
             details=lambda: "; " + self.x.prop(self.ruler, "_NET_FRAME_EXTENTS"))
        self.park_pointer()
        self.wait_for_picture(lambda im: check_horizontal_picture(im, 262, 134),
                              "the ruler's picture")

    def test_vertical_button_stands_the_ruler_up_with_buttons_in_a_column(self):
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        self.x.click(*self.at(50, 50))
        self.wait_for_rect((262, 134, 100, 350))
        self.park_pointer()

        def buttons_in_column(image):
            bad = []
            for i in range(5):  # Horizontal, Point to Point, Options, Minimize, Close
                glyph = sum(is_dark(image(262 + x, 134 + y))
                            for x in range(42, 58) for y in range(42 + 20 * i, 58 + 20 * i))
                if glyph < 4:
                    bad.append(f"button {i} at top {40 + 20 * i} has {glyph} dark pixels")
            # The former row position right of the first button is scale, not a glyph.
            for x in range(60, 66):
                for y in range(42, 58):
                    expect(bad, image, 262 + x, 134 + y, WHITE, "no button ")
            return bad
        self.wait_for_picture(buttons_in_column, "the buttons in a column")

    def test_dragging_the_right_end_stops_at_300_pixels(self):
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        self.x.drag(self.at(497, 50), (300, 184))
        self.wait_for_rect((262, 134, 300, 100))

    def test_close_button_ends_the_program(self):
        self.start_program()
        self.wait_for_rect((262, 134, 500, 100))
        self.x.click(*self.at(130, 50))
        self.assertEqual(self.program.wait_for_exit(), 0)


class RulerAt144Dpi(harness.RulerTest):
    xft_dpi = 144

    def test_chrome_at_150_percent_while_inches_follow_144_ppi_on_device_pixels(self):
        # Xft.dpi 144 is a desktop at 150 %: the ruler is 750 x 150, its ticks 1.5 times as
        # long, and the inch ticks still fall on device pixels at 144 pixels per inch.
        self.start_program()
        self.wait_for_rect((137, 109, 750, 150))
        self.x.activate(self.ruler)
        self.park_pointer()
        self.x.key("i")

        def inch_scale(image):
            bad = []
            # An eighth of an inch is 18 pixels: 12 long, 18 at half inches, 24 at whole ones.
            for k in range(1, 27):
                length = 24 if k % 8 == 0 else 18 if k % 4 == 0 else 12
                for y in range(1, 24):
                    expect(bad, image, 137 + 18 * k, 109 + y,
                           BLACK if y < length else WHITE, f"eighth {k} ")
            # Between the eighths the tick rows are white, the pixel scale's ticks included.
            for k in range(26):
                for x in range(18 * k + 1, 18 * k + 18):
                    expect(bad, image, 137 + x, 109 + 3, WHITE, "between eighths ")
            return bad
        self.wait_for_picture(inch_scale, "the inch scale at 144 pixels per inch")
        self.wait_for_rect((137, 109, 750, 150))


if __name__ == "__main__":
    harness.main()
