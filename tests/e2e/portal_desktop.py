"""The ruler on a desktop whose compositor keeps what it draws from X clients (GNOME, KDE): it
runs through XWayland and reads the screen through the desktop portal. The same tests for each
such desktop; a desktop's test class says which session it runs, where the ruler stands and where
the user clicks in the desktop's screen-sharing dialog.
"""

import os
import time

from harness import BACKGROUND, MAGNIFIER_SIZE, P2P_BUTTON, RED, Program, not_xor, poll

# Around a pointer the desktop may draw into its picture of the screen.
POINTER_REACH = 32


class PortalDesktopSteps:
    """Mixed into a unittest.TestCase whose `session` is a started PortalSession: the steps of
    the ruler and the freeze."""

    RULER = None  # (left, top, width, height), horizontal
    TOP_ROWS = 0  # rows along the top where the desktop draws something of its own

    def start_program(self, magnifier):
        self.program = Program(
            self.session, options=f"[Options]\nLeft={self.RULER[0]}\nTop={self.RULER[1]}\n"
            f"Width={self.RULER[2]}\nShowMagnifier={int(magnifier)}\n")
        self.program.start()
        self.addCleanup(self.program.end)

    def ruler(self):
        return self.program.ruler(self.RULER[2:])

    def desktop_drawn(self, image):
        """Mismatches in what the desktop draws along the top (TOP_ROWS) in a frozen picture."""
        return []

    def freeze_measure_and_come_back(self, window):
        """Point to Point: the frozen picture is the desktop's alone, without the ruler that was
        there a moment before; a line is measured and the ruler comes back in place."""
        width, height = self.session.size
        button = (self.RULER[0] + P2P_BUTTON[0], self.RULER[1] + P2P_BUTTON[1])
        self.session.move(*button)
        self.session.press()
        self.session.release()
        overlay = poll(lambda: self.program.ended() or self.session.find_window(width, height),
                       "the overlay", timeout=60, details=self.program.details)
        pointers = [button] + [p for p in [self.session.compositor_pointer] if p]

        def frozen():
            # X alone would give black wherever the desktop draws: the background comes from
            # the portal's picture, and the ruler had left the screen before it was taken.
            image = self.session.picture(overlay)
            bad = []
            for y in range(self.TOP_ROWS + 4, height, 4):
                for x in range(0, width, 4):
                    if any(abs(x - px) < POINTER_REACH and abs(y - py) < POINTER_REACH
                           for px, py in pointers):
                        continue  # a pointer, if the desktop draws it in
                    if image(x, y) != BACKGROUND:
                        bad.append(f"({x},{y}) is {image(x, y)}")
            return (bad + self.desktop_drawn(image))[:10]
        bad = poll(lambda: not frozen() or None, "the frozen screen", timeout=10,
                   details=lambda: f"\n{frozen()}{self.program.details()}")
        self.assertTrue(bad)
        # The picture was the freeze's alone: it leaves no file behind.
        self.assertEqual(os.listdir(os.path.join(self.session.workdir, "Pictures")), [])

        self.session.move(300, 500)
        self.session.press()
        for x in range(350, 650, 50):
            self.session.move(x, 500)
        self.session.release()
        poll(lambda: not self.session.find_window(width, height),
             "the overlay to go", details=self.program.details)

        def back():
            rect = self.session.geometry(window)
            return rect and rect.viewable and rect
        self.assertEqual(poll(back, "the ruler back", details=self.program.details).place,
                         self.RULER)


class PortalDesktopTests(PortalDesktopSteps):
    """The ruler and the freeze on a portal desktop."""

    def test_the_freeze_shows_what_the_desktop_draws_and_the_ruler_comes_back_in_place(self):
        self.start_program(magnifier=False)
        window, place = self.ruler()
        self.assertEqual(place, self.RULER)
        self.freeze_measure_and_come_back(window)


