"""The ruler in a headless GNOME session: through XWayland, with the screen read through the
desktop portal, since GNOME keeps what it draws from X clients.

Each test runs its own GNOME Shell (see wayland.py and gnome_session.sh) as an ordinary user.
"""

import os
import shutil
import tempfile
import time
import unittest

import harness
from harness import RED, not_xor, poll
from wayland import (BACKGROUND, MAGNIFIER_SIZE, OUTPUT_H, OUTPUT_W, GnomeSession,
                     SessionProgram)

# Across the middle of the screen, where the desktop's dialogs stand; always on top, as the
# ruler starts.
RULER = (390, 400, 500, 100)
P2P_BUTTON = (70, 50)
# Where GNOME's "Screen Share" dialog shows its monitor and its Share button on this screen.
SHARE_DIALOG_MONITOR = (640, 441)
SHARE_DIALOG_SHARE = (852, 288)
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

    def start_program(self, magnifier):
        self.program = SessionProgram(
            self.gnome, harness.PROGRAM,
            f"[Options]\nLeft={RULER[0]}\nTop={RULER[1]}\nShowMagnifier={int(magnifier)}\n")
        self.program.start()

    def ruler(self):
        return self.program.ruler(RULER[2:])

    def magnifier_over_the_edge(self):
        """The magnifier's X window, the pointer resting on the ruler's top edge."""
        return self.program.magnifier((RULER[0] + 250, RULER[1] + 5))[0]

    def shows_the_background_five_fold(self, moves=[0]):
        """Mismatches between the magnifier's picture and GNOME's background, five-fold, with
        the red line at the pointer; none once the picture comes from the screen cast. The
        magnifier reads as the pointer moves: a pixel along the edge and back."""
        self.gnome.pointer_to(RULER[0] + 250 + moves[0] % 2, RULER[1] + 5)
        moves[0] += 1
        time.sleep(0.1)
        shown = self.gnome.x_window_of_size(*MAGNIFIER_SIZE)
        try:
            image = self.gnome.x_picture(shown[0]) if shown else None
        except AssertionError as error:  # unmapped between the look and the read
            image, shown = None, str(error)
        if not image:
            return [f"no magnifier to read: {shown}"]
        bad = []
        # The rows well above the edge: nearer, GNOME draws the ruler's shadow.
        for r in range(8):
            for c in range(40):
                wanted = not_xor(RED, BACKGROUND) if c == 20 else BACKGROUND
                block = {image(3 + 5 * c + dx, 3 + 5 * r + dy)
                         for dx in range(5) for dy in range(5)}
                if block != {wanted}:
                    bad.append(f"picture ({c},{r}) is {block}, not {wanted}")
        return bad[:10]

    def test_the_freeze_shows_what_gnome_draws_and_the_ruler_comes_back_in_place(self):
        self.start_program(magnifier=False)
        window, place = self.ruler()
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

    def test_the_magnifier_reads_the_screen_cast_the_user_allows_once(self):
        self.start_program(magnifier=True)
        self.ruler()
        self.magnifier_over_the_edge()
        # GNOME asks which monitor to share, in a dialog in the middle of the screen: the user
        # picks the one monitor, then Share.
        time.sleep(3)
        self.gnome.click_anywhere(SHARE_DIALOG_MONITOR, SHARE_DIALOG_SHARE)
        poll(lambda: not self.shows_the_background_five_fold(), "the cast in the magnifier",
             timeout=20, details=lambda: f"\n{self.shows_the_background_five_fold()}"
             f"{self.program.details()}")

        # Closed and started again, the ruler has the desktop's leave kept with its options.
        self.gnome.run("pkill", "-TERM", "-x", "tessery-ruler")
        self.program.process.wait(timeout=20)
        with open(os.path.join(self.program.directory, "Options.ini")) as f:
            self.assertRegex(f.read(), r"ScreenCastToken=\S+")
        self.program.start()
        self.ruler()
        self.magnifier_over_the_edge()
        poll(lambda: not self.shows_the_background_five_fold(), "the cast without a question",
             timeout=20, details=lambda: f"\n{self.shows_the_background_five_fold()}"
             f"{self.program.details()}")


if __name__ == "__main__":
    harness.main()
