"""The pointer and the keys on the ruler: magnifier, measuring band, dragging, arrow keys."""

import harness
from harness import BACKGROUND, BLACK, LEFT, RED, TOP, WHITE, expect, not_xor, poll

BLUE, YELLOW = (0, 0, 255), (255, 255, 0)


def pixel_scale_top(x, y):
    """The colour of a horizontal ruler in Pixels, 500 wide, in its tick rows (y < 16)."""
    if y == 0 or x in (0, 499):
        return BLACK
    if x % 2:
        return WHITE
    length = 16 if x % 100 == 0 else 12 if x % 50 == 0 else 8 if x % 10 == 0 else 5
    return BLACK if y < length else WHITE


def band_from_100_to_250(image):
    """Mismatches against a band measured along the top edge from x 100 to 250."""
    bad = []
    for x in range(96, 256):
        inside = 100 <= x < 250
        for y in range(16):
            seen = pixel_scale_top(x, y)
            want = {BLACK: BLUE, WHITE: YELLOW}[seen] if inside else seen
            expect(bad, image, LEFT + x, TOP + y, want, "band ")
        # Below the labels the band has ended.
        expect(bad, image, LEFT + x, TOP + 35, WHITE, "under the band ")
    # The labels 150 and 200 inside the band have no black left; they are partly blue.
    label = [image(LEFT + x, TOP + y) for x in range(100, 250) for y in range(16, 30)]
    if BLACK in label or BLUE not in label:
        bad.append("labels in the band are not recoloured")
    return bad


class Pointer(harness.RulerTest):

    def setUp(self):
        super().setUp()
        self.start_program()
        self.wait_for_rect((LEFT, TOP, 500, 100))

    def test_top_zone_shows_magnifier_with_the_edge_enlarged_and_a_not_xor_centre_line(self):
        self.x.move(*self.at(200, 5))
        magnifier = poll(self.magnifier, "the magnifier", details=self.program.details)
        # The pointer is far from both upper corners, so the magnifier stays where it was made.
        self.assertEqual((self.rect(magnifier).x, self.rect(magnifier).y), (0, 0))

        def enlarged(image):
            bad = []
            # The 40 x 40 area around the point 10 pixels above the pointer, five-fold from (3, 3):
            # 30 rows of the root above the ruler, then the ruler's top 10 rows.
            for row in range(40):
                for column in range(40):
                    x, y = LEFT + 200 - 20 + column, TOP - 10 - 20 + row
                    seen = BACKGROUND if y < TOP else pixel_scale_top(x - LEFT, y - TOP)
                    want = not_xor(RED, seen) if column == 20 else seen
                    for dx, dy in ((0, 0), (4, 4), (2, 2)) if column in (19, 20, 21) else ((2, 2),):
                        expect(bad, image, 3 + 5 * column + dx, 3 + 5 * row + dy, want,
                               f"cell {column},{row} ")
            return bad
        self.wait_for_picture(enlarged, "the magnified edge")

    def test_band_along_the_top_edge_is_yellow_with_blue_ticks(self):
        self.x.move(*self.at(100, 5))
        poll(self.magnifier, "the top measuring zone", details=self.program.details)
        self.x.drag(self.at(100, 5), self.at(250, 5))
        self.park_pointer()
        self.wait_for_picture(band_from_100_to_250, "the measuring band")

    def test_band_after_the_body_menu_closes_measures_and_leaves_the_ruler_in_place(self):
        # The menu opens on the right press and takes its release; the drag that follows in the
        # top zone is a measurement all the same, not a move of the ruler.
        self.hover_body(250, 50)
        self.x.xdotool("click", 3)
        menu = poll(lambda: [w for w in self.x.windows() if w != self.ruler],
                    "the popup menu to map", details=self.program.details)[0]
        self.x.key("Escape")
        poll(lambda: menu not in self.x.windows(), "the menu to close")
        self.x.move(*self.at(100, 5))
        poll(self.magnifier, "the top measuring zone", details=self.program.details)
        self.x.drag(self.at(100, 5), self.at(250, 5))
        self.park_pointer()
        self.wait_for_picture(band_from_100_to_250, "the measuring band")
        self.wait_for_rect((LEFT, TOP, 500, 100))

    def test_dragging_the_body_moves_the_ruler_by_the_drag(self):
        self.hover_body(250, 50)
        start = self.x.pointer()
        self.x.drag(start, (start[0] + 40, start[1] + 30))
        self.wait_for_rect((LEFT + 40, TOP + 30, 500, 100))

    def test_arrow_keys_move_ruler_and_pointer_in_the_body_and_only_the_pointer_on_the_edge(self):
        self.x.activate(self.ruler)
        self.hover_body(250, 60)
        self.x.key("Right")
        poll(lambda: self.x.pointer() == (LEFT + 251, TOP + 60), "the pointer to step right")
        self.wait_for_rect((LEFT + 1, TOP, 500, 100))

        # In the top measuring zone Right steps along the scale: the pointer moves, the ruler
        # stays. Up then moves both, so once the ruler is one row higher the Right was handled.
        self.x.move(*self.at(200, 5))
        poll(self.magnifier, "the top measuring zone", details=self.program.details)
        self.x.key("Right", "Up")
        poll(lambda: self.x.pointer() == (LEFT + 1 + 201, TOP + 4), "the pointer to step")
        self.wait_for_rect((LEFT + 1, TOP - 1, 500, 100))


if __name__ == "__main__":
    harness.main()