class ScreenCastSteps:
    """Mixed in beside PortalDesktopSteps where the magnifier reads the desktop's screen cast."""

    SHARE_CLICKS = ()  # a screen, then Share, in the desktop's "share your screen" dialog

    def edge_point(self, nudge=0):
        return (self.RULER[0] + 250 + nudge, self.RULER[1] + 5)

    def magnifier_over_the_edge(self):
        """The magnifier's X window, the pointer resting on the ruler's top edge."""
        return self.program.magnifier(self.edge_point())[0]

    def shows_the_background_five_fold(self, moves=[0]):
        """Mismatches between the magnifier's picture and the desktop's background, five-fold,
        with the red line at the pointer; none once the picture comes from the screen cast. The
        magnifier reads as the pointer moves: a pixel along the edge and back."""
        self.session.move(*self.edge_point(moves[0] % 2))
        moves[0] += 1
        time.sleep(0.1)
        shown = self.session.find_window(*MAGNIFIER_SIZE)
        try:
            image = self.session.picture(shown) if shown else None
        except AssertionError as error:  # unmapped between the look and the read
            image, shown = None, str(error)
        if not image:
            return [f"no magnifier to read: {shown}"]
        bad = []
        # Every row above the edge: the desktop draws no shadow of the ruler there, and the
        # centre row, whose colour the magnifier names, is ten pixels above it.
        for r in range(30):
            for c in range(40):
                wanted = not_xor(RED, BACKGROUND) if c == 20 else BACKGROUND
                block = {image(3 + 5 * c + dx, 3 + 5 * r + dy)
                         for dx in range(5) for dy in range(5)}
                if block != {wanted}:
                    bad.append(f"picture ({c},{r}) is {block}, not {wanted}")
        return bad[:10]

    def on_top(self, window):
        return "_NET_WM_STATE_ABOVE" in self.session.prop(window, "_NET_WM_STATE")

    def answer_the_desktop(self, window, place=None):
        """The user picks the one screen, then Share, in the dialog the desktop shows in the
        middle of the screen. The ruler and the magnifier step aside while the desktop asks
        (they would cover the dialog wherever they stand, and the clicks would land on them)
        and the ruler comes back as it was, on top and in place, once answered; a dialog still
        on its way in misses the clicks, so they are given again while the desktop still
        asks."""
        place = place or self.RULER

        def aside():
            rect = self.session.geometry(window)
            return (not rect or not rect.viewable) and \
                not self.session.window_of_size(*MAGNIFIER_SIZE)
        poll(aside, "the ruler and the magnifier to step aside while the desktop asks",
             timeout=20, details=self.program.details)

        def back():
            rect = self.session.geometry(window)
            return rect and rect.viewable and self.on_top(window) and rect
        for _ in range(3):
            time.sleep(2)  # the dialog's way in
            self.session.click_anywhere(*self.SHARE_CLICKS)
            deadline = time.monotonic() + 8
            while time.monotonic() < deadline:
                rect = back()
                if rect:
                    self.assertEqual(rect.place, place)
                    return
                time.sleep(0.1)
        self.fail("the desktop still asks after three answers" + self.program.details())

    def share_and_read_the_cast(self, window):
        """The magnifier's first read asks for the cast, the user shares the screen, and the
        magnifier shows it."""
        moves = [0]

        def asked():
            # The pointer rests on the edge until the ruler steps aside for the question.
            rect = self.session.geometry(window)
            if rect and rect.viewable:
                self.session.move(*self.edge_point(moves[0] % 2))
                moves[0] += 1
                return False
            return True
        poll(asked, "the magnifier's read to ask the desktop", interval=0.2, timeout=30,
             details=self.program.details)
        self.answer_the_desktop(window)
        poll(lambda: not self.shows_the_background_five_fold(), "the cast in the magnifier",
             timeout=20, details=lambda: f"\n{self.shows_the_background_five_fold()}"
             f"{self.program.details()}")


class ScreenCastTests(ScreenCastSteps):
    """Mixed in beside PortalDesktopTests where the magnifier reads the desktop's screen cast."""

    def test_the_magnifier_reads_the_screen_cast_the_user_allows_once(self):
        self.start_program(magnifier=True)
        window, _ = self.ruler()
        self.assertTrue(self.on_top(window))
        self.share_and_read_the_cast(window)

        # Closed and started again, the ruler has the desktop's leave kept with its options.
        self.program.end()
        with open(self.program.options_path) as f:
            self.assertRegex(f.read(), r"ScreenCastToken=\S+")
        self.program.start()
        self.ruler()
        self.magnifier_over_the_edge()
        poll(lambda: not self.shows_the_background_five_fold(), "the cast without a question",
             timeout=20, details=lambda: f"\n{self.shows_the_background_five_fold()}"
             f"{self.program.details()}")
