"""Measuring what the screen shows: Shift snaps to content edges in point to point, Ctrl+C copies
the reading and Ctrl+Shift+C the magnifier's centre colour to the clipboard (read with xclip)."""

import os

import clipboard
import harness
from harness import (BACKGROUND, BLACK, LEFT, P2P_BUTTON, RED, SCREEN_H, SCREEN_W, TOP, expect,
                     not_xor, poll)

EDGE = 600  # the root is black from this column on


def edge_bitmap(path):
    """An XBM one screen wide: its set bits, from column EDGE on, show in the foreground."""
    row = bytearray((SCREEN_W + 7) // 8)
    for x in range(EDGE, SCREEN_W):
        row[x // 8] |= 1 << (x % 8)
    values = [f"0x{b:02x}" for b in bytes(row) * 2]
    # The reader takes the declaration from a line of its own, the values from the lines after.
    lines = [", ".join(values[i:i + 12]) for i in range(0, len(values), 12)]
    with open(path, "w") as f:
        f.write(f"#define edge_width {SCREEN_W}\n#define edge_height 2\n"
                "static unsigned char edge_bits[] = {\n" + ",\n".join(lines) + "};\n")


class Measure(harness.RulerTest):

    def copy(self, keys, expected):
        """Presses the keys and checks what the program put on the clipboard."""
        self.assertEqual(clipboard.copy(self.x, keys, self.program.details), expected)

    def start_measuring(self):
        self.x.click(*self.at(*P2P_BUTTON))
        overlay = poll(lambda: self.x.find_window(SCREEN_W, SCREEN_H), "the overlay to map",
                       details=self.program.details)
        poll(self.magnifier, "the magnifier to map", details=self.program.details)
        return overlay

    def test_shift_snaps_to_an_edge_of_the_frozen_picture_and_the_distance_is_exact(self):
        bitmap = os.path.join(self.workdir, "edge.xbm")
        edge_bitmap(bitmap)
        self.x.run("xsetroot", "-bitmap", bitmap, "-fg", "black",
                   "-bg", "#%02x%02x%02x" % BACKGROUND)
        self.start_program()
        self.wait_for_rect((LEFT, TOP, 500, 100))
        self.start_measuring()

        # A click fixes the start; then, with Shift held, the pointer stops 4 pixels short of
        # the edge and the line reaches it.
        y = 500
        self.x.click(500, y)
        self.x.xdotool("keydown", "shift")
        try:
            self.x.move(596, y)

            def line_to_the_edge(image):
                bad = []
                for x in range(501, EDGE):
                    expect(bad, image, x, y, not_xor(RED, BACKGROUND), "line ")
                for x in range(EDGE, EDGE + 6):
                    expect(bad, image, x, y, BLACK, "beyond the line's end ")
                return bad
            self.wait_for_picture(line_to_the_edge, "the line snapped to the edge")
        finally:
            self.x.xdotool("keyup", "shift")
        self.copy("ctrl+c", f"{EDGE - 500} px")
        # The magnifier is centred on the snapped end: the first black pixel.
        self.copy("ctrl+shift+c", "#000000")

        self.x.click(596, y)
        poll(lambda: self.rect().viewable, "the ruler to come back", details=self.program.details)

    def test_the_clipboard_holds_the_rulers_readings_and_colours_exactly(self):
        self.start_program()
        self.wait_for_rect((LEFT, TOP, 500, 100))
        self.x.activate(self.ruler)
        self.hover_body(300, 70)
        self.copy("ctrl+c", "500 px")

        # On the top edge: the position, and the root's colour 10 pixels above the edge.
        self.x.move(*self.at(123, 5))
        poll(self.magnifier, "the magnifier over the top zone", details=self.program.details)
        self.copy("ctrl+c", "123 px")
        self.copy("ctrl+shift+c", "#%02X%02X%02X" % BACKGROUND)

        # Centimetres: Xvfb reports 96 pixels per inch, so 123 pixels are 32.5 mm.
        self.x.key("c")
        self.copy("ctrl+c", "3.3 cm")
        self.x.key("p")

        # Point to point, a slanted line: the distance, both of its parts and its angle.
        self.start_measuring()
        self.x.click(200, 320)
        self.x.move(500, 720)
        self.copy("ctrl+c", "500 px\n\u0394x=300 px, \u0394y=400 px, \u03b8=-53.1\u00b0")
        self.copy("ctrl+shift+c", "#%02X%02X%02X" % BACKGROUND)
        self.x.click(500, 720)
        poll(lambda: self.rect().viewable, "the ruler to come back", details=self.program.details)


if __name__ == "__main__":
    harness.main()
