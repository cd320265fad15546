"""The ruler in a headless GNOME session: through XWayland, with the screen read through the
desktop portal, since GNOME keeps what it draws from X clients.

Each test runs its own GNOME Shell (see wayland.py and gnome_session.sh) as an ordinary user.
"""

import os
import shutil
import tempfile
import unittest

import harness
from harness import poll
from wayland import BACKGROUND, OUTPUT_H, OUTPUT_W, GnomeSession, SessionProgram

RULER = (390, 350, 500, 100)
P2P_BUTTON = (70, 50)
# GNOME's top bar, drawn by the shell: black behind its few words.
BAR_HEIGHT = 32


class GnomeTest(unittest.TestCase):

    def setUp(self):
        if not harness.PROGRAM:
            raise AssertionError("no executable given")
        self.workdir = tempfile.mkdtemp(prefix="tessery-gnome-")
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.gnome = GnomeSession(self.workdir)
        self.addCleanup(self.gnome.stop)
        self.gnome.start()

    def test_the_freeze_shows_what_gnome_draws_and_the_ruler_comes_back_in_place(self):
        self.program = SessionProgram(
            self.gnome, harness.PROGRAM,
            f"[Options]\nLeft={RULER[0]}\nTop={RULER[1]}\nShowMagnifier=0\n")
        self.program.start()

        def ruler():
            self.program.ended()
            for window in self.gnome.x_windows("Tessery Screen Ruler"):
                g = self.gnome.x_geometry(window)
                if g and g[4] and g[2:4] == RULER[2:]:
                    return window, g[:4]
            return None
        window, place = poll(ruler, "the ruler through XWayland", details=self.program.details)
        self.assertEqual(place, RULER)

        button = (RULER[0] + P2P_BUTTON[0], RULER[1] + P2P_BUTTON[1])
        self.gnome.pointer_to(*button)
        self.gnome.press()
        self.gnome.release()
        overlay, _ = poll(lambda: self.program.ended() or
                          self.gnome.x_window_of_size(OUTPUT_W, OUTPUT_H),
                          "the overlay", timeout=60, details=self.program.details)

        def frozen():
            # X alone would give black wherever GNOME draws: the background and the bar come
            # from the portal's picture, and the ruler had left the screen before it was taken.
            image = self.gnome.x_picture(overlay)
            bad = []
            for y in range(BAR_HEIGHT + 4, OUTPUT_H, 4):
                for x in range(0, OUTPUT_W, 4):
                    if abs(x - button[0]) < 32 and abs(y - button[1]) < 32:
                        continue  # the pointer, if the desktop draws it in
                    if image(x, y) != BACKGROUND:
                        bad.append(f"({x},{y}) is {image(x, y)}")
            bar = [image(x, 2) for x in range(OUTPUT_W)]
            if sum(1 for p in bar if p == (0, 0, 0)) < OUTPUT_W * 3 // 4:
                bad.append(f"the top bar is not there: {bar[300:305]}")
            return bad[:10]
        bad = poll(lambda: not frozen() or None, "the frozen screen", timeout=10,
                   details=lambda: f"\n{frozen()}{self.program.details()}")
        self.assertTrue(bad)
        # The picture was the freeze's alone: it leaves no file behind.
        self.assertEqual(os.listdir(os.path.join(self.workdir, "Pictures")), [])

        self.gnome.pointer_to(300, 500)
        self.gnome.press()
        for x in range(350, 650, 50):
            self.gnome.pointer_to(x, 500)
        self.gnome.release()
        poll(lambda: not self.gnome.x_window_of_size(OUTPUT_W, OUTPUT_H), "the overlay to go",
             details=self.program.details)

        def back():
            g = self.gnome.x_geometry(window)
            return g and g[4] and g
        self.assertEqual(poll(back, "the ruler back", details=self.program.details)[:4], RULER)


if __name__ == "__main__":
    harness.main()
