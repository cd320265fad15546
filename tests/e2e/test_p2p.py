"""Point-to-point measurement: frozen screen, rubber-band line, and the ruler coming back."""

import time

import harness
from harness import (BACKGROUND, LEFT, P2P_BUTTON, RED, SCREEN_H, SCREEN_W, TOP, expect, not_xor,
                     poll)


class PointToPoint(harness.RulerTest):

    def test_overlay_freezes_the_screen_draws_the_line_and_gives_the_ruler_back(self):
        self.start_program()
        self.wait_for_rect((LEFT, TOP, 500, 100))
        # Resting on the button lets the screen get ready with the ruler still on it: the
        # picture must still be read after the ruler has gone.
        self.x.move(*self.at(*P2P_BUTTON))
        time.sleep(0.5)
        self.x.click(*self.at(*P2P_BUTTON))

        overlay = poll(lambda: self.x.find_window(SCREEN_W, SCREEN_H), "the overlay to map",
                       details=self.program.details)
        self.assertEqual((self.rect(overlay).x, self.rect(overlay).y), (0, 0))
        magnifier = poll(self.magnifier, "the magnifier to map", details=self.program.details)
        self.assertFalse(self.rect().viewable)
        beside = self.rect(magnifier)

        def frozen(image):
            # The ruler left the screen before the picture was taken: wherever the magnifier
            # does not stand, the overlay shows the plain root.
            bad = []
            for y in range(0, SCREEN_H, 3):
                for x in range(0, SCREEN_W, 3):
                    if not (beside.x <= x < beside.x + beside.w and
                            beside.y <= y < beside.y + beside.h):
                        expect(bad, image, x, y, BACKGROUND, "frozen ")
            for y in range(TOP, TOP + 100):
                for x in range(LEFT, LEFT + 500):
                    expect(bad, image, x, y, BACKGROUND, "where the ruler was ")
            return bad
        self.wait_for_picture(frozen, "the frozen picture")

        self.x.drag((100, 500), (400, 500), release=False)

        def line(image):
            # The line leaves out its end point; the rows beside it are untouched.
            bad = []
            for x in range(90, 410):
                on = 100 <= x < 400
                expect(bad, image, x, 500, not_xor(RED, BACKGROUND) if on else BACKGROUND, "line ")
                expect(bad, image, x, 499, BACKGROUND, "above ")
                expect(bad, image, x, 501, BACKGROUND, "below ")
            return bad
        self.wait_for_picture(line, "the red line")

        self.x.release()
        poll(lambda: self.rect().viewable, "the ruler to come back", details=self.program.details)
        self.wait_for_rect((LEFT, TOP, 500, 100))
        poll(lambda: not self.x.find_window(SCREEN_W, SCREEN_H), "the overlay to go")
        poll(lambda: not self.magnifier(), "the magnifier to go")

    def test_a_measurement_starts_with_the_pointer_over_the_magnifier(self):
        # With the ruler at the screen's corner, its Point to Point button lies where the
        # magnifier appears: the press and the drag that follow must reach the overlay.
        with open(self.program.options_path, "w") as f:
            f.write("[Options]\r\nLeft=0\r\nTop=0\r\n")
        self.start_program()
        self.wait_for_rect((0, 0, 500, 100))
        self.x.click(70, 50)
        poll(lambda: self.x.find_window(SCREEN_W, SCREEN_H), "the overlay to map",
             details=self.program.details)
        magnifier = self.rect(poll(self.magnifier, "the magnifier to map",
                                   details=self.program.details))
        self.assertTrue(magnifier.x <= 70 < magnifier.x + magnifier.w and
                        magnifier.y <= 50 < magnifier.y + magnifier.h, magnifier)

        self.x.drag((70, 50), (370, 450))  # 500 pixels: the release ends the measurement

        poll(lambda: self.rect().viewable, "the ruler to come back", details=self.program.details)
        poll(lambda: not self.x.find_window(SCREEN_W, SCREEN_H), "the overlay to go")


if __name__ == "__main__":
    harness.main()
